// What the windows that show a staff member share (the hire, salary and
// staff windows): the meter bars, the name, the six qualification slots and
// their tooltips.
#pragma once
#include <cstdint>

struct Thing;
struct UiRect;
struct Window;

constexpr uint8_t STAFF_AREA_COLOUR = 119; // an area with nothing to show

// The meter bar: `columns` copies side by side from x of a one-pixel-wide
// sprite, where v is `minimum` for a value below it, else the smaller of
// value and maximum, and the columns are v x width / divisor (forward) or
// width - v x width / divisor (backward). Never more than `width` columns
// nor fewer than 0; a divisor of 0 draws none. The number drawn.
int meter_bar_columns(int value, int width, int maximum, int minimum, int divisor, bool forward);
int draw_meter_bar(int value, int x, int y, int width, int sprite, int maximum, int minimum, int divisor, bool forward);

// A rectangle of the layout in force that is given relative to a window's
// corner, on the screen.
UiRect window_area(const Window* window, int rect);

// The pointer is inside the screen rectangle (corners included), whatever
// graphics window drawing left.
bool pointer_on(const UiRect& r);

// "%c. %s%s": the initial, then the two parts of the surname (language
// sections 8 and 9).
void staff_name_text(const Thing& staff, char* out, int size);

// The six qualification slots: junior, doctor, consultant in the ranks
// area, surgeon, psychiatrist, researcher in the specialists' area, each a
// square of the areas' height one pixel apart; icon i is sprite
// first_icon + i of the window bank in force. A slot shows its icon when
// the qualifications have it (junior without consultant, doctor without
// either). `clear_others` is the colour both areas are cleared to for a
// staff member who is not a doctor (-1: left as they are).
void draw_qualification_slots(uint16_t qualifications, bool doctor, const UiRect& ranks, const UiRect& specialists,
                              int first_icon, int clear_others);
// Whether slot `slot` (0 to 5) shows its icon.
bool qualification_slot_shown(uint16_t qualifications, int slot);

// The card the hire and salary windows show of a staff member: the name,
// the wage ("$%d"), the face, the qualification slots (both areas cleared
// to `clear_others` for one who is not a doctor) and the skill bar
// (maximum 1000, minimum 30, divisor 970), in these rectangles of the layout
// relative to the window.
struct StaffCard {
    int name, wage, face, ranks, specialists, skill; // UI_RECT_...
    int skill_sprite, first_icon;                    // of the bank in force
    int clear_others;
};
void draw_staff_card(const Window* window, const Thing& staff, bool doctor, const StaffCard& card);

// A tooltip row's text (section 31, the row's text) when the staff member
// has every qualification bit of the row's argument; none otherwise.
void qualification_tooltip(const Thing* staff, uint16_t text, uint16_t mask);
