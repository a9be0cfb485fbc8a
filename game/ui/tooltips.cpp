/*
 * Shows hover tooltips for the layout's hotspot rows and for main-menu items, and lays out and
 * draws both the small tooltip and the framed information box with its close button and shadow.
 * Each frame, check_hotspot_tooltip hit-tests the pointer against one screen's rows and
 * tooltip_due applies the hover delay. show_hotspot_tooltip or start_tooltip_timer then puts the
 * text into TooltipState, show_tooltip_box sizes and places the box, and draw_tooltip paints it.
 * index_hotspot_lists must run on the layout in force first, since every row scan starts at its
 * list_start.
 */
#include "game/ui/tooltips.h"

#include <algorithm>
#include <cstring>

#include "game/core/players.h"
#include "game/core/session.h"
#include "game/ui/panel/control_panel.h"
#include "game/ui/panel/tutorial.h"
#include "game/ui/panels.h"
#include "game/ui/ui_drawing.h"
#include "game/ui/ui_hooks.h"
#include "game/ui/window_tables.h"
#include "game/world/interface_hooks.h"
#include "game/world/sound_hooks.h"
#include "game/world/sounds.h"
#include "library/boxes.h"
#include "library/mouse.h"
#include "library/screen.h"
#include "library/spritesheet.h"
#include "library/text.h"

