/*
 * Shows a level's briefing one character at a time, and draws movie captions.
 * prepare_level_briefing copies the level's lines into the shared briefing buffer, wraps them to
 * the text box, and resets the typing state. Each call to type_briefing_text redraws the finished
 * lines, shows one more character of the current line, and sets the delay before the next call.
 * The caption step runs for each movie frame drawn into the work buffer.
 */
#include "game/frontend/briefing_text.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "game/display/font_cache.h"
#include "game/display/font_metrics.h"
#include "game/display/utilities.h"
#include "game/settings/language.h"
#include "game/sound/movies.h"
#include "game/ui/typing.h"
#include "game/view/layout_entries.h"
#include "game/view/screen_layout.h"
#include "library/lines.h"
#include "library/screen.h"
#include "library/text.h"

BriefingText& briefing_text()
{
    static BriefingText text;
    return text;
}

// Replaces the shared text with a fresh value. Pointers held in typing_state into the old text
// still point into the same storage.
void briefing_text_reset() { briefing_text() = BriefingText{}; }

namespace {

constexpr int CAPTION_FONT = 19;
constexpr int CAPTION_FONT_SMALL = 20;
constexpr int CAPTION_FONT_SECOND = 21;
constexpr int CAPTION_FONT_SECOND_SMALL = 22;
constexpr uint8_t CAPTION_KIND_SECOND = 2;
constexpr int32_t CAPTION_Y = 131;
constexpr int32_t CAPTION_DROP = 4;
// A piece measured at once; longer pieces count as too wide.
constexpr int MEASURE_SIZE = 256;

struct Box {
    int32_t x, y, width, height;
};

Box briefing_box()
{
    const int32_t x1 = layout_geometry(GEOMETRY_BRIEFING_TEXT_BOX);
    const int32_t y1 = layout_geometry(GEOMETRY_BRIEFING_TEXT_BOX + 1);
    return {x1, y1, layout_geometry(GEOMETRY_BRIEFING_TEXT_BOX + 2) - x1 + 1,
            layout_geometry(GEOMETRY_BRIEFING_TEXT_BOX + 3) - y1 + 1};
}

// The width of the piece [first, end) in the current font.
int32_t piece_width(const char* first, const char* end)
{
    char piece[MEASURE_SIZE];
    const size_t n = static_cast<size_t>(end - first);
    // Pieces of 256 bytes or more are not measured and report INT32_MAX, which fit_text_to_width
    // treats as too wide.
    if (n >= sizeof piece)
        return INT32_MAX;
    std::memcpy(piece, first, n);
    piece[n] = '\0';
    return GaTextStringWidth(piece);
}

} // namespace

void type_briefing_text()
{
    TypingState& t = typing_state();
    GaScreen& s = ga_screen();
    GaTextSetWindow(0, 0, s.screen_width, s.screen_height);
    select_font(BRIEFING_FONT);
    const Box box = briefing_box();
    GaTextSetOrigin(box.x, box.y, box.width);
    GaTextSetClip(box.x, box.y, box.width, box.height);
    s.draw_flags = GA_DRAW_TEXT_LEFT;

    const int32_t gap = font_line_height();
    int32_t y = 0;
    // Each finished line moves y down by its own height plus the font's line gap.
    for (int i = 0; i < t.lines_done && i < TYPING_LINES && t.lines[i]; ++i) {
        GaTextDraw(0, y, t.lines[i]);
        y += GaTextStringHeight(t.lines[i]) + gap;
    }
    const char* line = t.lines_done < TYPING_LINES ? t.lines[t.lines_done] : nullptr;
    if (line) {
        // In mid-line, the first `index` characters are drawn, and `index` then grows, so the next
        // call shows one more.
        if (line[t.index] != '\0') {
            char typed[BRIEFING_TEXT_SIZE];
            const size_t n = std::min<size_t>(t.index, sizeof typed - 1);
            std::memcpy(typed, line, n);
            typed[n] = '\0';
            GaTextDraw(0, y, typed);
            ++t.index;
            t.delay = TYPING_CHARACTER_DELAY;
        } else {
            // At the end of a line, the whole line is drawn, typing moves to the next line, and
            // the longer line delay follows.
            t.index = 0;
            ++t.lines_done;
            GaTextDraw(0, y, line);
            y += GaTextStringHeight(line);
            t.delay = TYPING_LINE_DELAY;
        }
    }
    // Records where drawing stopped, in pixels within the box.
    t.next_y = static_cast<uint16_t>(y);
    s.draw_flags = 0;
}

