// Staff: the staff model, the hire list, wages, hiring, carrying, pay and
// leaving. The staff fields live in the staff Thing (StaffFields,
// game/world/things.h).
#pragma once
#include <cstdint>

#include "game/world/simulation_hooks.h"
#include "game/world/staff_calls.h"

struct Thing;

constexpr int HIRE_LIST_KINDS = 4; // StaffKind 0-3 have applicants

// The staff Thing's sub-kind.
enum StaffKind : uint8_t {
    STAFF_NURSE = 0,
    STAFF_DOCTOR = 1,
    STAFF_HANDYMAN = 2,
    STAFF_RECEPTIONIST = 3,
    STAFF_FIFTH = 4, // no applicants; counted with the doctors
};
constexpr int STAFF_KINDS = 5;

// StaffFields::qualifications: the StaffQualification bits
// (QUALIFIED_..., game/world/staff_calls.h).

// The staff states this part sets or tests.
constexpr uint8_t STAFF_STATE_WALK = 2;
constexpr uint8_t STAFF_STATE_WALK_2 = 4;
constexpr uint8_t STAFF_STATE_IDLE = 40;
constexpr uint8_t STAFF_STATE_ON_HIRE_LIST = 46;
constexpr uint8_t STAFF_STATE_RESTING = 48;
constexpr uint8_t STAFF_STATE_WANDER = 52;
constexpr uint8_t STAFF_STATE_LEAVE_ROOM = 54;
constexpr uint8_t STAFF_STATE_LEAVING = 56;
constexpr uint8_t STAFF_STATE_CARRIED = 68;
constexpr uint8_t STAFF_STATE_PARKED = 78;

// StaffFields::staff_flags bits this part owns.
constexpr uint8_t STAFF_FLAG_CLAIM_OPEN = 0x20;

constexpr uint8_t HIRE_LIST_OWNER = 99; // the owner of an applicant
constexpr int32_t MAX_WAGE = 90000;
constexpr int TICKS_PER_MONTH = 1500;
constexpr int CLAIM_TICKS = 1500; // a pay claim's time to be answered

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

// The hire list and wages.
//
// Refills the hire list to the month's targets of the level's staff rows.
void fill_hire_list();
// One applicant of the kind on the hire list (every draw from the third
// stream): its thing, or 0 when no record is free.
uint16_t create_staff(int kind, uint16_t extra_qualifications);
// The asked wage, promotions and the wage's effect on happiness.
void compute_staff_wage(uint16_t staff);
// The player's staff counters (total, kind, surgeons) take the staff member.
void count_staff_kind(uint16_t staff, int player);
void uncount_staff_kind(uint16_t staff, int player);
// An arrival joins the hire list; an applicant leaves it (the record is
// cleared).
void count_hire_list_arrival(uint16_t applicant);
void free_hire_list_entry(uint16_t applicant);
// The staff of a staff level, from its special row.
void create_level_staff(int row);
// The applicant is held by the player (CMD_HIRE_STAFF), or put back.
void hire_applicant(uint16_t thing);
void return_to_hire_list(uint16_t thing);
// A hire put down: the hire list's counters let him go.
void leave_hire_list(uint16_t thing);

// Employment.
//
// Puts a person on a cell of the player's hospital: 1, or 0 when refused.
// With `unchecked` the cell's owner is not tested (level set-up).
int drop_person(uint16_t cell, uint16_t thing, int unchecked, int player);
// The player's carried person goes back where it was picked up (an
// unplaced hire back to the hire list).
void put_back_carried_person(int player);
void pick_up_staff(uint16_t staff);
// 0 when the staff member may not be lifted now.
bool staff_can_be_dropped(uint16_t staff);
// how 0 fired, 1 resigned, 2 removed at once.
void dismiss_staff(uint16_t staff, int how);
void transfer_staff(uint16_t staff, int player);
// Staff 0 means all of the player's staff. With pay 0 only the total cost.
int32_t give_staff_bonus(uint16_t staff, int32_t amount, int pay, int player);
// Staff 0 raises every wage of the player's staff; capped at MAX_WAGE.
void raise_staff_wage(uint16_t staff, int32_t amount, int player);
// The staff member's room slot: the first when taken, else the second;
// a holder of the slot is detached and walked out.
void seat_staff_in_room(uint16_t staff, uint16_t room);
// Takes a staff member off his current work (job lists, calls, his room's
// repair state, the patient he dealt with).
void detach_staff_from_work(uint16_t staff);
// What he does with the room's objects stops.
void release_staff_work(uint16_t staff);
// Clears whichever of the room's two staff slots holds him.
void release_room_staff_slot(uint16_t staff);
// Staff members of kind 4 among the room's occupants.
int count_staff_in_room(uint16_t room);