namespace {

constexpr int TOOLTIP_TEXT_SECTION = 31;
constexpr int FONT_GAME = 0;
constexpr int FONT_FRONT_END = 45;
constexpr int SMALL_MARGIN = 3;
constexpr int BOX_EDGE = 12; // the information box's margin beyond its frame, and its shadow
constexpr int LINE_START = 12;
constexpr int LINE_STEP = 4;
constexpr int SHADOW = 12;
constexpr int DIRTY_COUNT = 3;
constexpr uint8_t BOX_COLOUR = 171;
// The pull-down menu sheet's pieces of the information box.
constexpr int PIECE_TOP_LEFT = 11;
constexpr int PIECE_TOP = 12;
constexpr int PIECE_TOP_RIGHT = 13;
constexpr int PIECE_RIGHT = 14;
constexpr int PIECE_BOTTOM_RIGHT = 15;
constexpr int PIECE_BOTTOM = 16;
constexpr int PIECE_BOTTOM_LEFT = 17;
constexpr int PIECE_LEFT = 18;
constexpr int PIECE_CLOSE = 19;
constexpr int PIECE_CLOSE_LIT = 20;
// The main menu's tooltips run on the same timer, under a screen of their
// own past the hotspot screens.
constexpr int MENU_TOOLTIP_SCREEN = HOTSPOT_SCREENS;

// The tool modes in which tooltips show.
bool tool_shows_tooltips(int tool)
{
    switch (tool) {
    case 0:
    case 10:
    case 20:
    case 23:
    case 26:
    case 27:
    case 28:
    case 30:
    case 31:
    case 33:
    case ACTION_INFO_BOX:
    case 38:
        return true;
    default:
        return false;
    }
}

int box_font() { return ui_hooks().front_end_shown() ? FONT_FRONT_END : FONT_GAME; }

int screen_width() { return ga_screen().screen_width; }
int screen_height() { return ga_screen().screen_height; }

// The line length for a text of n characters: 12 characters, 4 more for
// every line more, until the lines hold it.
int line_length(int n)
{
    int length = LINE_START;
    // Grows until lines × length covers n: n 30 gives 16 (two lines of 16 hold 32), n 50 gives 20,
    // and n 0 stays at 12.
    for (int lines = 1; lines * length < n; ++lines)
        length += LINE_STEP;
    return length;
}

// The pixel width of one character in the current font.
int glyph_width(char c)
{
    const char text[2] = {c, '\0'};
    return GaTextStringWidth(text);
}

bool ends_with_break(const char* text)
{
    const size_t n = std::strlen(text);
    // A trailing "//" marks the end of a paragraph in the info box's strings.
    return n >= 2 && text[n - 2] == '/' && text[n - 1] == '/';
}

bool ends_sentence(const char* text)
{
    const size_t n = std::strlen(text);
    // A string ending in one of these characters gets a space before the next string when they are
    // joined.
    return n > 0 && std::strchr(".!?,", text[n - 1]) != nullptr;
}

// The delay between resting on a row and its tooltip: true when the
// tooltip of `row` on `screen` shows in this frame.
bool tooltip_due(int row, int screen)
{
    TooltipState& t = tooltip_state();
    const uint32_t now = ui_hooks().frame_time();
    // On the same row, shown_time becomes now once the hover passes TOOLTIP_DELAY_MS. A new row
    // only restarts the hover clock and leaves shown_time alone, so moving to another row within
    // TOOLTIP_FOLLOW_MS of the last showing shows it at once. Each true result refreshes
    // shown_time to keep that chain going, and unsigned subtraction keeps the spans right across a
    // frame_time wrap.
    if (row == t.row && screen == t.screen) {
        if (now - t.hover_start > TOOLTIP_DELAY_MS)
            t.shown_time = now;
    } else {
        t.row = static_cast<uint16_t>(row);
        t.screen = static_cast<uint8_t>(screen);
        t.hover_start = now;
    }
    // Nothing has shown before when the shown time is 0.
    if (t.shown_time == 0 || now - t.shown_time >= TOOLTIP_FOLLOW_MS)
        return false;
    t.shown_time = now;
    return true;
}

// In a network game the status report's player rows show nothing for a
// player who is not in the game.
bool absent_player_row(int row, int screen)
{
    if (!is_network_game() || screen != HOTSPOT_SCREEN_STATUS_REPORT)
        return false;
    // place counts from the start of the status report's list. With two active players, places 0
    // and 1 show, and places 2 up to STATUS_REPORT_PLAYER_ROWS - 1 stay silent.
    const int place = row - tooltip_state().list_start[HOTSPOT_SCREEN_STATUS_REPORT];
    if (place < 0 || place >= STATUS_REPORT_PLAYER_ROWS)
        return false;
    int players = 0;
    for (const SessionPlayer& p : session_state().players)
        players += p.active != 0;
    return players <= place;
}

void draw_info_box_frame(const TooltipState& t)
{
    const UiRect screen = screen_rect();
    const FramePieces pieces{menu_sprite(PIECE_TOP_LEFT),  menu_sprite(PIECE_TOP),
                             menu_sprite(PIECE_TOP_RIGHT), menu_sprite(PIECE_LEFT),
                             menu_sprite(PIECE_RIGHT),     menu_sprite(PIECE_BOTTOM_LEFT),
                             menu_sprite(PIECE_BOTTOM),    menu_sprite(PIECE_BOTTOM_RIGHT)};
    draw_sprite_frame(pieces, t.x, t.y, t.width, t.height, screen);
}

void draw_close_button(TooltipState& t)
{
    const GaSprite* close = menu_sprite(PIECE_CLOSE);
    // The button sits in the bottom-right corner, BOX_EDGE inside the box's edge.
    const int x = t.x + t.width - BOX_EDGE - sprite_width(close);
    const int y = t.y + t.height - BOX_EDGE - sprite_height(close);
    const GaScreen& s = ga_screen();
    const bool over = s.pointer_x >= x && s.pointer_x < x + sprite_width(close) && s.pointer_y >= y &&
                      s.pointer_y < y + sprite_height(close);
    // close_hover holds the last frame's state, so the sound plays once on entering, not on every
    // frame over the button.
    if (over && !t.close_hover)
        sound_hooks().play_world_sound(Sound::ROW_CHANGED);
    t.close_hover = over;
    draw_sprite_clipped(over ? menu_sprite(PIECE_CLOSE_LIT) : close, x, y, screen_rect());
    t.close_x = static_cast<int16_t>(x);
    t.close_y = static_cast<int16_t>(y);
}

void draw_shadow(const TooltipState& t)
{
    GaScreen& s = ga_screen();
    const uint16_t kept = s.draw_flags;
    s.draw_flags = GA_DRAW_TRANSLUCENT;
    const uint8_t black = ui_hooks().nearest_colour(0, 0, 0);
    GaScreenSetGraphicsWindow(0, 0, screen_width(), screen_height());
    // The right strip runs from SHADOW below the top to SHADOW past the bottom, and the bottom
    // strip from SHADOW past the left to the box's right edge. The two never overlap, so no
    // translucent pixel is darkened twice.
    GaFillBox(t.x + t.width, t.y + SHADOW, SHADOW, t.height, black);
    GaFillBox(t.x + SHADOW, t.y + t.height, t.width - SHADOW, SHADOW, black);
    s.draw_flags = kept;
}

} // namespace

TooltipState& tooltip_state()
{
    static TooltipState state;
    return state;
}

void tooltip_state_reset() { tooltip_state() = TooltipState{}; }

const Hotspot* hotspot_table() { return current_window_layout().hotspots; }

