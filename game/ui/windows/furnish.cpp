/*
 * Runs the furnish window: it draws the offered object kinds with their ordered counts, the
 * hovered kind's price and the order's total, and turns releases on rows, plus, minus, confirm and
 * cancel into build commands with sounds. The rows come from the room menu's offer list, and the
 * counts live in placement_state().to_place; here they change only through reduce_order_count and
 * cancel's reset, while the posted commands do the rest. window_state().hovered_object_kind is
 * shared: draw_rows sets it from the pointer, act_on_row sets it on a click, and the price label
 * and the preview read it.
 */
#include "game/ui/windows/furnish.h"

#include <cstdio>
#include <cstring>

#include "game/core/command_codes.h"
#include "game/core/players.h"
#include "game/core/rodadezi.h"
#include "game/ui/build_window_parts.h"
#include "game/ui/tooltips.h"
#include "game/ui/ui_hooks.h"
#include "game/ui/window_system.h"
#include "game/ui/window_tables.h"
#include "game/world/furnishing.h"
#include "game/world/object_types.h"
#include "game/world/rooms.h"
#include "game/world/sounds.h"
#include "library/keyboard.h"
#include "library/screen.h"

namespace {

constexpr int TEXT_WINDOW = 15;
constexpr int TEXT_OBJECT_NAMES = 1;
constexpr int TEXT_OBJECT_DESCRIPTIONS = 39;
constexpr int TEXT_INTERFACE = 31;
constexpr int FIRST_DESCRIBED_KIND = 2;
constexpr int HEADING = 3;
constexpr int LABEL_PRICE = 5;
constexpr int LABEL_TOTAL = 6;
// Section 15: the confirm button's tooltip, the price's and the total's.
constexpr int TIP_CONFIRM = 12;
constexpr int TIP_PRICE = 13;
constexpr int TIP_TOTAL = 14;
constexpr int FONT_PLAIN = 1;
constexpr int FONT_LIT = 2;
constexpr uint16_t TUTORIAL_CONFIRM = 9;
constexpr uint16_t TUTORIAL_FIRST_ROW = 10;
constexpr int DIRTY_FRAMES = 3;

// Offsets per resolution. name_x, count_x and text_y are added to a row button's corner, and
// well_x and well_y to the window's corner.
struct Places {
    int heading_x, heading_y;
    int name_x, count_x, text_y; // from a row's corner
    int well_x, well_y;
    int price_x, price_y, total_y;
    int flash_confirm, flash_row;
};
constexpr Places HIGH{10, 12, 4, 150, 4, 232, 30, 230, 160, 176, 12, 13};
constexpr Places LOW{4, 3, 2, 84, 1, 142, 16, 140, 81, 90, 792, 793};
// Every draw reads its offsets through this, so both layouts follow the tables in force.
const Places& places() { return high_tables() ? HIGH : LOW; }

// Gives 0 outside the list, so offered(-1) is 0, and the draw and total loops can stop at the
// first 0 entry.
int offered(int row) { return row >= 0 && row < OFFER_LIST_SIZE ? room_menu_state().offer_list[row] : 0; }

// Kind 0 marks an empty entry. Every use of to_place or the price table in this file is guarded by
// this check.
bool kind_ok(int kind) { return kind > 0 && kind < OBJECT_KIND_COUNT; }

int32_t local_balance()
{
    const Rodadezi* h = rodadezi_record(local_player());
    // With no record the balance reads as 0, which add refuses.
    return h ? h->balance : 0;
}

void add(int kind, int step)
{
    // Worked in 64 bits so that step times price cannot overflow before the compare. For example,
    // price 500 with step 10 plus 2000 already spent gives 7000, which a balance of 6000 refuses.
    const int64_t cost = int64_t{step} * object_price(kind) + room_objects_cost();
    const int32_t balance = local_balance();
    // A balance of zero or less refuses even a free object.
    if (balance <= 0 || cost > balance) {
        play_build_sound(Sound::REFUSED);
        return;
    }
    post_build_command(CMD_ORDER_OBJECT, kind, step);
    // The command caps the counter at 99; past it the order still goes.
    play_build_sound(placement_state().to_place[kind] + step < MOST_TO_PLACE ? Sound::ORDER_MORE : Sound::REFUSED);
}

void take(int kind, int step)
{
    // Refuses rather than clamps: with 7 ordered, a Ctrl step of 10 plays the refusal and posts
    // nothing.
    if (placement_state().to_place[kind] >= step) {
        post_build_command(CMD_UNORDER_OBJECT, kind, step);
        play_build_sound(Sound::ORDER_FEWER);
    } else {
        play_build_sound(Sound::REFUSED);
    }
}

// A row, a minus or a plus button of row `row` acted.
void act_on_row(int row, bool adds, int step)
{
    const int kind = offered(row);
    // A row past the offer list, or one holding an invalid kind, only plays the refusal sound.
    if (!kind_ok(kind)) {
        play_build_sound(Sound::REFUSED);
        return;
    }
    // The kind is the one of the row the button belongs to: a plus or minus
    // button acts on its own row even when the pointer last rested on
    // another.
    window_state().hovered_object_kind = static_cast<uint8_t>(kind);
    if (adds)
        add(kind, step);
    else
        take(kind, step);
}

// Sums count times price over the offer list up to its first empty entry. For example, 2 at 300
// and 1 at 150 give 750. It covers the whole list, not only the FURNISH_ROWS rows that are drawn.
int32_t order_total()
{
    int32_t total = 0;
    for (int row = 0; row < OFFER_LIST_SIZE && offered(row); ++row)
        if (kind_ok(offered(row)))
            total += placement_state().to_place[offered(row)] * object_price(offered(row));
    return total;
}

// The section text is followed directly by the value, with no separator; snprintf cuts anything
// past 79 characters.
void draw_label(const Window* window, int label, int32_t value, int x, int y)
{
    char text[80];
    std::snprintf(text, sizeof text, "%s%d", section_text(TEXT_WINDOW, label), static_cast<int>(value));
    draw_window_text(window, text, FONT_PLAIN, x, y);
}

void draw_rows(const Window* window)
{
    WindowState& w = window_state();
    const Places& p = places();
    // Returns 0 when no row is under the pointer, so the last hovered kind stays in place for the
    // price and the preview.
    const int hovered = button_under_pointer(window, FURNISH_FIRST_ROW, FURNISH_ROWS);
    if (hovered && kind_ok(offered(hovered - FURNISH_FIRST_ROW))) {
        const int kind = offered(hovered - FURNISH_FIRST_ROW);
        // The sound plays only when the hovered kind changes, so resting on one row plays it once.
        if (kind != w.hovered_object_kind)
            play_build_sound(Sound::ROW_CHANGED);
        w.hovered_object_kind = static_cast<uint8_t>(kind);
    }
    // At most FURNISH_ROWS rows are drawn, each beside its own row button, and drawing stops at
    // the first empty offer entry.
    for (int row = 0; row < FURNISH_ROWS && offered(row); ++row) {
        const int kind = offered(row);
        const ObjectType* type = kind_ok(kind) ? object_type(kind) : nullptr;
        const Button* b = window_button(const_cast<Window*>(window), FURNISH_FIRST_ROW + row);
        if (!type || !b)
            continue;
        const int font = hovered == FURNISH_FIRST_ROW + row ? FONT_LIT : FONT_PLAIN;
        draw_window_text(window, section_text(TEXT_OBJECT_NAMES, type->text), font, b->x + p.name_x, b->y + p.text_y);
        // Eight bytes hold any uint8_t count.
        char count[8];
        std::snprintf(count, sizeof count, "%d", placement_state().to_place[kind]);
        draw_window_text(window, count, font, b->x + p.count_x, b->y + p.text_y);
    }
}

} // namespace