// Pay claims.
//
// A pay claim of his is open (he cannot be picked up meanwhile).
bool staff_claim_open(uint16_t staff);
// The claims he has made (a refusal keeps him one time in claims + 1).
int staff_claims_made(uint16_t staff);
// The claim is closed: flag, player call and (close_advisor) the advisor's
// claim flag.
void drop_pay_claim(uint16_t staff, bool close_advisor);
// 1 when a claim is open or he has resigned in this tick.
int check_staff_resignation(uint16_t staff);
// Marks a staff member of another hospital for poaching: 1 << the player.
void set_poach_mark(uint16_t staff, uint8_t mark);

// Upkeep.
void update_staff_needs(uint16_t staff);
void staff_surroundings_mood(uint16_t staff);
void set_staff_walk_speed(uint16_t staff);
void recover_tiredness(uint16_t staff, int amount);
int count_rested_doctors(int player);

// Movement.
//
// How a staff member sets off: out of the room he is in (when in one), then
// by `entry` (0: none) to `cell`. `after` is his state when the walk ends,
// `on_failure` the state a step that fails leaves him in.
struct SetOff {
    int entry = 0;
    int cell = 0;
    uint8_t after = 0;
    uint8_t on_failure = 0;
    // The script drives him (state 0) at once, even when his walk waits
    // behind a script running now; else his state changes only when the
    // walk starts.
    bool scripted_at_once = true;
};
// Queues the walk and runs his script when it starts now; true then.
bool walk_out_and_on(uint16_t staff, Thing& t, const SetOff& how);
int send_staff_to_staff_room(uint16_t staff);
// A researcher sent to the research room choose_research_room picks: he
// leaves his work and his room and goes in to tend its machines (state 62;
// he leaves again should the walk fail). 0 when there is no room to go to.
int send_researcher_to_research_room(uint16_t staff);
int staff_answer_call(uint16_t staff);
void staff_leave_room(uint16_t staff);
void check_staff_in_new_room(uint16_t staff);
// State 40: he keeps his cell as the cell to come back to and wanders.
void staff_idle_state(uint16_t staff);
// States 2 and 4: his frame steps; at each cell's time he turns to a
// random facing with his kind's walk.
void staff_walk_state(uint16_t staff);
// State 48: at rest in the staff room, at the arcade, the snooker table or
// a sofa, or walking about, until rested; then back to work.
void staff_rest_state(uint16_t staff);
// He walks to a random cell of his room (entry 190), then takes the state;
// except on every 47th tick not while he stands at the door, on a
// colleague's cell or on an object's use cell.
void staff_walk_about(uint16_t staff, uint8_t state);
// His room's post is his: he holds one of its two staff places, or takes a
// free one (the second only in an operating theatre).
bool staff_post_free(uint16_t staff);
// Both staff places of the room are held by staff in it.
bool room_has_staff_pair(uint16_t room);

// The staff work table: rows 0 to 10 (a room kind's staff_column), one
// state per StaffKind: the state a kind works in, in such a room;
// STAFF_WORK_NONE where the kind may not work (nobody may put him down
// there, and one who walks in leaves).
constexpr int STAFF_WORK_ROWS = 11;
constexpr uint16_t STAFF_WORK_NONE = 0xFFFF;
uint16_t staff_work_table(int column, int staff_kind);
// The duty state for the person in a room of the kind (0: outside rooms);
// a doctor without any of the room's qualifications gets 54.
uint16_t staff_duty_state_for_room(int room_kind, uint16_t staff);
uint16_t staff_work_cell(int room_kind, uint16_t staff);

// At each month end for every hired staff member: promotions and the wage
// he asks.
void compute_staff_wage(uint16_t staff);