void index_hotspot_lists()
{
    TooltipState& t = tooltip_state();
    const WindowLayout& layout = current_window_layout();
    int screen = 0;
    t.list_start[0] = 0;
    // The table holds one list per screen, each ended by a HOTSPOT_LIST_END row, and each later
    // screen's list_start is the row after the previous end. The walk stops at HOTSPOT_TABLE_END
    // or once every screen has a start.
    for (int row = 0; row < layout.hotspot_rows && screen < HOTSPOT_SCREENS; ++row) {
        const int16_t x1 = layout.hotspots[row].x1;
        if (x1 == HOTSPOT_TABLE_END)
            break;
        if (x1 == HOTSPOT_LIST_END && ++screen < HOTSPOT_SCREENS)
            t.list_start[screen] = static_cast<uint16_t>(row + 1);
    }
}

void check_hotspot_tooltip(int ox, int oy, int screen)
{
    TooltipState& t = tooltip_state();
    if (screen < 0 || screen >= HOTSPOT_SCREENS)
        return;
    // The origin is stored before any early return, so a screen's position stays current even in
    // the info-box tool mode or under a forced row.
    t.origin_x[screen] = static_cast<int16_t>(ox);
    t.origin_y[screen] = static_cast<int16_t>(oy);
    if (ui_hooks().tool_mode() == ACTION_INFO_BOX)
        return;
    // A forced row shows without the pointer or the hover delay, but only on its own screen's
    // call; row 0 cannot be forced, as 0 means none.
    if (t.forced_row) {
        if (screen == t.forced_screen)
            show_hotspot_tooltip(t.forced_row, ox, oy);
        return;
    }
    const GaScreen& s = ga_screen();
    const int16_t px = static_cast<int16_t>(s.pointer_x - ox);
    const int16_t py = static_cast<int16_t>(s.pointer_y - oy);
    const WindowLayout& layout = current_window_layout();
    for (int row = t.list_start[screen]; row < layout.hotspot_rows; ++row) {
        const Hotspot& h = layout.hotspots[row];
        if (h.x1 < 0)
            break;
        if (h.x1 <= px && px <= h.x2 && h.y1 <= py && py <= h.y2) {
            // The first row containing the pointer decides: even when it is absent or not yet due,
            // later overlapping rows are not tried.
            if (!absent_player_row(row, screen) && tooltip_due(row, screen))
                show_hotspot_tooltip(row, ox, oy);
            return;
        }
    }
    // Only the screen that owns the tracked row clears it, so one screen's miss does not reset the
    // hover another screen is timing.
    if (screen == t.screen)
        t.row = 0;
}

void show_hotspot_tooltip(int row, int ox, int oy)
{
    const WindowLayout& layout = current_window_layout();
    if (row < 0 || row >= layout.hotspot_rows || layout.hotspots[row].x1 < 0)
        return;
    const Hotspot& h = layout.hotspots[row];
    TooltipState& t = tooltip_state();
    char text[TOOLTIP_TEXT_SIZE];
    if (h.provider) {
        // Cleared first, so a provider that writes nothing leaves an empty text, which
        // draw_tooltip skips.
        t.text[0] = '\0';
        h.provider(&h);
        // Copied out so that the wrap in show_tooltip_box reads from a buffer separate from the
        // t.text it writes to.
        std::memcpy(text, t.text, sizeof text);
    } else {
        set_tooltip_text(ui_text(TOOLTIP_TEXT_SECTION, h.text));
        std::memcpy(text, t.text, sizeof text);
    }
    text[TOOLTIP_TEXT_SIZE - 1] = '\0';
    const char* strings[1] = {text};
    // The box is anchored at the hotspot's horizontal centre and its top edge, in screen
    // coordinates.
    show_tooltip_box(TOOLTIP_SMALL, ox + (h.x1 + h.x2) / 2, oy + h.y1, strings);
}

