// The staff management screen (dialog 5, panel row 8): the local
// hospital's staff of one category ten to a page with wage and three
// meters, the selected member in a small view of the world with his face,
// and the buttons that raise pay, pay a bonus, dismiss, turn the pages and
// jump to him in the hospital. Every change goes out as a command.
#pragma once
#include <cstdint>

struct Hotspot;
struct Thing;

constexpr int STAFF_PANEL = 8;
constexpr int STAFF_TOOL_MODE = 33;
constexpr int STAFF_ROWS = 10; // a page
constexpr int STAFF_LAST_PAGE = 150;
// The category masks, in the arrow keys' order.
constexpr uint8_t STAFF_DOCTORS = 1;
constexpr uint8_t STAFF_NURSES = 2;
constexpr uint8_t STAFF_HANDYMEN = 4;
constexpr uint8_t STAFF_RECEPTIONISTS = 8;
// A rise for everyone, or for the selected member, of this much.
constexpr uint16_t STAFF_FLAT_RISE = 500;
// Sprites of the sheet ("qdata/staff02v").
constexpr int STAFF_SPRITE_BUTTON_PRESSED = 1;
constexpr int STAFF_SPRITE_CATEGORY_PRESSED = 2;
constexpr int STAFF_SPRITE_METER = 3; // one column
constexpr int STAFF_SPRITE_THUMB = 4;
constexpr int STAFF_SPRITE_CLOSE_PRESSED = 5;
constexpr int STAFF_SPRITE_PAGE_PRESSED = 6;
constexpr int STAFF_SPRITE_RATING = 7;          // one column
constexpr int STAFF_SPRITE_FIRST_MARK = 8;      // junior, doctor, consultant, surgeon, psychiatrist, researcher
constexpr int STAFF_SPRITE_FIRST_TRAINING = 14; // surgeon, psychiatrist, researcher in training
constexpr int STAFF_SPRITES = 17;

enum StaffStep : uint8_t { STAFF_SETUP = 0, STAFF_RUNNING = 1, STAFF_TO_MEMBER = 2, STAFF_LEAVING = 3 };

struct StaffManagementState {
    uint8_t step;       // StaffStep
    uint8_t category;   // one of the masks
    uint16_t selected;  // thing index; 0 none
    uint8_t page;       // shows list positions 10 page .. 10 page + 9
    uint8_t position;   // the selection's list position
    uint8_t rows_shown; // rows filled on the page
    uint16_t pending;   // chosen before the screen opened; 0 none
    int16_t view;       // the second view; -1 none
};
StaffManagementState& staff_management_state();
void staff_management_state_reset();

// The mask of a staff kind (doctors' kinds 1 and 4 are one category).
uint8_t staff_mask_of_kind(int kind);
// Whether the thing is a staff member of the local hospital, hired, of a
// kind the mask holds.
bool staff_listed(const Thing& t, uint8_t mask);
// The listed members in thing order, at most `capacity`; their number.
int staff_list(uint8_t mask, uint16_t* out, int capacity);
// A pay rise's step and the wage it gives: a tenth of the wage.
int32_t staff_rise(int32_t wage);

// The selection moves on (down) or back (up) through the list; the page
// follows it. Sound 67 when it changes.
void staff_select_next();
void staff_select_previous();
// The category changes (sound 67 when it does): no selection, page 0.
void staff_set_category(uint8_t mask);

void staff_management_screen();
// The click regions' callback: 0 doctors, 1 nurses, 2 receptionists,
// 3 handymen, 4 dismiss, 5 pay rise, 6 bonus, 7 close, 8 page up, 9 page
// down, 10 a rise for everyone, 11 a rise of 500 for the selection.
void staff_management_click(int index);

// The tooltip providers of the screen's hotspot list. A column of the list
// shows its text only over the rows that are filled; the doctors' marks
// only while the doctors are listed; a special skill (the row's argument:
// 0 surgeon, 1 psychiatrist, 2 researcher) of the selected doctor its name
// when he has it, and while he trains for it how far he has come (a share
// of the level's training goal, at most 100 %).
void staff_row_tip(const Hotspot* row);
void staff_doctor_tip(const Hotspot* row);
void staff_skill_tip(const Hotspot* row);
