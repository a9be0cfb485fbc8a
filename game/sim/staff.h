// Staff: hiring, carrying, pay and leaving.
#pragma once
#include <cstdint>

#include "game/world/simulation_hooks.h"

constexpr int HIRE_LIST_KINDS = 4; // StaffKind 0-3 have applicants

// The hire list's counts and the month's targets and qualification rates
// (the level's staff_levels row in force), a saved word of the interaction
// block (game/sim/saved_words.h). The applicants' draws come from the third
// random stream, whose seed the interaction block holds too.
#pragma pack(push, 1)
struct HireListState {
    uint16_t applicants;                          // on the list in all
    uint16_t applicants_of_kind[HIRE_LIST_KINDS]; // per StaffKind
    uint16_t targets[HIRE_LIST_KINDS];            // the month's targets per StaffKind
    uint8_t ShrkRate;
    uint8_t SurgRate;
    uint8_t RschRate;
    uint8_t ConsRate;
    uint8_t JrRate;
};
#pragma pack(pop)
static_assert(sizeof(HireListState) == 23);

HireListState& hire_list();
void hire_list_reset();

// Puts a carried person on a cell of the player's hospital; non-zero when
// the person was put down, 0 when refused.
// Refills the hire list to the month's targets of the level's staff rows.
void fill_hire_list();
// The staff of a staff level, from its special row.
void create_level_staff(int row);
int drop_person(uint16_t cell, uint16_t thing, int mode, int player);
void hire_applicant(uint16_t thing);
void return_to_hire_list(uint16_t thing);
// The player's carried person goes back where it was picked up (an
// unplaced hire back to the hire list).
void put_back_carried_person(int player);
void pick_up_staff(uint16_t staff);
bool staff_can_be_dropped(uint16_t staff);
void dismiss_staff(uint16_t staff, int resigning);
void transfer_staff(uint16_t staff, int player);
// Staff 0 means all of the player's staff. With pay 0 only the total cost.
int32_t give_staff_bonus(uint16_t staff, int32_t amount, int unused, int pay, int player);
void raise_staff_wage(uint16_t staff, int32_t amount, int unused, int player);

// The staff member's open pay claim: its value, 0 when none is open.
uint16_t staff_pay_claim(uint16_t staff);
void drop_pay_claim(uint16_t staff);
// Marks a staff member of another hospital for poaching: 1 << the player.
void set_poach_mark(uint16_t staff, uint8_t mark);

// Takes a staff member off his current work (job lists, calls, his room's
// repair state, the patient he dealt with).
void detach_staff_from_work(uint16_t staff);
// An applicant leaves the hire list: the counts fall, the record is cleared.
void free_hire_list_entry(uint16_t applicant);
// Staff members of kind 4 among the room's occupants.
int count_staff_in_room(uint16_t room);
// The state in which the staff member works in a room of the kind (room
// kind 0: outside rooms).
uint16_t staff_work_cell(int room_kind, uint16_t staff);
// The staff work table: rows 0 to 10 (a room kind's staff_column), one
// state per StaffKind: the state a kind works in, in such a room; 0xFFFF
// where the kind may not work.
constexpr int STAFF_WORK_ROWS = 11;
constexpr uint16_t STAFF_WORK_NONE = 0xFFFF;
uint16_t staff_work_table(int column, int staff_kind);
