/*
 * Draws one frame of the closing credits. Each call lays the section's strings down the text
 * window, starting from the string in scroll.first_line and shifted up by scroll.offset. It then
 * moves the scroll up three pixels, passing to the next string once a whole line height has gone
 * by.
 */
#include "game/frontend/credits.h"

#include <cstdio>

#include "game/display/font_cache.h"
#include "game/display/font_metrics.h"
#include "game/settings/language.h"
#include "library/keyboard.h"
#include "library/screen.h"
#include "library/text.h"

namespace {

constexpr int CREDITS_FONT = 42;
constexpr int CREDITS_LINE_SIZE = 256;

// Answers whether a left or right release is pending. When one is, it clears the press and release
// latches of both buttons, the last key and the first press, so the screen that follows does not
// act on them.
bool take_release()
{
    GaScreen& s = ga_screen();
    if (!s.release_left && !s.release_right)
        return false;
    s.press_left = s.press_right = 0;
    s.release_left = s.release_right = 0;
    GaKeyState& k = ga_keyboard_state().key_state;
    k.last_scan_code = 0;
    k.first_press = 0;
    return true;
}

} // namespace

bool scroll_credits(CreditsScroll& scroll)
{
    select_font(CREDITS_FONT);
    int32_t h = font_line_height();
    // Rounds the line height up to a multiple of 3 so that adding CREDITS_STEP each frame lands
    // exactly on it: a height of 16 becomes 18, which takes six steps.
    h += (3 - h % 3) % 3;
    GaScreen& s = ga_screen();
    s.draw_flags = GA_DRAW_TEXT_CENTRE;

    // A zero height (no font) ends the credits at once; it also skips the loop and the scrolling
    // below.
    bool finished = h == 0;
    const GaTextState& t = ga_text_state();
    const int lines = language_section_count(CREDITS_TEXTS);
    // Starting at -offset lets the top line slide partly above the window; lines are drawn until
    // the next one would start at or below the clip height.
    for (int32_t y = -scroll.offset, i = 0; !finished && y < t.clip_height; y += h, ++i) {
        const int n = scroll.first_line + i;
        if (n >= lines) {
            finished = true;
            break;
        }
        const char* line = language_text(CREDITS_TEXTS, n);
        switch (line[0]) {
        case '.':
            finished = true;
            break;
        case '!':
            break;
        case ',':
        case ':': {
            char shown[CREDITS_LINE_SIZE];
            // The line's first character is replaced by a blank and the rest is shown after it.
            std::snprintf(shown, sizeof shown, " %s", line + 1);
            GaTextDraw(0, y, shown);
            break;
        }
        default:
            GaTextDraw(0, y, line);
            break;
        }
    }
    if (take_release())
        finished = true;

    if (h > 0) {
        scroll.offset += CREDITS_STEP;
        // Once the offset reaches a whole line height, the top string has scrolled off: the offset
        // wraps to 0 and the next string becomes the first.
        if (scroll.offset % h == 0) {
            scroll.offset = 0;
            ++scroll.first_line;
        }
    }
    s.draw_flags = 0;
    return finished;
}