void show_tooltip_box(int kind, int x, int y, const char* const* strings)
{
    TooltipState& t = tooltip_state();
    t.kind = static_cast<uint8_t>(kind);
    // The font is chosen before measuring, so the sizes match the font draw_tooltip prints with.
    ui_hooks().select_font(box_font());
    ga_screen().draw_flags = 0;
    int margin = SMALL_MARGIN;
    int width = 0;
    int height = 0;
    if (kind == TOOLTIP_INFO_BOX) {
        layout_info_box_text(t.text, strings);
        // The info box's margin clears the frame's top piece plus BOX_EDGE, and its height leaves
        // room for the close button below the text.
        margin = sprite_height(menu_sprite(PIECE_TOP)) + BOX_EDGE;
        width = GaTextStringWidth(t.text) + 2 * margin;
        height = GaTextStringHeight(t.text) + 2 * margin + sprite_height(menu_sprite(PIECE_CLOSE));
    } else {
        wrap_tooltip_text(t.text, strings && strings[0] ? strings[0] : "");
        width = GaTextStringWidth(t.text) + 2 * margin;
        height = GaTextStringHeight(t.text) + 2 * margin;
    }
    if (x == -1 && y == -1) {
        x = (screen_width() - width) / 2;
        y = (screen_height() - height) / 2;
        // The pointer stays inside the box until it closes.
        GaScreen& s = ga_screen();
        GaMouseSetWindow(x, y, width, height);
        s.pointer_x = std::clamp(s.pointer_x, x, x + width - 1);
        s.pointer_y = std::clamp(s.pointer_y, y, y + height - 1);
        GaMouseSetPosition(s.pointer_x, s.pointer_y);
    } else {
        x -= margin;
        // Otherwise the box sits above the point, its left edge margin left of x: y 100, margin 3
        // and height 20 give a top of 83 and a bottom row of 102.
        y = y - margin - height + 6;
    }
    // Kept on screen; a box wider than the screen starts at 0, as max is applied after min.
    x = std::max(0, std::min(x, screen_width() - width));
    y = std::max(0, std::min(y, screen_height() - height));
    t.x = static_cast<int16_t>(x);
    t.y = static_cast<int16_t>(y);
    t.width = static_cast<int16_t>(width);
    t.height = static_cast<int16_t>(height);
}

void wrap_tooltip_text(char* out, const char* text)
{
    // The text is cut to fit t.text, and out gets the same characters with some spaces turned into
    // line breaks, so it needs n + 1 bytes.
    const size_t n = std::min(std::strlen(text), static_cast<size_t>(TOOLTIP_TEXT_SIZE - 1));
    const int length = line_length(static_cast<int>(n));
    int column = 0;
    for (size_t i = 0; i < n; ++i) {
        char c = text[i];
        if (c == '\n')
            column = -1;
        else if (c == ' ' && column >= length) {
            c = '\n';
            column = -1;
        }
        out[i] = c;
        ++column;
    }
    out[n] = '\0';
}

void layout_info_box_text(char* out, const char* const* strings)
{
    // The longest paragraph, in characters.
    int longest = 0;
    int count = 0;
    // The strings end at a null pointer or at one starting with '.', such as the "." that ends a
    // list entry.
    for (const char* const* s = strings; *s && (*s)[0] != '.'; ++s) {
        const bool breaks = ends_with_break(*s);
        count += static_cast<int>(std::strlen(*s)) - (breaks ? 2 : 0);
        longest = std::max(longest, count);
        if (breaks)
            count = 0;
    }
    // The wrap width in pixels is the line length for the longest paragraph, counted in widths of
    // 'M', capped at three quarters of the screen.
    const int limit = std::min(line_length(longest) * glyph_width('M'), screen_width() * 3 / 4);

    size_t length = 0;
    size_t line_start = 0;
    int width = 0;
    const size_t capacity = TOOLTIP_TEXT_SIZE - 1;
    const auto put = [&](char c) {
        if (length < capacity)
            out[length++] = c;
    };
    for (const char* const* s = strings; *s && (*s)[0] != '.'; ++s) {
        const char* text = *s;
        const size_t n = std::strlen(text) - (ends_with_break(text) ? 2 : 0);
        for (size_t i = 0; i < n; ++i) {
            // Before each character, a line already past the limit is broken at its last space
            // since line_start, and width is remeasured as the text after that space; a line with
            // no space keeps growing.
            if (width > limit) {
                // The line breaks at its last space.
                for (size_t k = length; k > line_start; --k) {
                    if (out[k - 1] != ' ')
                        continue;
                    out[k - 1] = '\n';
                    line_start = k;
                    // The terminator is written only so GaTextStringWidth can measure the tail;
                    // later puts write over it.
                    out[length] = '\0';
                    width = GaTextStringWidth(out + k);
                    break;
                }
            }
            put(text[i]);
            width += glyph_width(text[i]);
        }
        // A paragraph ends with a blank line and a fresh line width. A sentence end joins the next
        // string with a space, and any other string runs straight into the next.
        if (ends_with_break(text)) {
            put('\n');
            put('\n');
            line_start = length;
            width = 0;
        } else if (ends_sentence(text)) {
            put(' ');
            width += glyph_width(' ');
        }
    }
    out[length] = '\0';
}

