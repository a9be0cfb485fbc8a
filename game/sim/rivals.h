// The computer's rival hospitals: in a single-player game the hospital
// records no human plays. A rival has nothing on the map: it hires, builds
// and buys by counts kept in its record and list heads, follows a short
// action list with delays set by its personality (the level's computer
// table), and handles the patients sent to it statistically, day by day
// into monthly buckets (*COMPUTERBUCKETS) that are booked into its record
// every fifth day and at each month end. Nothing here runs in a network
// game.
#pragma once
#include <cstdint>

#include "game/core/rodadezi.h"

// Rodadezi::player_type of a rival.
constexpr uint8_t PLAYER_TYPE_COMPUTER = 2;

// A row of the action list: an op, its argument and a count.
struct ComputerAction {
    uint16_t op;
    uint16_t argument;
    uint16_t count;
};
enum ComputerOp : uint16_t {
    OP_NONE = 0,
    OP_HIRE = 1,
    OP_BUILD = 2,
    OP_BUY = 3,
    OP_LOAN = 4,
    OP_SECTION = 5,
    OP_SECTION_TWO = 6,
    OP_FIRST_ROOMS = 7,
    OP_REHIRE = 8,
    OP_END = 9,
    OP_OPEN = 10,
    OP_STAFF_CHECK = 11,
    OP_OBJECTS_CHECK = 12,
    OP_ROOMS_CHECK = 13,
    OP_LOAN_CHECK = 14,
    OP_SECTION_START = 15,
    OP_TO_SECTION_TWO = 16,
    OP_LAND_CHECK = 17,
};
constexpr int COMPUTER_ACTIONS = 18;
extern const ComputerAction COMPUTER_ACTION_LIST[COMPUTER_ACTIONS];
// The delay of each pending action 0-4 (ticks x 10 per point of speed).
extern const uint16_t COMPUTER_DELAYS[5];
// A task of the list: a pending action that could not be done yet.
constexpr int COMPUTER_TASKS = 8;
// The money a loan action moves.
constexpr int32_t COMPUTER_LOAN_STEP = 5000;

// The level start: the personalities marked Playing take the empty records
// in row order, then the rest are drawn.
void setup_computer_players();
// Every half-day: each rival whose next action is due acts.
void run_computer_players();
// Reads the rival's next row of the action list.
void step_computer_player(int player);
// The list row where section n begins; 0 when none.
int find_computer_section(int n);

// Actions; each returns whether it was done.
bool computer_hire_staff(int kind, uint16_t qualifications, int player);
bool computer_build_room(int kind, int player);
bool computer_buy_object(int kind, bool free, int player);
void computer_manage_loan(int direction, int player);

// The task list: the first free entry, the first of a code made the
// pending action (from the task list), the first of a code freed, and the
// pending action taken back into the list.
void add_computer_task(int code, int argument, int count, int player);
bool find_computer_task(int code, int player);
void remove_computer_task(int code, int player);
void requeue_computer_task(int player);

// A patient sent to a rival, handled by statistics; the caller deletes it.
void computer_handle_patient(uint16_t patient, int player);
// The current month's bucket booked into the rival's record and cleared.
void book_computer_bucket(int player);
void computer_daily_update();
void computer_monthly_update();
void computer_yearly_update();
// A loaded record's rival fields lie in their tables: list positions within
// the action list, a section of it, a personality row, pending actions and
// task codes that name actions.
bool rival_fields_valid(const Rodadezi& h);
// Every bucket emptied: at level start and when a game is loaded (the
// buckets are not saved).
void clear_computer_buckets();