void prepare_level_briefing(int level)
{
    TypingState& t = typing_state();
    for (const char*& line : t.lines)
        line = nullptr;
    t.index = 0;
    t.lines_done = 0;
    t.next_y = 0;

    // Entry n is the run of lines after the n-th line ".".
    const int count = language_section_count(BRIEFING_TEXTS);
    // For level 2, lines are skipped up to and including the second "." line. For level 0, none
    // are skipped.
    int n = 0;
    int entry = 0;
    while (n < count && entry < level)
        if (language_text(BRIEFING_TEXTS, n++)[0] == '.')
            ++entry;

    select_font(BRIEFING_FONT);
    const int32_t width = briefing_box().width;
    char* out = briefing_text().text;
    char* const end = out + BRIEFING_TEXT_SIZE;
    for (int line = 0; line < TYPING_LINES && n < count; ++line, ++n) {
        const char* text = language_text(BRIEFING_TEXTS, n);
        const size_t length = std::strlen(text);
        // Copying stops at the next "." line or when the buffer cannot take this line and its NUL.
        // Each line is stored NUL-terminated, right after the one before it.
        if (text[0] == '.' || length + 1 > static_cast<size_t>(end - out))
            break;
        std::memcpy(out, text, length + 1);
        fit_text_to_width(out, width);
        t.lines[line] = out;
        out += length + 1;
    }
}

void reveal_text_step(uint8_t* buffer, int32_t, int32_t)
{
    GaScreen& s = ga_screen();
    // Only frames drawn into the work buffer get the caption.
    if (!buffer || buffer != s.work_buffer)
        return;
    TypingState& t = typing_state();
    ++t.caption_frames;
    // The caption stays hidden until the movie's caption delay has passed, counted in calls.
    if (t.caption_frames < movie_row(t.caption_movie).caption_delay || !t.caption)
        return;

    const bool second = t.caption_kind == CAPTION_KIND_SECOND;
    select_font(second ? CAPTION_FONT_SECOND : CAPTION_FONT);
    int32_t y = CAPTION_Y;
    // A caption wider than the screen switches to the smaller font and moves down 4 pixels.
    if (GaTextStringWidth(t.caption) > s.screen_width) {
        select_font(second ? CAPTION_FONT_SECOND_SMALL : CAPTION_FONT_SMALL);
        y += CAPTION_DROP;
    }
    GaTextSetWindow(s.window_x, s.window_y, s.window_width, s.window_height);
    s.draw_flags = GA_DRAW_TEXT_CENTRE;
    GaTextDraw(0, y, t.caption);
    s.draw_flags = 0;

    const uint8_t black = interface_colours().colours[INTERFACE_BLACK];
    // Black lines are drawn across every second row of the upper half of the window.
    for (int32_t row = 1; row < s.window_height / 2; row += 2)
        GaDrawLine(0, row, s.window_width - 1, row, black);
}

void fit_text_to_width(char* text, int32_t width)
{
    char* start = text;
    for (char* p = text; *p; ++p) {
        if (*p == '\n') {
            start = p + 1;
            continue;
        }
        // Characters are added while the line so far still fits. Existing newlines start a new
        // line.
        if (piece_width(start, p + 1) <= width)
            continue;
        // The last blank before the character that overflowed; a word that
        // alone is too wide runs on to the first blank after it.
        char* blank = nullptr;
        // For example, if "the cat" fits but "the cat s" does not, the blank after "cat" becomes
        // the break.
        for (char* b = p; b > start && !blank;)
            if (*--b == ' ')
                blank = b;
        if (!blank)
            blank = std::strchr(p, ' ');
        // If no blank follows either, the rest stays unbroken.
        if (!blank)
            return;
        *blank = '\n';
        start = blank + 1;
        // The scan resumes after the new break, so the next line is measured from its start.
        p = blank;
    }
}

void newlines_to_blanks(char* text)
{
    for (char* p = text; *p; ++p)
        if (*p == '\n')
            *p = ' ';
}