int furnish_step(uint8_t modifiers)
{
    // Ctrl is tested first, so Ctrl with Shift gives 10.
    if (modifiers & GA_KEY_CTRL)
        return 10;
    if (modifiers & GA_KEY_SHIFT)
        return 5;
    return 1;
}

int32_t object_price(int kind)
{
    const Rodadezi* h = rodadezi_record(local_player());
    // Gives 0 for a missing record or kind 0, so the price label shows 0 before any row has been
    // hovered.
    return h && kind_ok(kind) ? h->object_kinds[kind].price : 0;
}

void reduce_order_count(int kind, int count)
{
    if (!kind_ok(kind) || count < 0)
        return;
    uint8_t& n = placement_state().to_place[kind];
    // Clamps at zero. For example, 3 ordered minus 5 leaves 0.
    n = n < count ? 0 : static_cast<uint8_t>(n - count);
}

FurnishRowText furnish_row_text(bool high)
{
    // Chooses by the flag passed in, not by high_tables(), so callers can ask for either layout.
    const Places& p = high ? HIGH : LOW;
    return {p.name_x, p.count_x};
}

void furnish_click(Window* window, Button*)
{
    // The step comes from the modifiers held at the moment of the release.
    const int step = furnish_step(ga_key_modifiers(ga_keyboard_state().key_state));
    // A row acts on the release of either button: the left one adds (a
    // quick click's too, whose press the frames never saw held).
    const bool left = window_system_state().acted_left != 0;
    WindowState& w = window_state();
    // n numbers the buttons from 1 in list order, matching the FURNISH_ constants. Each hovered or
    // pressed button acts, one after another.
    int n = 1;
    for (const Button* b = window ? window->first : nullptr; b; b = b->next, ++n) {
        if (!(b->flags & (BUTTON_HOVER | BUTTON_PRESSED)))
            continue;
        // A row's own release adds on the left button and takes on the right; plus always adds and
        // minus always takes.
        if (n >= FURNISH_FIRST_ROW && n < FURNISH_FIRST_ROW + FURNISH_ROWS) {
            act_on_row(n - FURNISH_FIRST_ROW, left, step);
        } else if (n >= FURNISH_FIRST_PLUS && n < FURNISH_FIRST_PLUS + FURNISH_ROWS) {
            act_on_row(n - FURNISH_FIRST_PLUS, true, step);
        } else if (n >= FURNISH_FIRST_MINUS && n < FURNISH_FIRST_MINUS + FURNISH_ROWS) {
            act_on_row(n - FURNISH_FIRST_MINUS, false, step);
        } else if (n == FURNISH_CONFIRM) {
            // In the corridor purchase, confirm places what was ordered. Otherwise it posts only
            // while an object kind is being edited, and in any other case only the sound plays.
            if (w.choice == FURNISH_FOR_CORRIDOR)
                post_build_command(CMD_PLACE_ORDERED_OBJECTS, 0, 0);
            else if (w.edit_object_kind)
                post_build_command(CMD_FURNISH_STEP, 0, 0);
            play_build_sound(Sound::CONFIRM);
        } else if (n == FURNISH_CANCEL) {
            // While editing, the furnish step is posted with argument 1. Otherwise every counter
            // is zeroed here before the close command is posted.
            if (w.edit_object_kind) {
                post_build_command(CMD_FURNISH_STEP, 1, 0);
            } else {
                std::memset(placement_state().to_place, 0, sizeof placement_state().to_place);
                post_build_command(CMD_CLOSE_FURNISH_WINDOW, 0, 0);
            }
            play_build_sound(Sound::CLOSE);
        }
    }
}

