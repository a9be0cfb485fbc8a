/*
 * Measures and draws strings in the current sprite font. Font::current looks up the text state's
 * font pointer among the set-up sprite sheets, and every measuring or drawing call starts from it,
 * drawing nothing or giving 0 when no sheet holds it. GaTextDraw scans the whole string and
 * decides where lines break from glyph widths, the wrap width and the alignment flags. It hands
 * each finished line to GaTextDrawLine, which acts on colour and draw-flag codes as it blits
 * glyphs. During GaTextDraw the clip rectangle stands in as the graphics window, so line positions
 * are turned from buffer coordinates into clip-relative ones.
 */
#include "library/text.h"

#include <algorithm>

#include "library/assert.h"
#include "library/boxes.h"
#include "library/screen.h"
#include "library/sprite_plain_runs.h"
#include "library/spritesheet.h"

namespace {

constexpr uint8_t CODE_TAB = 9;
constexpr uint8_t CODE_NEW_LINE = 10;
constexpr uint8_t CODE_COLOUR = 14;
constexpr uint8_t SPACE = 32;

// The current font, bounded by the sheet it belongs to: glyphs past the end
// of the sheet (or of a font that is no set-up sheet) are absent, so nothing
// is read outside the records.
struct Font {
    const GaSprite* first = nullptr;
    int32_t count = 0;

    static Font current()
    {
        Font f;
        const GaSprite* font = ga_text_state().font;
        if (!font)
            return f;
        const GaSpriteSheetState& sheets = ga_sprite_sheet_state();
        // This walks every set-up sheet in turn; a font pointer outside all of them leaves the
        // font absent.
        for (int i = 0; i < sheets.count; ++i) {
            const GaSpriteSheet& sheet = sheets.sheets[i];
            if (font >= sheet.first && font < sheet.end) {
                f.first = font;
                // The count runs from the font's sprite 0 to the sheet end. A font starting 96
                // records before the end has glyphs for bytes 32 to 126.
                f.count = static_cast<int32_t>(sheet.end - font);
                break;
            }
        }
        return f;
    }

    bool present() const { return first != nullptr; }

