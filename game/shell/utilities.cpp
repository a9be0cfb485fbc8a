#include "game/shell/utilities.h"

#include "game/shell/display.h"
#include "game/shell/main_loop.h"
#include "game/ui/windows.h"
#include "game/view/world_view.h"
#include "library/boxes.h"
#include "library/screen.h"

InterfaceColours& interface_colours()
{
    static InterfaceColours colours;
    return colours;
}

void interface_colours_reset() { interface_colours() = InterfaceColours{}; }

// The colours are not searched: they keep their values.
void pick_interface_colours() {}

// No fade: the display goes straight to the target.
void fade_palette(const uint8_t* palette, int, int) { display_write_palette(palette); }

void copy_buffer_to_screen(const uint8_t* buffer)
{
    const GaScreen& s = ga_screen();
    GaBufferCopyRows(buffer, s.work_buffer, s.screen_height);
}

void copy_screen_to_buffer(uint8_t* buffer)
{
    const GaScreen& s = ga_screen();
    GaBufferCopyRows(s.work_buffer, buffer, s.screen_height);
}

// Writes nothing.
void take_screenshot() {}
// Keeps no screenshot number: there is none to forget.
void forget_screenshot_counter() {}
// Leaves the table as it was.
void build_grey_table(const uint8_t*, uint8_t*) {}

void update_screen_free_flag()
{
    interface_colours().screen_free =
        count_windows() == 0 && main_loop_state().mode == MODE_GAME && view_state().busy == 0 ? 1 : 0;
}

// Caches no bank: there is none to forget.
void forget_window_sprite_cache() {}

// No sprite bank is loaded: the window opens at once.
void load_window_sprites(int kind, int open)
{
    if (open)
        window_state().open_kind = static_cast<uint8_t>(kind);
}

void close_window_of_kind(int) { window_state().open_kind = WINDOW_NONE; }

void close_other_build_window(int kind)
{
    const uint8_t open = window_state().open_kind;
    if ((open == WINDOW_BUILD || open == WINDOW_FURNISH || open == WINDOW_HIRE) && open != kind)
        close_window_of_kind(open);
}
