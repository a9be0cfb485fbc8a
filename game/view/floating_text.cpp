/*
 * Draws the labels of floating-text things: the thing's type picks a decimal number, its own text,
 * that text used as a format, or the money figure. Text goes through the text module inside the
 * graphics window; money is drawn sprite by sprite with its digits centred in a layout field. Each
 * records what it drew as the last frame's box and adds it to the running box.
 */
#include "game/view/floating_text.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "game/view/frame_drawing.h"
#include "game/view/layout_entries.h"
#include "game/view/screen_layout.h"
#include "game/view/view_hooks.h"
#include "game/world/sprite_sets.h"
#include "game/world/things.h"
#include "library/screen.h"
#include "library/sprite_plain_runs.h"
#include "library/text.h"

namespace {

constexpr int FLOATING_FONT = 0;
constexpr int DIGIT_SPACING = 1;
// CONSTANT_MONEY_DIGITS: the field's width, then its y and x from the figure.
constexpr int MONEY_FIELD_WIDTH = 0;
constexpr int MONEY_FIELD_Y = 1;
constexpr int MONEY_FIELD_X = 2;

// The thing's text runs to the record's very end, so copying FLOATING_TEXT_SIZE bytes from the
// offset never reads past the Thing.
static_assert(FLOATING_TEXT_OFFSET + FLOATING_TEXT_SIZE == sizeof(Thing));

void set_last_box(int x, int y, int width, int height)
{
    FrameBox& b = frame_draw_state().last;
    b = FrameBox{static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(width),
                 static_cast<int16_t>(height)};
    add_to_running_box(b);
}

} // namespace

void draw_floating_text(const char* text, uint8_t colour, int x, int y)
{
    GaScreen& s = ga_screen();
    s.draw_flags = 0;
    view_hooks().select_font(FLOATING_FONT);
    s.text_colour = colour;
    s.draw_flags = GA_DRAW_TEXT_ONE_COLOUR;
    // The text module keeps a window of its own; the text is drawn in the
    // graphics window and the text module's put back.
    const GaTextState kept = ga_text_state();
    GaTextSetWindow(s.window_x, s.window_y, s.window_width, s.window_height);
    GaTextDraw(x, y, text);
    ga_text_state() = kept;
    set_last_box(x, y, GaTextStringWidth(text), GaTextStringHeight(text));
    s.draw_flags = 0;
}

void draw_money_number(int x, int y, int32_t value)
{
    GaScreen& s = ga_screen();
    s.draw_flags = 0;
    const SheetCells& sheet = sprite_sets().money;
    const GaSprite* figure = sheet_sprite(sheet, MONEY_SPRITE);
    if (!figure)
        return;
    const int fx = x - MONEY_FIGURE_LEFT;
    GaSpriteDraw(fx, y, figure);
    set_last_box(fx, y, figure->width, figure->height);
    if (screen_layout().resolution == RESOLUTION_LOW)
        return;
    char digits[16];
    // Only the magnitude is drawn, so a negative value shows no sign; widening before llabs keeps
    // INT32_MIN in range.
    std::snprintf(digits, sizeof digits, "%lld", std::llabs(static_cast<long long>(value)));
    int total = 0;
    for (const char* c = digits; *c; ++c)
        if (const GaSprite* d = sheet_sprite(sheet, MONEY_FIRST_DIGIT + (*c - '0')))
            total += d->width + (c != digits ? DIGIT_SPACING : 0);
    const int field = layout_constant(CONSTANT_MONEY_DIGITS + MONEY_FIELD_WIDTH);
    // Centred in the field: a 40-wide field and a 23-wide run start (40 - 23) / 2 = 8 pixels into
    // it; a run wider than the field starts left of it.
    int dx = fx + layout_constant(CONSTANT_MONEY_DIGITS + MONEY_FIELD_X) + (field - total) / 2;
    const int dy = y + layout_constant(CONSTANT_MONEY_DIGITS + MONEY_FIELD_Y);
    for (const char* c = digits; *c; ++c) {
        const GaSprite* d = sheet_sprite(sheet, MONEY_FIRST_DIGIT + (*c - '0'));
        if (!d)
            continue;
        GaSpriteDraw(dx, dy, d);
        dx += d->width + DIGIT_SPACING;
    }
}

void format_floating_text(const char* format, int32_t value, char* out, int size)
{
    if (size <= 0)
        return;
    int n = 0;
    bool value_used = false;
    auto put = [&](char c) {
        // Output stops one short of size to leave room for the terminator, so a longer result is
        // cut rather than overflowing.
        if (n < size - 1)
            out[n++] = c;
    };
    for (const char* p = format; *p; ++p) {
        if (p[0] == '%' && p[1] == '%') {
            put('%');
            ++p;
        } else if (p[0] == '%' && p[1] == 'd' && !value_used) {
            char number[16];
            std::snprintf(number, sizeof number, "%d", value);
            for (const char* q = number; *q; ++q)
                put(*q);
            value_used = true;
            ++p;
        } else {
            put(*p);
        }
    }
    out[n] = 0;
}

void draw_floating_thing(const Thing& t, int x, int y)
{
    // The offset added to y is the speed minus the frame ticks left; speed 20 with 5 ticks left
    // shifts the text by 15.
    const int rise = t.speed - t.frame_ticks;
    const int32_t type = t.number.style;
    const int32_t value = t.number.amount;
    if (type == FLOATING_MONEY) {
        draw_money_number(x, y + rise, value);
        return;
    }
    // The record's text, ended inside the record.
    char own[FLOATING_TEXT_SIZE + 1];
    std::memcpy(own, reinterpret_cast<const uint8_t*>(&t) + FLOATING_TEXT_OFFSET, FLOATING_TEXT_SIZE);
    own[FLOATING_TEXT_SIZE] = 0;
    char text[FLOATING_TEXT_SIZE + 16];
    switch (type) {
    case FLOATING_NUMBER:
        std::snprintf(text, sizeof text, "%d", value);
        break;
    case FLOATING_WORDS:
        std::snprintf(text, sizeof text, "%s", own);
        break;
    case FLOATING_FORMAT:
        format_floating_text(own, value, text, sizeof text);
        break;
    default:
        return;
    }
    // The thing's sub-kind serves as the text colour.
    draw_floating_text(text, t.sub_kind, x, y + rise);
}
