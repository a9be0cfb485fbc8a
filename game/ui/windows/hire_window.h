// The staff hire window (window kind 11): the applicants of the hire list
// one at a time, by staff kind, with face, name, wage, skill,
// qualifications and description; hiring one puts him on the pointer.
// select_hire_window and find_next_applicant are declared with the window
// system (window_system.h), which the commands call.
#pragma once
#include <cstdint>

struct Window;
struct Button;
struct Hotspot;
struct Thing;

// Buttons of the hire window's list, numbered from 1 (both resolutions).
// Buttons 1 and 2 are the plate's two halves.
enum HireButton : uint8_t {
    HIRE_DOCTORS = 3,
    HIRE_NURSES = 4,
    HIRE_HANDYMEN = 5,
    HIRE_RECEPTIONISTS = 6,
    HIRE_PREVIOUS = 7,
    HIRE_HIRE = 8,
    HIRE_CLOSE = 9,
    HIRE_NEXT = 10,
};

// Applicants of a staff kind on every hire list: staff in state 46.
bool is_applicant(const Thing* t, int kind);
int count_applicants(int kind);
// Where a staff kind's count (font 13) starts beside its button: relative
// to the window's corner, two pixels right of the button, three above its
// middle.
struct HireCountPlace {
    int x, y;
};
HireCountPlace hire_count_place(const Button& kind_button);

// The window's sprites of the bank in force: the skill column and the first
// qualification icon.
int hire_sprite(int role);

// The staff description lists (language sections 45, 46 and 47): the number
// of descriptions before each list's first "." entry, found when a new game
// starts. Local to the machine, not saved.
struct StaffTextState {
    uint16_t descriptions[3];
};
StaffTextState& staff_text_state();
void staff_text_state_reset();
// Finds each list's first "." entry.
void find_name_list_entries();
// The applicant's description, "%s%s" of the first list's text and the
// second's (skill above 500) or the third's; `second_only` leaves the first
// text out.
void applicant_description(const Thing& applicant, bool second_only, char* out, int size);

void hire_window_click(Window* window, Button* button);
void draw_hire_window(Window* window);
void hire_detail_tooltip(const Hotspot* row);
// A button's tooltip: the interface text its row's argument names.
void hire_button_tip(const Hotspot* row);
void hire_qualification_tooltip(const Hotspot* row);