    const GaSprite* glyph(uint8_t c) const
    {
        // Sprite 0 is out of reach: the space (32) maps to index 1, and bytes below 32 map to 0 or
        // less and have no glyph.
        const int32_t index = c - 31;
        return index >= 1 && index < count ? first + index : nullptr;
    }
    int32_t width(uint8_t c) const
    {
        const GaSprite* g = glyph(c);
        return g ? g->width : 0;
    }
    int32_t space_width() const { return width(SPACE); }
    int32_t line_height() const
    {
        const GaSprite* g = glyph(SPACE);
        return g ? g->height : 0;
    }
};

const uint8_t* bytes(const char* s) { return reinterpret_cast<const uint8_t*>(s); }

// Width of one character; codes have none.
int32_t char_width(const Font& f, uint8_t c)
{
    // The tab is the only code with a width, which matches how GaTextDrawLine advances over it.
    if (c >= SPACE)
        return f.width(c);
    if (c == CODE_TAB)
        return GA_TEXT_TAB_FACTOR * f.space_width();
    return 0;
}

// This is an exclusive-or, so a code seen twice restores the flag; the flag lives in the screen
// state and outlives the call.
void toggle(uint16_t flag) { ga_screen().draw_flags ^= flag; }

// The flag a drawing code toggles, or 0.
uint16_t line_code_flag(uint8_t c)
{
    switch (c) {
    case 1: return GA_DRAW_TRANSLUCENT;
    case 2: return GA_DRAW_TRANSLUCENT_REVERSE;
    case 3: return GA_DRAW_OUTLINE;
    case 4: return GA_DRAW_MIRROR;
    case 5: return GA_DRAW_UPSIDE_DOWN;
    case 11: return GA_DRAW_TEXT_UNDERLINE;
    case 12: return GA_DRAW_TEXT_ONE_COLOUR;
    default: return 0;
    }
}

// The flag an alignment code toggles while scanning, or 0.
uint16_t alignment_code_flag(uint8_t c)
{
    switch (c) {
    case 6: return GA_DRAW_TEXT_LEFT;
    case 7: return GA_DRAW_TEXT_RIGHT;
    case 8: return GA_DRAW_TEXT_CENTRE;
    default: return 0;
    }
}

// The clip rectangle as the graphics window for the length of a drawing.
class ClipAsWindow {
public:
    // The whole screen state is copied, but the destructor puts back only the five window fields.
    // Draw flags and the text colour changed while drawing stay changed.
    ClipAsWindow() : saved_(ga_screen())
    {
        GaScreen& s = ga_screen();
        const GaTextState& t = ga_text_state();
        s.window_x = t.clip_x;
        s.window_y = t.clip_y;
        s.window_width = t.clip_width;
        s.window_height = t.clip_height;
        s.window_origin = s.work_buffer ? s.work_buffer + int64_t{t.clip_y} * s.buffer_width + t.clip_x : nullptr;
    }
    ~ClipAsWindow()
    {
        GaScreen& s = ga_screen();
        s.window_x = saved_.window_x;
        s.window_y = saved_.window_y;
        s.window_width = saved_.window_width;
        s.window_height = saved_.window_height;
        s.window_origin = saved_.window_origin;
    }
    ClipAsWindow(const ClipAsWindow&) = delete;
    ClipAsWindow& operator=(const ClipAsWindow&) = delete;

private:
    GaScreen saved_;
};

// Draws [first, end) with its left edge at buffer x, top at buffer y.
void draw_line_at(const char* first, const char* end, int32_t buffer_x, int32_t buffer_y, int32_t space_width)
{
    const GaTextState& t = ga_text_state();
    // GaTextDrawLine works relative to the graphics window, which ClipAsWindow has made the clip
    // rectangle, so the clip corner is subtracted here.
    GaTextDrawLine(first, end, buffer_x - t.clip_x, buffer_y - t.clip_y, space_width);
}

} // namespace

GaTextState& ga_text_state()
{
    static GaTextState state;
    return state;
}

void GaTextStateReset() { ga_text_state() = GaTextState{}; }

int GaTextSetOrigin(int32_t x, int32_t y, int32_t wrap_width)
{
    GaTextState& t = ga_text_state();
    const GaScreen& s = ga_screen();
    t.origin_x = x;
    t.origin_y = y;
    t.wrap_width = wrap_width;
    // Edges count as inside, so x may equal the buffer width. An origin outside the buffer still
    // sets the coordinates but leaves the address null.
    const bool inside = x >= 0 && y >= 0 && x <= s.buffer_width && y <= s.buffer_height;
    t.origin_address = s.work_buffer && inside ? s.work_buffer + int64_t{y} * s.buffer_width + x : nullptr;
    return 1;
}

int GaTextSetClip(int32_t x, int32_t y, int32_t width, int32_t height)
{
    GaTextState& t = ga_text_state();
    const GaScreen& s = ga_screen();
    const GaBufferRect r = ga_rect_in_buffer(x, y, width, height);
    t.clip_x = r.x;
    t.clip_y = r.y;
    t.clip_width = r.width;
    t.clip_height = r.height;
    // The corner actually clipped to: every drawing position is measured
    // from it, so nothing lands outside the buffer.
    t.clip_address = s.work_buffer ? s.work_buffer + int64_t{r.y} * std::max(s.buffer_width, 0) + r.x : nullptr;
    return 1;
}

int GaTextSetWindow(int32_t x, int32_t y, int32_t width, int32_t height)
{
    // The window width doubles as the wrap width.
    GaTextSetOrigin(x, y, width);
    GaTextSetClip(x, y, width, height);
    return 1;
}

