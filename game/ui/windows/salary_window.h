// The staff salary window (window kind 12, modal): a staff member's pay
// request, worded by one of eight reasons with the amount he asks for, and
// accept and refuse. open_staff_manage_window is declared with the window
// system. The window's words: window_choice the staff member, window_item
// the amount (for reason 9 the poaching player), chosen_room_kind the
// reason, edit_object_kind set once its view is open.
#pragma once
#include <cstdint>

struct Window;
struct Button;
struct Hotspot;
struct Thing;

enum SalaryButton : uint8_t {
    SALARY_ACCEPT = 5, // 1 to 4 the plate
    SALARY_REFUSE = 6,
};

enum SalaryReason : uint8_t {
    REASON_RESIGNS = 2,
    REASON_BONUS_TIRED = 3,
    REASON_RAISE_TIRED = 4,
    REASON_BONUS_UNHAPPY = 5,
    REASON_RAISE_UNHAPPY = 6,
    REASON_UNDERPAID = 7,
    REASON_BONUS = 8,
    REASON_POACHED = 9,
};

// The reason and amount of a request, chosen in the order of the reasons'
// tests; the random draws come from the presentation stream.
struct SalaryRequest {
    uint8_t reason;
    uint16_t amount; // window_item
};
SalaryRequest choose_salary_request(const Thing& staff);

// The window's own state: the second view over its picture; not saved.
struct SalaryWindowState {
    int8_t view = -1;
};
SalaryWindowState& salary_window_state();
void salary_window_state_reset();

// The refusal's command and sound.
void post_salary_answer();

void salary_window_click(Window* window, Button* button);
void draw_salary_window(Window* window);
void salary_qualification_tooltip(const Hotspot* row);