void draw_tooltip()
{
    TooltipState& t = tooltip_state();
    const int tool = ui_hooks().tool_mode();
    // Nothing is drawn for an empty text, or in a tool mode without tooltips unless the tutorial
    // runs.
    if (t.text[0] == '\0' || (!tool_shows_tooltips(tool) && !tutorial_state().running))
        return;
    // The marked area reaches BOX_EDGE past the box to take in the info box's shadow.
    ui_hooks().mark_screen_dirty(t.x, t.y, t.x + t.width + BOX_EDGE, t.y + t.height + BOX_EDGE, DIRTY_COUNT);
    if (t.screen == HOTSPOT_SCREEN_CONTROL_PANEL)
        request_control_panel_redraw();
    GaScreen& s = ga_screen();
    GaScreenSetGraphicsWindow(0, 0, screen_width(), screen_height());
    GaTextSetWindow(0, 0, screen_width(), screen_height());
    s.draw_flags = 0;
    const uint8_t background = panel_screen_shown() ? ui_hooks().nearest_colour(63, 63, 63) : BOX_COLOUR;
    const uint8_t black = ui_hooks().nearest_colour(0, 0, 0);
    GaFillBox(t.x, t.y, t.width, t.height, background);
    int offset = SMALL_MARGIN;
    if (t.kind == TOOLTIP_INFO_BOX) {
        draw_info_box_frame(t);
        draw_close_button(t);
        draw_shadow(t);
        offset = sprite_height(menu_sprite(PIECE_TOP)) + BOX_EDGE;
    } else {
        s.draw_flags = GA_DRAW_OUTLINE;
        GaDrawBox(t.x, t.y, t.width, t.height, black);
        s.draw_flags = 0;
    }
    draw_text_in(t.text, box_font(), black, t.x + offset, t.y + offset, screen_rect(), 0);
    GaScreenSetGraphicsWindow(0, 0, screen_width(), screen_height());
    // Outside the info-box tool mode the text is emptied, so a small tooltip stays up only while
    // it is shown again each frame.
    if (tool != ACTION_INFO_BOX)
        t.text[0] = '\0';
}

void clear_tooltip()
{
    TooltipState& t = tooltip_state();
    // Zeroing shown_time as well ends any chain, so the next hover waits the full delay.
    t.row = 0;
    t.shown_time = 0;
    t.text[0] = '\0';
}

void force_hotspot(int screen, int text)
{
    TooltipState& t = tooltip_state();
    if (screen < 0 || screen >= HOTSPOT_SCREENS)
        return;
    const WindowLayout& layout = current_window_layout();
    // The first row of the screen's list whose text number matches is forced; with no match, the
    // previous forced row stays.
    for (int row = t.list_start[screen]; row < layout.hotspot_rows && layout.hotspots[row].x1 >= 0; ++row) {
        if (layout.hotspots[row].text == text) {
            t.forced_row = static_cast<uint16_t>(row);
            t.forced_screen = static_cast<uint8_t>(screen);
            return;
        }
    }
}

void clear_forced_hotspot()
{
    TooltipState& t = tooltip_state();
    t.forced_row = 0;
    t.forced_screen = 0;
}

void start_tooltip_timer(int number, int, int, int)
{
    // number is both the hover row and the text index. It is timed under MENU_TOOLTIP_SCREEN, so
    // it never matches a hotspot screen's row, and 0 or below shows nothing. The box is placed at
    // the pointer.
    if (number <= 0 || !tooltip_due(number, MENU_TOOLTIP_SCREEN))
        return;
    const GaScreen& s = ga_screen();
    char text[TOOLTIP_TEXT_SIZE];
    set_tooltip_text(ui_text(TOOLTIP_TEXT_SECTION, number));
    std::memcpy(text, tooltip_state().text, sizeof text);
    const char* strings[1] = {text};
    show_tooltip_box(TOOLTIP_SMALL, s.pointer_x, s.pointer_y, strings);
}

void set_tooltip_text(const char* text)
{
    TooltipState& t = tooltip_state();
    const size_t n = std::min(std::strlen(text ? text : ""), static_cast<size_t>(TOOLTIP_TEXT_SIZE - 1));
    // memmove allows text to overlap t.text; a null text sets an empty one.
    std::memmove(t.text, text ? text : "", n);
    t.text[n] = '\0';
}