int32_t GaTextStringWidth(const char* text)
{
    const Font f = Font::current();
    if (!f.present() || !text)
        return 0;
    int32_t widest = 0;
    int32_t line = 0;
    // Widths add up per line and the widest is kept: "ab\ncde" with 8-pixel glyphs gives max(16,
    // 24) = 24.
    for (const uint8_t* p = bytes(text); *p; ++p) {
        if (*p == CODE_NEW_LINE) {
            widest = std::max(widest, line);
            line = 0;
        } else if (*p == CODE_COLOUR) {
            // A colour code as the last byte ends the scan, so the loop never steps past the
            // terminator.
            if (!p[1])
                break;
            ++p;
        } else {
            line += char_width(f, *p);
        }
    }
    return std::max(widest, line);
}

int32_t GaTextWordWidth(const char* text)
{
    const Font f = Font::current();
    if (!f.present() || !text)
        return 0;
    int32_t width = 0;
    // Called on the text after a space, this measures the word that would follow; GaTextDraw
    // relies on that to decide breaks.
    for (const uint8_t* p = bytes(text); *p && *p != SPACE && *p != CODE_TAB && *p != CODE_NEW_LINE; ++p) {
        if (*p == CODE_COLOUR) {
            if (!p[1])
                break;
            ++p;
        } else {
            width += char_width(f, *p);
        }
    }
    return width;
}

int32_t GaTextStringHeight(const char* text)
{
    if (!text) {
        GaAssert("GaTextStringHeight was passed a NULL pointer", "gtext", 198);
        return 0;
    }
    const Font f = Font::current();
    if (!f.present())
        return 0;
    // Counting starts at one line, so "" and "a" give one line height and "a\nb" gives two. A new
    // line right after a colour code is taken as the colour byte and adds no line.
    int32_t lines = 1;
    for (const uint8_t* p = bytes(text); *p; ++p) {
        if (*p == CODE_NEW_LINE)
            ++lines;
        else if (*p == CODE_COLOUR && p[1])
            ++p;
    }
    return lines * f.line_height();
}

int GaTextDrawLine(const char* first, const char* end, int32_t x, int32_t y, int32_t space_width)
{
    const Font f = Font::current();
    if (!f.present() || !first)
        return 1;
    GaScreen& s = ga_screen();
    const int32_t underline_y = y + f.line_height();
    auto underline = [&](int32_t from, int32_t to) {
        if (s.draw_flags & GA_DRAW_TEXT_UNDERLINE)
            GaDrawAxisLine(from, underline_y, to, underline_y, s.text_colour);
    };
    const uint8_t* stop = bytes(end);
    for (const uint8_t* p = bytes(first); p < stop; ++p) {
        const uint8_t c = *p;
        if (c > SPACE) {
            const GaSprite* g = f.glyph(c);
            // A byte with no glyph is skipped without moving x.
            if (!g)
                continue;
            if (s.draw_flags & GA_DRAW_TEXT_ONE_COLOUR)
                GaSpriteDrawOneColour(x, y, g, s.text_colour);
            else
                GaSpriteDraw(x, y, g);
            underline(x, x + g->width);
            x += g->width;
        } else if (c == SPACE) {
            underline(x, x + space_width);
            x += space_width;
        } else if (c == CODE_TAB) {
            underline(x, x + GA_TEXT_TAB_FACTOR * space_width);
            x += GA_TEXT_TAB_FACTOR * space_width;
        } else if (c == CODE_COLOUR) {
            if (p + 1 < stop)
                s.text_colour = *++p;
        } else if (const uint16_t flag = line_code_flag(c)) {
            toggle(flag);
        }
    }
    return 1;
}

