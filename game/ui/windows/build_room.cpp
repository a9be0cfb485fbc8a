/*
 * Draws the build-room window, turns its clicks into the local player's build commands, prices
 * room kinds and supplies its tooltips. Offsets differ by resolution and come from the Places
 * record that high_tables() selects. In the rooms stage the draw procedure stores the hovered
 * row's kind in window_state().chosen_room_kind, and a row click builds whatever kind that field
 * holds.
 */
#include "game/ui/windows/build_room.h"

#include <cstdio>

#include "game/core/command_codes.h"
#include "game/core/players.h"
#include "game/core/rodadezi.h"
#include "game/ui/build_window_parts.h"
#include "game/ui/tooltips.h"
#include "game/ui/ui_hooks.h"
#include "game/ui/window_system.h"
#include "game/ui/window_tables.h"
#include "game/world/rooms.h"
#include "game/world/sounds.h"

namespace {

// Language sections of its texts.
constexpr int TEXT_WINDOW = 15;
constexpr int TEXT_ROOM_NAMES = 13;
constexpr int TEXT_CATEGORIES = 18;
constexpr int TEXT_ROOM_DESCRIPTIONS = 32;
constexpr int HEADING_CATEGORIES = 1;
constexpr int HEADING_ROOMS = 2;
constexpr int LABEL_PRICE = 4;
// Section 15: the categories' tooltips from entry 7, the price's at 11.
constexpr int TIP_FIRST_CATEGORY = 7;
constexpr int TIP_PRICE = 11;
constexpr int FONT_PLAIN = 1;
constexpr int FONT_LIT = 2;
// The tutorial's codes of the first category button and the first row, and
// the highlight sprites that light them.
constexpr uint16_t TUTORIAL_FIRST_CATEGORY = 8;
constexpr uint16_t TUTORIAL_FIRST_ROW = 11;

// Positions are in pixels, mostly offsets from a button's or the window's corner. The two flash
// fields are the highlight sprite numbers passed to draw_tutorial_flash.
struct Places {
    int heading_x, heading_y;
    int text_x, text_y; // a category's text from the button's corner
    int row_x, row_y;   // a room row's
    int well_x, well_y; // the preview box's corner
    int price_x, price_y;
    int flash_category, flash_row;
};
constexpr Places HIGH{10, 12, 8, 8, 4, 2, 170, 32, 166, 162, 9, 10};
constexpr Places LOW{4, 3, 4, 1, 2, 0, 97, 16, 95, 82, 748, 749};
const Places& places() { return high_tables() ? HIGH : LOW; }

// An offered room kind, or 0 for an empty row or a row outside the offer list.
int offered(int row) { return row >= 0 && row < OFFER_LIST_SIZE ? room_menu_state().offer_list[row] : 0; }

int32_t local_balance()
{
    const Rodadezi* h = rodadezi_record(local_player());
    return h ? h->balance : 0;
}

// Category k is shown on button BUILD_FIRST_CATEGORY + k and is build category 3 + k, so k = 2 is
// button 3 and category 5. The category equal to window_state().choice is written in the lit font.
void draw_categories(const Window* window)
{
    const Places& p = places();
    for (int k = 0; k < BUILD_CATEGORIES; ++k) {
        const int category = BUILD_FIRST_SHOWN_CATEGORY + k;
        const BuildGroup* group = build_group(category);
        const Button* b = window_button(const_cast<Window*>(window), BUILD_FIRST_CATEGORY + k);
        if (!group || !b)
            continue;
        const int font = window_state().choice == category ? FONT_LIT : FONT_PLAIN;
        draw_window_text(window, section_text(TEXT_CATEGORIES, category), font, b->x + p.text_x, b->y + p.text_y);
    }
}

// Besides writing the rows, this records the hovered row's kind. Hovering button 8 stores
// offer_list[2], even 0 for an empty row, and a change of kind plays the row sound. With no row
// hovered, the stored kind stays.
void draw_room_rows(const Window* window)
{
    WindowState& w = window_state();
    const Places& p = places();
    const int hovered = button_under_pointer(window, BUILD_FIRST_ROW, BUILD_ROWS);
    if (hovered) {
        const int kind = offered(hovered - BUILD_FIRST_ROW);
        if (kind != w.chosen_room_kind)
            play_build_sound(Sound::ROW_CHANGED);
        w.chosen_room_kind = static_cast<uint8_t>(kind);
    }
    for (int row = 0; row < BUILD_ROWS; ++row) {
        const int kind = offered(row);
        const RoomType* type = kind ? room_type(kind) : nullptr;
        const Button* b = window_button(const_cast<Window*>(window), BUILD_FIRST_ROW + row);
        if (!type || !b)
            continue;
        const int font = hovered == BUILD_FIRST_ROW + row ? FONT_LIT : FONT_PLAIN;
        draw_window_text(window, section_text(TEXT_ROOM_NAMES, type->name_text), font, b->x + p.row_x, b->y + p.row_y);
    }
}

} // namespace

int build_category_text_row(bool high) { return (high ? HIGH : LOW).text_y; }

BuildRowText build_room_row_text(bool high)
{
    const Places& p = high ? HIGH : LOW;
    return {p.row_x, p.row_y};
}

