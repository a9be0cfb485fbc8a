/*
 * Draws the shared pieces of a staff member's card. draw_staff_card shifts each layout rectangle
 * by the window's corner with window_area, then draws four things in turn: the name from
 * staff_name_text, the face through draw_staff_face, the qualification icons through
 * draw_qualification_slots, and the skill bar through draw_meter_bar. The icons follow the rules
 * of qualification_slot_shown, and the bar's length comes from meter_bar_columns. Every drawing
 * call clips to the game area's rectangle.
 */
#include "game/ui/staff_card.h"

#include <algorithm>
#include <cstdio>

#include "game/ui/staff_face.h"
#include "game/ui/string_lists.h"
#include "game/ui/tooltips.h"
#include "game/ui/ui_drawing.h"
#include "game/ui/ui_hooks.h"
#include "game/ui/window_system.h"
#include "game/ui/window_tables.h"
#include "game/world/staff_calls.h"
#include "game/world/things.h"
#include "library/screen.h"

namespace {

constexpr int SECTION_SURNAMES_FIRST = 8;
constexpr int SECTION_SURNAMES_SECOND = 9;
constexpr int SECTION_INTERFACE = 31;
constexpr int SLOTS = 6;
constexpr int LETTERS = 26;
constexpr int SKILL_MAXIMUM = 1000;
constexpr int SKILL_MINIMUM = 30;
constexpr int SKILL_DIVISOR = 970;

} // namespace

// The value is clamped to the range but the minimum is not subtracted. With skill 10, width 97 and
// divisor 970, v becomes 30, which gives 30 x 97 / 970 = 3 columns. With skill 1000 the result is
// 100 columns, which the final clamp cuts to 97.
int meter_bar_columns(int value, int width, int maximum, int minimum, int divisor, bool forward)
{
    if (divisor == 0 || width <= 0)
        return 0;
    const int64_t v = value < minimum ? minimum : std::min(value, maximum);
    // The 64-bit product keeps v x width from overflowing an int before the division.
    int64_t columns = v * width / divisor;
    if (!forward)
        columns = width - columns;
    return static_cast<int>(std::clamp<int64_t>(columns, 0, width));
}

int draw_meter_bar(int value, int x, int y, int width, int sprite, int maximum, int minimum, int divisor, bool forward)
{
    const int columns = meter_bar_columns(value, width, maximum, minimum, divisor, forward);
    const GaSprite* column = ui_hooks().window_sprite(sprite);
    const UiRect& clip = ui_rect(UI_RECT_GAME_AREA);
    for (int i = 0; column && i < columns; ++i)
        draw_sprite_clipped(column, x + i, y, clip);
    return columns;
}

// A null window gives the layout's rectangle unshifted, so the rectangle is taken as screen
// coordinates.
UiRect window_area(const Window* window, int rect)
{
    const UiRect& r = ui_rect(rect);
    const int dx = window ? window->x : 0;
    const int dy = window ? window->y : 0;
    return UiRect{static_cast<int16_t>(r.x1 + dx), static_cast<int16_t>(r.y1 + dy), static_cast<int16_t>(r.x2 + dx),
                  static_cast<int16_t>(r.y2 + dy)};
}

bool pointer_on(const UiRect& r)
{
    set_graphics_window_to(UI_RECT_GAME_AREA);
    return pointer_in_rect(r.x1, r.y1, r.x2, r.y2);
}

void staff_name_text(const Thing& staff, char* out, int size)
{
    // Name parts come from things, which a saved game holds: a part past
    // its list reads "" and a letter past Z is cut into A to Z.
    const char initial = static_cast<char>('A' + staff.staff.name_parts[0] % LETTERS);
    std::snprintf(out, static_cast<size_t>(size), "%c. %s%s", initial,
                  ui_text(SECTION_SURNAMES_FIRST, staff.staff.name_parts[1]),
                  ui_text(SECTION_SURNAMES_SECOND, staff.staff.name_parts[2]));
}

