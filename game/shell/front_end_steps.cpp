/*
 * Small steps the front-end screens share: the panel background drawn over the whole screen, a
 * wait on the millisecond timer, and the clearing of the mouse latches and of the last key and
 * first press.
 */
#include "game/shell/front_end_steps.h"

#include "game/shell/utilities.h"
#include "game/ui/panels.h"
#include "library/clock.h"
#include "library/keyboard.h"
#include "library/screen.h"
#include "platform/clock.h"

void copy_background()
{
    GaScreen& s = ga_screen();
    const uint8_t* background = panel_background();
    // Nothing is drawn until both the work buffer and a panel background exist.
    if (!s.work_buffer || !background)
        return;
    GaScreenSetGraphicsWindow(0, 0, s.screen_width, s.screen_height);
    copy_buffer_to_screen(background);
}

void wait_milliseconds(uint32_t ms)
{
    const uint32_t start = GaTimerMilliseconds();
    // Each sleep asks only for the time still left and the timer is read again, so a wake that
    // comes early just loops once more.
    for (uint32_t now = start; now - start < ms; now = GaTimerMilliseconds())
        platform::clock().sleep_ms(ms - (now - start));
}

void clear_press_latches()
{
    GaScreen& s = ga_screen();
    s.press_left = s.press_right = s.press_middle = 0;
}

void clear_mouse_latches()
{
    GaScreen& s = ga_screen();
    s.press_left = s.press_right = s.press_middle = 0;
    s.held_left = s.held_right = s.held_middle = 0;
    s.release_left = s.release_right = s.release_middle = 0;
}

void clear_key()
{
    GaKeyState& k = ga_keyboard_state().key_state;
    k.last_scan_code = 0;
    k.first_press = 0;
}