int GaTextDraw(int32_t x, int32_t y, const char* text)
{
    const Font f = Font::current();
    GaScreen& s = ga_screen();
    // This returns before ClipAsWindow is made, so nothing on the screen changes.
    if (!f.present() || !text || !s.work_buffer)
        return 1;
    const GaTextState& t = ga_text_state();
    ClipAsWindow clip;
    const int32_t space = f.space_width();
    const int32_t height = f.line_height();
    const int32_t wrap = t.wrap_width;
    const int32_t start_x = t.origin_x + x;
    int32_t line_y = t.origin_y + y;
    // pen goes back to x on every line, so the x offset counts against the wrap width on each
    // line.
    int32_t pen = x; // from the origin
    // Spaces are counted since the line began, a tab counting as GA_TEXT_TAB_FACTOR; justification
    // shares out the slack over them.
    int32_t spaces = 0;
    const char* line = text;

    // A line ended by a new line or by the end of the string: left, right or
    // centred by the flags, else at the start.
    auto draw_unbroken = [&](const char* end) {
        const int32_t rest = wrap - pen;
        int32_t at = start_x;
        if (s.draw_flags & GA_DRAW_TEXT_LEFT)
            at = start_x;
        else if (s.draw_flags & GA_DRAW_TEXT_RIGHT)
            at = start_x + rest;
        else if (s.draw_flags & GA_DRAW_TEXT_CENTRE)
            at = start_x + rest / 2;
        draw_line_at(line, end, at, line_y, space);
    };

    const uint8_t* p = bytes(text);
    for (; *p; ++p) {
        const uint8_t c = *p;
        const char* here = reinterpret_cast<const char*>(p);
        if (c > SPACE) {
            pen += f.width(c);
        } else if (c == SPACE || c == CODE_TAB) {
            const int32_t advance = c == SPACE ? space : GA_TEXT_TAB_FACTOR * space;
            pen += advance;
            // This looks one word ahead: the line breaks at this space when the next word would
            // cross the wrap width.
            if (pen + GaTextWordWidth(here + 1) > wrap) {
                // The line breaks here by the alignment in force; without
                // one the text runs on.
                const uint16_t flags = s.draw_flags;
                // The slack leaves out the breaking space, which is dropped. With wrap 100 and 70
                // pixels before it, rest is 30, and a justified line with three spaces widens each
                // space by 10.
                const int32_t rest = wrap - (pen - advance);
                bool broke = true;
                if (flags & GA_DRAW_TEXT_LEFT)
                    draw_line_at(line, here, start_x, line_y, space);
                else if (flags & GA_DRAW_TEXT_RIGHT)
                    draw_line_at(line, here, start_x + rest, line_y, space);
                else if (flags & GA_DRAW_TEXT_CENTRE)
                    draw_line_at(line, here, start_x + rest / 2, line_y, space);
                else if (flags & GA_DRAW_TEXT_JUSTIFY)
                    draw_line_at(line, here, start_x, line_y, spaces > 0 ? space + rest / spaces : space);
                else
                    broke = false;
                spaces = 0;
                if (broke) {
                    // The next line starts after the breaking space; `continue` skips the count
                    // below, so that space is never counted.
                    line = here + 1;
                    line_y += height;
                    pen = x;
                }
                continue;
            }
            spaces += c == SPACE ? 1 : GA_TEXT_TAB_FACTOR;
        } else if (c == CODE_NEW_LINE) {
            // The line is aligned by the flags in force at its new line, not those at its start.
            draw_unbroken(here);
            line = here; // the line drawer passes over the new line itself
            line_y += height;
            spaces = 0;
            pen = x;
        } else if (const uint16_t flag = alignment_code_flag(c)) {
            // Text that ran past the wrap width with no alignment is drawn at the start before the
            // new alignment takes effect.
            if (pen > wrap) {
                draw_line_at(line, here, start_x, line_y, space);
                line = here;
                line_y += height;
                spaces = 0;
                pen = x;
            }
            // The toggle changes later break decisions and the alignment of the line now being
            // built; the code byte itself draws nothing.
            toggle(flag);
        } else if (c == CODE_COLOUR) {
            // p stays on the trailing colour code, so the final draw ends before it.
            if (!p[1])
                break;
            ++p;
        }
    }
    // A string ending in a new line leaves only that byte here, which draws nothing.
    draw_unbroken(reinterpret_cast<const char*>(p));
    return 1;
}