// Consultant hides both the junior and doctor ranks, and junior hides doctor. For example,
// junior|consultant shows only slot 2, and doctor|junior shows only slot 0. The three specialist
// slots are independent of each other and of the rank.
bool qualification_slot_shown(uint16_t q, int slot)
{
    const bool consultant = (q & QUALIFIED_CONSULTANT) != 0;
    switch (slot) {
    case 0:
        return (q & QUALIFIED_JUNIOR) && !consultant;
    case 1:
        return (q & QUALIFIED_DOCTOR) && !consultant && !(q & QUALIFIED_JUNIOR);
    case 2:
        return consultant;
    case 3:
        return (q & QUALIFIED_SURGEON) != 0;
    case 4:
        return (q & QUALIFIED_PSYCHIATRIST) != 0;
    case 5:
        return (q & QUALIFIED_RESEARCHER) != 0;
    default:
        return false;
    }
}

void draw_qualification_slots(uint16_t q, bool doctor, const UiRect& ranks, const UiRect& specialists, int first_icon,
                              int clear_others)
{
    const UiRect& clip = ui_rect(UI_RECT_GAME_AREA);
    if (!doctor) {
        if (clear_others >= 0)
            for (const UiRect* r : {&ranks, &specialists})
                fill_box_in(r->x1, r->y1, r->x2, r->y2, static_cast<uint8_t>(clear_others), clip);
        return;
    }
    for (int slot = 0; slot < SLOTS; ++slot) {
        if (!qualification_slot_shown(q, slot))
            continue;
        // Slots 0 to 2 fill the ranks area and slots 3 to 5 the specialists' area, at the same
        // three positions. With an area 10 pixels high starting at x 50, slot 2 or slot 5 lands at
        // 50 + 2 x 11 = 72.
        const UiRect& area = slot < 3 ? ranks : specialists;
        const int size = area.y2 - area.y1 + 1;
        draw_sprite_clipped(ui_hooks().window_sprite(first_icon + slot), area.x1 + (slot % 3) * (size + 1), area.y1,
                            clip);
    }
}

void draw_staff_card(const Window* window, const Thing& staff, bool doctor, const StaffCard& card)
{
    constexpr int TEXT_FONT = 1;
    char text[96];
    staff_name_text(staff, text, sizeof text);
    UiRect r = window_area(window, card.name);
    draw_text_in(text, TEXT_FONT, TEXT_OWN_COLOURS, r.x1, r.y1, r, GA_DRAW_TEXT_LEFT);
    std::snprintf(text, sizeof text, "$%d", static_cast<int>(staff.staff.wage));
    r = window_area(window, card.wage);
    draw_text_in(text, TEXT_FONT, TEXT_OWN_COLOURS, r.x1, r.y1, r, GA_DRAW_TEXT_LEFT);
    r = window_area(window, card.face);
    // The card uses the second set of face parts, those after the first FACE_PARTS entries. The
    // face's y is the line just below the face rectangle, so its frame ends on the rectangle's
    // bottom row.
    draw_staff_face(staff.staff.face_parts + FACE_PARTS, r.x1, r.y2 + 1);
    draw_qualification_slots(staff.staff.qualifications, doctor, window_area(window, card.ranks),
                             window_area(window, card.specialists), card.first_icon, card.clear_others);
    r = window_area(window, card.skill);
    // The bar is as wide as the skill rectangle, corners included, so x2 - x1 + 1 columns.
    draw_meter_bar(staff.staff.skill, r.x1, r.y1, r.x2 - r.x1 + 1, card.skill_sprite, SKILL_MAXIMUM, SKILL_MINIMUM,
                   SKILL_DIVISOR, true);
}

void qualification_tooltip(const Thing* staff, uint16_t text, uint16_t mask)
{
    // With a mask of 0 any non-null staff member gets the tooltip.
    if (staff && (staff->staff.qualifications & mask) == mask)
        set_tooltip_text(ui_text(SECTION_INTERFACE, text));
}