// Adds to the type's Cost the price of each distinct required object kind, reading at most ten
// entries. With Cost 3000 and required {4, 4, 7} priced 500 and 200, the result is 3500. Returns 0
// when the room kind or the local record is missing.
int32_t room_price(int room_kind)
{
    const RoomType* type = room_type(room_kind);
    const Rodadezi* h = rodadezi_record(local_player());
    if (!type || !h)
        return 0;
    int32_t price = type->Cost;
    bool counted[OBJECT_KIND_COUNT] = {};
    for (int i = 0; i < type->required_count && i < 10; ++i) {
        const int kind = type->required[i];
        if (kind <= 0 || kind >= OBJECT_KIND_COUNT || counted[kind])
            continue;
        counted[kind] = true;
        price += h->object_kinds[kind].price;
    }
    return price;
}

// Numbers the buttons from 1 while walking the list and acts for every button with a hover or
// pressed mark. Nothing happens outside the two stages, and room rows act only in the rooms stage.
void build_room_click(Window* window, Button*)
{
    const WindowState& w = window_state();
    if (w.stage != BUILD_STAGE_CATEGORIES && w.stage != BUILD_STAGE_ROOMS)
        return;
    int n = 1;
    for (const Button* b = window ? window->first : nullptr; b; b = b->next, ++n) {
        if (!(b->flags & (BUTTON_HOVER | BUTTON_PRESSED)))
            continue;
        if (n >= BUILD_FIRST_CATEGORY && n < BUILD_FIRST_CATEGORY + BUILD_CATEGORIES) {
            post_build_command(CMD_SELECT_ROOM_CATEGORY, BUILD_FIRST_SHOWN_CATEGORY + n - BUILD_FIRST_CATEGORY, 0);
            play_build_sound(Sound::CLICK);
        } else if (n == BUILD_CLOSE) {
            post_build_command(CMD_CLOSE_BUILD_WINDOW, 0, 0);
            play_build_sound(Sound::CLOSE);
        } else if (n >= BUILD_FIRST_ROW && n < BUILD_FIRST_ROW + BUILD_ROWS && w.stage == BUILD_STAGE_ROOMS) {
            // The kind is the one the last draw saw hovered. With a price of 5000 and a balance of
            // 5000, the room is refused.
            if (const int kind = w.chosen_room_kind) {
                // A room is refused when its price would take every penny.
                if (room_price(kind) < local_balance())
                    post_build_command(CMD_NEW_BLUEPRINT, kind, kind);
                else
                    play_build_sound(Sound::REFUSED);
            }
            play_build_sound(Sound::CONFIRM);
        }
    }
}

// Nothing is drawn until window sprite bank 1 is loaded. The categories appear in both stages; the
// rooms stage adds its heading, the preview, the rows and the price line.
void draw_build_room(Window* window)
{
    if (!window || !ui_hooks().window_sprite(1))
        return;
    const Places& p = places();
    check_hotspot_tooltip(0, 0, HOTSPOT_SCREEN_BUILD_ROOM);
    WindowState& w = window_state();
    if (w.tutorial_button == TUTORIAL_FIRST_CATEGORY)
        draw_tutorial_flash(window, BUILD_FIRST_CATEGORY, p.flash_category);
    else if (w.tutorial_button == TUTORIAL_FIRST_ROW)
        draw_tutorial_flash(window, BUILD_FIRST_ROW, p.flash_row);
    if (w.stage == BUILD_STAGE_ROOMS) {
        draw_window_text(window, section_text(TEXT_WINDOW, HEADING_ROOMS), FONT_PLAIN, p.heading_x, p.heading_y);
        if (w.chosen_room_kind)
            if (const RoomType* type = room_type(w.chosen_room_kind))
                draw_object_preview(type->main_object, window->x + p.well_x, window->y + p.well_y);
        draw_room_rows(window);
        char price[64];
        // The label and the price share a 64-byte buffer, and snprintf cuts a longer line short.
        std::snprintf(price, sizeof price, "%s%d", section_text(TEXT_WINDOW, LABEL_PRICE),
                      static_cast<int>(room_price(w.chosen_room_kind)));
        draw_window_text(window, price, FONT_PLAIN, p.price_x, p.price_y);
    } else {
        draw_window_text(window, section_text(TEXT_WINDOW, HEADING_CATEGORIES), FONT_PLAIN, p.heading_x, p.heading_y);
    }
    draw_categories(window);
    // The texts leave the graphics window on their clips; the pointer is
    // read relative to it.
    set_graphics_window_to(UI_RECT_GAME_AREA);
}

// Arguments 0 to 3 pick the category tips, entries 7 to 10 of the window section; an argument of 4
// or more sets no tip.
void build_category_tip(const Hotspot* row)
{
    if (row && row->argument < BUILD_CATEGORIES)
        set_tooltip_text(section_text(TEXT_WINDOW, TIP_FIRST_CATEGORY + row->argument));
}

void build_price_tip(const Hotspot*) { set_tooltip_text(section_text(TEXT_WINDOW, TIP_PRICE)); }

// The argument is an offer-list row. An empty row sets no tip; otherwise the tip is the kind's
// description.
void build_room_tip(const Hotspot* row)
{
    if (!row)
        return;
    if (const int kind = offered(row->argument))
        set_tooltip_text(section_text(TEXT_ROOM_DESCRIPTIONS, kind));
}