void draw_furnish(Window* window)
{
    // Nothing is drawn while the window's sprite 1 is not loaded.
    if (!window || !ui_hooks().window_sprite(1))
        return;
    const Places& p = places();
    check_hotspot_tooltip(0, 0, HOTSPOT_SCREEN_FURNISH);
    const WindowSize size = window_size(window);
    // The whole window is redrawn for DIRTY_FRAMES frames after this one.
    ui_hooks().mark_screen_dirty(window->x, window->y, window->x + size.width, window->y + size.height, DIRTY_FRAMES);
    WindowState& w = window_state();
    draw_window_text(window, section_text(TEXT_WINDOW, HEADING), FONT_PLAIN, p.heading_x, p.heading_y);
    // The rows come before the price label and the preview because they update
    // hovered_object_kind, which both read in this same frame.
    draw_rows(window);
    draw_label(window, LABEL_PRICE, object_price(w.hovered_object_kind), p.price_x, p.price_y);
    draw_label(window, LABEL_TOTAL, order_total(), p.price_x, p.total_y);
    draw_object_preview(w.hovered_object_kind, window->x + p.well_x, window->y + p.well_y);
    if (w.tutorial_button == TUTORIAL_CONFIRM)
        draw_tutorial_flash(window, FURNISH_CONFIRM, p.flash_confirm);
    else if (w.tutorial_button == TUTORIAL_FIRST_ROW)
        draw_tutorial_flash(window, FURNISH_FIRST_ROW, p.flash_row);
    // The texts leave the graphics window on their clips; the pointer is
    // read relative to it.
    set_graphics_window_to(UI_RECT_GAME_AREA);
}

void furnish_confirm_tip(const Hotspot*) { set_tooltip_text(section_text(TEXT_WINDOW, TIP_CONFIRM)); }

void furnish_price_tip(const Hotspot* row)
{
    // A nonzero hotspot argument picks the total's tip; zero picks the price's.
    if (row)
        set_tooltip_text(section_text(TEXT_WINDOW, row->argument ? TIP_TOTAL : TIP_PRICE));
}

void furnish_object_tip(const Hotspot* row)
{
    if (!row)
        return;
    // The section's first two entries are the load screen's labels: kind 1
    // has no description of its own.
    if (const int kind = offered(row->argument); kind_ok(kind) && kind >= FIRST_DESCRIBED_KIND)
        set_tooltip_text(section_text(TEXT_OBJECT_DESCRIPTIONS, kind));
}

void furnish_count_tip(const Hotspot* row)
{
    // The tip appears only over a row that holds a valid kind, and its text is the interface entry
    // the hotspot's text names.
    if (row && kind_ok(offered(row->argument)))
        set_tooltip_text(section_text(TEXT_INTERFACE, row->text));
}
