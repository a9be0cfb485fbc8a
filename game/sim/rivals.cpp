/*
 * Runs the computer-controlled rival hospitals as counts and money rather than as built rooms and
 * walking staff. Each rival reads a scripted action list row by row; a row either schedules a
 * hire, build, purchase or loan that run_computer_players carries out once its tick is due, or
 * checks the rival's needs and schedules what is short. A list hire or build that fails is kept in
 * the record's task slots, and the staff and room checks pick it up again. A patient sent to a
 * rival is played through at once; its takings, cures and deaths go into per-month buckets that
 * the daily and monthly updates book into the rival's record.
 */
#include "game/sim/rivals.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "game/core/memory_areas.h"
#include "game/core/players.h"
#include "game/core/random.h"
#include "game/core/rodadezi.h"
#include "game/core/ticks.h"
#include "game/sim/computer_buckets.h"
#include "game/sim/diagnosis_tables.h"
#include "game/sim/level_tables.h"
#include "game/sim/money.h"
#include "game/sim/outcome.h"
#include "game/sim/reputation.h"
#include "game/sim/research.h"
#include "game/sim/sim_state.h"
#include "game/sim/staff.h"
#include "game/sim/treatment.h"
#include "game/world/interface_hooks.h"
#include "game/world/object_types.h"
#include "game/world/objects.h"
#include "game/world/rooms.h"
#include "game/world/staff_calls.h"
#include "game/world/things.h"
#include "game/world/treatable_diseases.h"

// Each row is {op, argument, count}, and a section starts at its OP_SECTION row: section 1 at row
// 0 and section 2 at row 11. Section 1 runs once to set the hospital up, then OP_SECTION_TWO jumps
// to row 11. Section 2's checks end at OP_SECTION_START, which returns to row 11, so they repeat
// for the rest of the level. For OP_HIRE the count is the qualification mask the applicant must
// have; 0 accepts any.
const ComputerAction COMPUTER_ACTION_LIST[COMPUTER_ACTIONS] = {
    {OP_SECTION, 1, 0},       {OP_HIRE, 3, 0},        {OP_BUY, 11, 1},          {OP_BUY, 4, 4},
    {OP_REHIRE, 0, 0},        {OP_BUILD, 7, 0},       {OP_OPEN, 0, 0},          {OP_HIRE, 1, 0},
    {OP_FIRST_ROOMS, 0, 0},   {OP_REHIRE, 1, 0},      {OP_SECTION_TWO, 0, 0},   {OP_SECTION, 2, 0},
    {OP_STAFF_CHECK, 0, 0},   {OP_ROOMS_CHECK, 0, 0}, {OP_OBJECTS_CHECK, 0, 0}, {OP_LOAN_CHECK, 0, 0},
    {OP_SECTION_START, 0, 0}, {OP_END, 0, 0},
};

// Indexed by the op code of a scheduled action; due_after waits m x delay / 10 ticks, so with a
// speed factor of 50 a delay of 33 waits 165 ticks.
const uint16_t COMPUTER_DELAYS[5] = {33, 25, 37, 10, 50};

namespace {

constexpr int PERSONALITY_ROWS = COMPUTER_ROWS;
constexpr int SECTION_ONE = 1;
constexpr int SECTION_TWO = 2;
constexpr int HIRED_KINDS = 4; // nurses, doctors, handymen, receptionists
// One row per hired kind, indexed by the personality's StaffLevels (capped at 9). The rival wants
// patient_demand / entry staff of the kind; with demand 110 at level 0 it wants 2 nurses, and at
// level 9 it wants 110. The later columns are smaller, so higher levels want more staff.
constexpr int STAFF_DEMAND[HIRED_KINDS][10] = {
    {55, 45, 36, 28, 21, 15, 10, 6, 3, 1},
    {55, 45, 36, 28, 21, 15, 10, 6, 3, 1},
    {10, 9, 8, 7, 6, 5, 4, 3, 2, 1},
    {40, 36, 32, 28, 24, 20, 16, 12, 8, 4},
};
struct ObjectNeed {
    int kind;
    int per_comfort[10];
};
// An object kind and, indexed by the personality's Comfort (capped at 9), the patients per object.
// With demand 64 at comfort 0, kind 45 is wanted 64 / 32 = 2 times.
constexpr ObjectNeed OBJECT_NEEDS[] = {
    {7, {10, 9, 8, 7, 6, 5, 4, 3, 2, 1}},
    {4, {5, 4, 4, 3, 3, 2, 2, 2, 1, 1}},
    {45, {32, 28, 24, 20, 16, 10, 7, 4, 2, 1}},
    {43, {32, 28, 24, 20, 16, 10, 7, 4, 2, 1}},
};
// Room kinds in the order rooms_check tries them; the first that is unbuilt, offered and
// affordable is built.
constexpr int FIRST_ROOM_LIST[] = {27, 16, 12, 13, 8, 15, 14, 9};
constexpr int SECOND_ROOM_LIST[] = {11, 8, 9, 10, 17, 23, 20, 21, 19, 24, 30, 18};
// The list heads a rival keeps as counts.
constexpr int LIST_RECEPTION_DESKS = 82;
constexpr int OBJECT_DRINKS_MACHINE = 7;
// The loan check repays only when the balance is above this.
constexpr int32_t LOAN_CHECK_BALANCE = 6000;
constexpr int MAX_SPEED = 100;
// The delays the half-day turn uses after an action (ticks x 10).
constexpr int RUN_DELAY = 33;
constexpr int BUY_DELAY = 10;

// The patient's journey through a rival.
constexpr int STEP_DAYS = 5;
constexpr int DAYS_PER_STEP_MONTH = 30;
// Money a drink adds to the step's bucket.
constexpr int DRINK_TAKINGS = 20;
// Up to this demand, the per-room chance of going home stays 1 in FIRST_N.
constexpr int DEMAND_FOR_FORMULA = 5;
constexpr int FIRST_N = 20;
// The floor for both the go-home and death odds, so each stays at least 1 in 5 per room.
constexpr int MIN_CHANCE = 5;
constexpr int GP_ROW = 1;
constexpr int FIRST_DIAGNOSIS_ROOM_ROW = 36;
constexpr int DEFAULT_CERTAINTY = 1000;
enum Outcome { UNDECIDED = 0, TREAT = 1, DIES = 2, GOES_HOME = 3 };
// Reputation events of the journey (those without a reputation type
// change nothing but are part of the rival's record of events).
constexpr int EVENT_WENT_HOME = 2;
constexpr int EVENT_NOT_TREATABLE = 7;
constexpr int EVENT_EXAMINED = 10;
// The staff kind of a diagnosis row's lowest qualification bit.
constexpr int KIND_OF_BIT[9] = {STAFF_RECEPTIONIST, STAFF_HANDYMAN, STAFF_NURSE,  STAFF_DOCTOR, STAFF_DOCTOR,
                                STAFF_DOCTOR,       STAFF_DOCTOR,   STAFF_DOCTOR, STAFF_DOCTOR};

// Null unless the slot has a record whose player is a computer; every public entry starts here, so
// human players and empty slots are left alone.
Rodadezi* rival(int player)
{
    Rodadezi* h = rodadezi_record(player);
    return h && h->player_type == PLAYER_TYPE_COMPUTER ? h : nullptr;
}

const ComputerRow& personality(const Rodadezi& h)
{
    // A personality out of the table's range falls back to row 0.
    return level_tables().computer[h.cp_personality < PERSONALITY_ROWS ? h.cp_personality : 0];
}

// m: Speed less a draw below Skill (a Skill below 1 taken as 1), with the
// list step's extra draw below 5, kept within 1..100.
int speed_factor(const Rodadezi& h, bool list_step)
{
    const ComputerRow& row = personality(h);
    const uint32_t skill = row.Skill < 1 ? 1 : row.Skill;
    // Example: Speed 60, Skill 20 and a draw of 7 give 53; the list step's draw of 3 makes it 56.
    int m = row.Speed - static_cast<int>(game_random() % skill);
    if (list_step)
        m += static_cast<int>(game_random() % 5);
    return std::clamp(m, 1, MAX_SPEED);
}

void due_after(Rodadezi& h, int m, int delay)
{
    // m is at most 100, so the wait is at most ten times the delay; m x 33 / 10 with m = 56 gives
    // 184 ticks.
    h.cp_next_action_tick = game_clock().tick + static_cast<uint32_t>(m * delay / 10);
}

void set_pending(Rodadezi& h, int action, int argument, int count, bool from_task)
{
    h.cp_pending_action = static_cast<uint16_t>(action);
    h.cp_argument = static_cast<uint16_t>(argument);
    h.cp_count = static_cast<uint16_t>(count);
    // from_task tells run_computer_players whether a finished action's task slot is cleared or a
    // failed list action is queued as a task.
    h.cp_from_task_list = from_task ? 1 : 0;
}

// Scheduled by the list step: due after m x the action's delay.
void schedule(Rodadezi& h, int action, int argument, int count)
{
    set_pending(h, action, argument, count, false);
    const int m = speed_factor(h, true);
    due_after(h, m, COMPUTER_DELAYS[action]);
}

// Each task slot holds three little-endian 16-bit words: code, argument, count. Code 0 marks a
// free slot.
uint16_t task_code(const Rodadezi& h, int i) { return static_cast<uint16_t>(h.cp_tasks[i][0] | h.cp_tasks[i][1] << 8); }
void set_task(Rodadezi& h, int i, int code, int argument, int count)
{
    const uint16_t v[3] = {static_cast<uint16_t>(code), static_cast<uint16_t>(argument), static_cast<uint16_t>(count)};
    for (int k = 0; k < 3; ++k) {
        h.cp_tasks[i][2 * k] = static_cast<uint8_t>(v[k]);
        h.cp_tasks[i][2 * k + 1] = static_cast<uint8_t>(v[k] >> 8);
    }
}
uint16_t task_word(const Rodadezi& h, int i, int k)
{
    return static_cast<uint16_t>(h.cp_tasks[i][2 * k] | h.cp_tasks[i][2 * k + 1] << 8);
}

// Not checked here; the monthly wage bill can push the balance below 0, which is why buyers test
// balance > 0 as well as balance >= cost.
void take_money(Rodadezi& h, int32_t amount) { h.balance -= amount; }

// A rival keeps counts of rooms, objects and staff in its list heads in place of lists.
uint16_t count_of(int player, int entry) { return list_head(player, entry); }
void add_count(int player, int entry)
{
    const uint16_t n = list_head(player, entry);
    // Saturates at UINT16_MAX, so a count never wraps to 0.
    if (n < UINT16_MAX)
        set_list_head(player, entry, static_cast<uint16_t>(n + 1));
}

// Each qualification bit in the mask needs a nonzero staff count for that bit. The surgeon bit
// also needs SURGEONS_NEEDED surgeons. An empty mask passes.
bool every_bit_staffed(uint16_t mask, int player, const Rodadezi& h)
{
    for (int bit = 0; bit < STAFF_QUALIFICATION_BITS; ++bit)
        if ((mask & (1u << bit)) && count_of(player, LIST_STAFF_COUNT + bit) == 0)
            return false;
    return !(mask & QUALIFIED_SURGEON) || h.surgeons >= SURGEONS_NEEDED;
}

// A rival's rows become treatable as its counts of rooms, staff and
// machines allow, the ward's rows once its ward is.
void update_rival_treatable(int player)
{
    Rodadezi* h = rival(player);
    if (!h)
        return;
    const LevelTables& t = level_tables();
    // Two passes: the first may make the ward row treatable after the rows that wait for it were
    // skipped, and the second then lets those rows through.
    for (int pass = 0; pass < 2; ++pass)
        for (int row = FIRST_EXPERTISE_ROW; row <= LAST_EXPERTISE_ROW && row < DISEASE_COUNT; ++row) {
            const ExpertiseRow& r = t.expertise[row];
            RodadeziDisease& d = h->diseases[row];
            // A row with no staff mask never becomes treatable; a treatable row is never cleared
            // here.
            if (d.treatable || r.staff_mask == 0)
                continue;
            if ((r.flags & EXPERTISE_WARD_FIRST) && !h->diseases[EXPERTISE_WARD].treatable)
                continue;
            // No machine is needed when the row names no object kind, a kind out of range, or the
            // drug cure; otherwise the rival must count one of that kind.
            const bool machine = r.object_kind == 0 || r.object_kind >= OBJECT_KIND_COUNT ||
                                 r.object_kind == CURED_BY_DRUG || count_of(player, r.object_kind) != 0;
            if (count_of(player, LIST_FIRST_ROOM + r.room_kind) != 0 && every_bit_staffed(r.staff_mask, player, *h) &&
                machine)
                d.treatable = 1;
        }
}

bool room_offered(const Rodadezi& h, int kind)
{
    const RoomType* type = room_type(kind);
    if (!type)
        return false;
    // Only the first ten required objects are checked. Each must be in range, available to this
    // rival and available on the level; an unknown room type is never offered.
    for (int i = 0; i < type->required_count && i < 10; ++i) {
        const int object = type->required[i];
        if (object >= OBJECT_KIND_COUNT || !h.object_kinds[object].available || !object_available_for_level(object))
            return false;
    }
    return true;
}

template <size_t N>
void rooms_check(int player, Rodadezi& h, const int (&list)[N])
{
    // A queued build task comes first: find_computer_task loads it as the pending action, and the
    // list is not scanned this turn.
    if (find_computer_task(OP_BUILD, player)) {
        due_after(h, speed_factor(h, true), COMPUTER_DELAYS[OP_BUILD]);
        return;
    }
    bool too_dear = false;
    for (const int kind : list) {
        if (count_of(player, LIST_FIRST_ROOM + kind) != 0 || !room_offered(h, kind))
            continue;
        const int32_t cost = room_type(kind)->Cost;
        // The balance must be positive and cover the cost. Example: balance 12000 against a cost
        // of 15000 marks the room too dear and moves on to the next kind.
        if (h.balance > 0 && h.balance >= cost) {
            schedule(h, OP_BUILD, kind, 0);
            return;
        }
        too_dear = true;
    }
    // Only when some offered room was unaffordable and none was bought does a loan task go in; its
    // direction is 0, so it borrows nothing.
    if (too_dear)
        add_computer_task(OP_LOAN, 0, 0, player);
}

void staff_check(int player, Rodadezi& h)
{
    if (find_computer_task(OP_HIRE, player)) {
        due_after(h, speed_factor(h, true), COMPUTER_DELAYS[OP_HIRE]);
        return;
    }
    // Capped at 9 because STAFF_DEMAND has ten columns.
    const int level = std::min<int>(personality(h).StaffLevels, 9);
    for (int kind = 0; kind < HIRED_KINDS; ++kind)
        if (h.staff_per_kind[kind] < h.patient_demand / STAFF_DEMAND[kind][level]) {
            schedule(h, OP_HIRE, kind, 0);
            return;
        }
}

void objects_check(int player, Rodadezi& h)
{
    const int comfort = std::min<int>(personality(h).Comfort, 9);
    for (const ObjectNeed& need : OBJECT_NEEDS) {
        // Example: demand 100 at comfort 0 wants 10 of kind 7; owning 3 schedules 4 now, not 7,
        // and the next objects check buys more.
        const int wanted = h.patient_demand / need.per_comfort[comfort];
        const int owned = count_of(player, LIST_FIRST_OBJECT + need.kind);
        if (owned < wanted) {
            schedule(h, OP_BUY, need.kind, std::clamp(wanted - owned, 1, 4));
            return;
        }
    }
}

// The hire rows of the current section read so far, by staff kind; the
// first whose kind is short is hired at once.
void rehire_missing(Rodadezi& h, int argument)
{
    // The section's head row; the hire rows between it and the rehire row count how many staff of
    // each kind the script has asked for.
    const int start = find_computer_section(h.cp_section);
    // step_computer_player has already moved the position past this row.
    const int read = h.cp_action_position - 1; // the rehire row itself
    int wanted[HIRED_KINDS] = {};
    for (int i = start; i < read && i < COMPUTER_ACTIONS; ++i)
        if (COMPUTER_ACTION_LIST[i].op == OP_HIRE && COMPUTER_ACTION_LIST[i].argument < HIRED_KINDS)
            ++wanted[COMPUTER_ACTION_LIST[i].argument];
    for (int i = start; i < read && i < COMPUTER_ACTIONS; ++i) {
        const ComputerAction& a = COMPUTER_ACTION_LIST[i];
        if (a.op != OP_HIRE || a.argument >= HIRED_KINDS || h.staff_per_kind[a.argument] >= wanted[a.argument])
            continue;
        set_pending(h, OP_HIRE, a.argument, a.count, false);
        // Due at once rather than after a delay; as a list action, a failed hire is queued as a
        // task.
        h.cp_next_action_tick = game_clock().tick;
        if (argument == 1)
            h.cp_action_position = static_cast<uint16_t>(read);
        return;
    }
}

void loan_check(int player, Rodadezi& h)
{
    // The queued task's direction is 0, so running it changes nothing; it is taken out here and
    // only uses up the turn's delay.
    if (find_computer_task(OP_LOAN, player)) {
        remove_computer_task(OP_LOAN, player);
        h.cp_from_task_list = 0;
        due_after(h, speed_factor(h, true), COMPUTER_DELAYS[OP_LOAN]);
        return;
    }
    if (h.loan > 0 && h.balance > LOAN_CHECK_BALANCE)
        schedule(h, OP_LOAN, static_cast<uint16_t>(-1), 0);
}

void land_check(int player, Rodadezi& h)
{
    const Rodadezi* local = rodadezi_record(local_player());
    if (!local || h.owned_cells >= local->owned_cells)
        return;
    // The rival buys just the cells it lacks to match the local player; 20 cells short at 100 per
    // tile cost 2000. It is never asked to go beyond the local player's land.
    const int32_t cost = (local->owned_cells - h.owned_cells) * level_tables().gbv.LandCostPerTile;
    if (h.balance <= 0 || h.balance < cost) {
        add_computer_task(OP_LOAN, 0, 0, player);
        return;
    }
    take_money(h, cost);
    h.owned_cells = local->owned_cells;
}

// A rival's hired staff of the kind, for the averages of its examinations.
int staff_of_kind(const Rodadezi& h, int kind) { return kind < HIRED_KINDS ? h.staff_per_kind[kind] : 0; }

// The rival's examination of the patient's current row: progress grows to
// the new value when that is larger.
void rival_diagnosis_progress(const Rodadezi& h, Thing& patient, int row)
{
    const ExpertiseRow& r = level_tables().expertise[row];
    int kind = STAFF_DOCTOR;
    for (int bit = 0; bit < 9; ++bit)
        if (r.staff_mask & (1u << bit)) {
            kind = KIND_OF_BIT[bit];
            break;
        }
    // The skill average is the sum of skills kept at hire time divided by the staff of that kind.
    const int count = staff_of_kind(h, kind);
    // No staff of the kind: the average skill is taken as 0.
    const int average = count > 0 ? h.cp_staff_skill[kind] / count : 0;
    // Example: progress 300, difficulty 200, average 50 and a draw of 100 give 300, which does not
    // raise progress; a draw of 0 gives 400. Progress only ever grows, and it is capped at 32767
    // to fit its int16 field.
    int v = patient.patient.diagnosis_progress - patient.patient.diagnosis_difficulty + average + 250 -
            random_between(0, 500);
    // Rooms from FIRST_DIAGNOSIS_ROOM_ROW on also add how well the room suits the condition.
    if (row >= FIRST_DIAGNOSIS_ROOM_ROW)
        v += room_suitability(patient.patient.disease, row);
    if (v > patient.patient.diagnosis_progress)
        patient.patient.diagnosis_progress = static_cast<int16_t>(std::min(v, 32767));
}

// The journey's date: each step five days on; a step's money and events go
// to the bucket of its month.
struct Journey {
    int player;
    int condition;
    int day;
    int month;
    ComputerBucket* bucket = nullptr;
    void step()
    {
        // Example: day 28 steps to 33, past 30, so it becomes day 3 of the next month. The bucket
        // is fetched again each step because the month may have changed.
        day += STEP_DAYS;
        if (day > DAYS_PER_STEP_MONTH) {
            day -= DAYS_PER_STEP_MONTH;
            month = (month + 1) % 12;
        }
        bucket = computer_bucket(player, month);
    }
    void earn(int32_t money)
    {
        // Money is dropped when there is no bucket for the month.
        if (bucket)
            bucket->money += money;
    }
    void event(int type, int on = -1) { apply_reputation_event(on < 0 ? condition : on, type, month, player, 0); }
};

void remember_room(Thing& patient, int row)
{
    // The row goes in the first empty slot; when every slot is full it is not recorded.
    for (uint8_t& r : patient.patient.visited_rooms)
        if (r == 0) {
            r = static_cast<uint8_t>(row);
            return;
        }
}

} // namespace

int find_computer_section(int n)
{
    for (int i = 0; i < COMPUTER_ACTIONS; ++i)
        if (COMPUTER_ACTION_LIST[i].op == OP_SECTION && COMPUTER_ACTION_LIST[i].argument == n)
            return i;
    // An unknown section gives row 0, section 1's head.
    return 0;
}

bool rival_fields_valid(const Rodadezi& h)
{
    // Checks a loaded record's positions, section, personality, pending action and task codes
    // against their ranges, so the list, the personality table and the delays are indexed in
    // range.
    if (h.cp_action_position >= COMPUTER_ACTIONS || h.cp_resume_position >= COMPUTER_ACTIONS ||
        h.cp_section > SECTION_TWO || h.cp_personality >= PERSONALITY_ROWS || h.cp_pending_action > OP_LOAN)
        return false;
    for (int i = 0; i < COMPUTER_TASKS; ++i)
        if (task_code(h, i) > OP_LOAN)
            return false;
    return true;
}

void clear_computer_buckets()
{
    if (uint8_t* area = area_data(AREA_COMPUTERBUCKETS))
        std::memset(area, 0, sizeof(ComputerBucket) * COMPUTER_BUCKET_MONTHS * MAX_PLAYERS);
}

void setup_computer_players()
{
    clear_computer_buckets();
    // Network games and the rat hunt get no rivals.
    if (is_network_game() || sim_state().rat_hunt)
        return;
    const Rodadezi* local = rodadezi_record(local_player());
    const LevelTables& t = level_tables();
    bool used[PERSONALITY_ROWS] = {};
    // Turns an empty slot into a rival with the personality row, starting at its section's head
    // (section 1 when the row names none), with land equal to the local player's.
    auto take = [&](int player, int row) {
        Rodadezi* h = rodadezi_record(player);
        h->player_type = PLAYER_TYPE_COMPUTER;
        std::snprintf(h->name, sizeof h->name, "%s", interface_hooks().computer_player_name(row));
        h->cp_personality = static_cast<uint8_t>(row);
        const int section = t.computer[row].start_section ? t.computer[row].start_section : SECTION_ONE;
        h->cp_section = static_cast<uint8_t>(section);
        h->cp_action_position = static_cast<uint16_t>(find_computer_section(section));
        h->cp_resume_position = h->cp_action_position;
        h->owned_cells = local ? local->owned_cells : 0;
        used[row] = true;
    };
    // A player type of 0 marks a free slot; -1 when every slot is taken.
    auto next_empty = [] {
        for (int p = 0; p < MAX_PLAYERS; ++p)
            if (const Rodadezi* h = rodadezi_record(p); h && h->player_type == 0)
                return p;
        return -1;
    };
    // First, every row flagged Playing takes a slot, in row order, until slots run out.
    for (int row = 0; row < PERSONALITY_ROWS; ++row) {
        if (!t.computer[row].Playing)
            continue;
        const int p = next_empty();
        if (p < 0)
            return;
        take(p, row);
    }
    for (int p = next_empty(); p >= 0; p = next_empty()) {
        int row = 0;
        // The remaining slots draw unused rows at random, seeded by the pointer position plus the
        // game random; a drawn row already in use is drawn again.
        do {
            const uint32_t drawn = static_cast<uint32_t>(interface_hooks().pointer_x_plus_y()) + game_random();
            row = static_cast<int>(drawn % PERSONALITY_ROWS);
        } while (used[row]);
        take(p, row);
    }
}

void add_computer_task(int code, int argument, int count, int player)
{
    Rodadezi* h = rival(player);
    if (!h)
        return;
    // The first free slot takes the task; when all are full it is dropped.
    for (int i = 0; i < COMPUTER_TASKS; ++i)
        if (task_code(*h, i) == 0) {
            set_task(*h, i, code, argument, count);
            return;
        }
}

bool find_computer_task(int code, int player)
{
    Rodadezi* h = rival(player);
    if (!h)
        return false;
    for (int i = 0; i < COMPUTER_TASKS; ++i)
        if (task_code(*h, i) == code) {
            // The first matching task becomes the pending action, marked as from the task list,
            // and stays in its slot until a run removes it.
            set_pending(*h, code, task_word(*h, i, 1), task_word(*h, i, 2), true);
            return true;
        }
    return false;
}

void remove_computer_task(int code, int player)
{
    Rodadezi* h = rival(player);
    if (!h)
        return;
    for (int i = 0; i < COMPUTER_TASKS; ++i)
        if (task_code(*h, i) == code) {
            set_task(*h, i, 0, 0, 0);
            return;
        }
}

void requeue_computer_task(int player)
{
    Rodadezi* h = rival(player);
    if (!h)
        return;
    // Filled from the end, so the scans from the front find older tasks first.
    for (int i = COMPUTER_TASKS - 1; i >= 0; --i)
        if (task_code(*h, i) == 0) {
            set_task(*h, i, h->cp_pending_action, h->cp_argument, h->cp_count);
            return;
        }
}

void step_computer_player(int player)
{
    Rodadezi* h = rival(player);
    if (!h)
        return;
    int position = h->cp_action_position;
    if (position >= COMPUTER_ACTIONS)
        position = COMPUTER_ACTIONS - 1;
    const ComputerAction& a = COMPUTER_ACTION_LIST[position];
    // The position moves on before the row is acted on and is held at the last row, which does
    // nothing, so a list that reaches its end stays there.
    h->cp_action_position = static_cast<uint16_t>(std::min(position + 1, COMPUTER_ACTIONS - 1));
    switch (a.op) {
    case OP_NONE:
    case OP_HIRE:
    case OP_BUILD:
    case OP_BUY:
    case OP_LOAN:
        // An OP_NONE row only waits out its delay; the next turn reads the following row.
        schedule(*h, a.op, a.argument, a.count);
        break;
    case OP_SECTION_TWO:
    case OP_TO_SECTION_TWO:
        h->cp_section = SECTION_TWO;
        h->cp_action_position = static_cast<uint16_t>(find_computer_section(SECTION_TWO));
        break;
    case OP_FIRST_ROOMS:
        rooms_check(player, *h, FIRST_ROOM_LIST);
        break;
    case OP_REHIRE:
        rehire_missing(*h, a.argument);
        break;
    case OP_OPEN:
        h->open = 1;
        // The hospital opens and the advisor event is posted once, when the script reaches this
        // row.
        interface_hooks().post_advisor_event(ADVISOR_HOSPITAL_OPENS, player);
        break;
    case OP_STAFF_CHECK:
        staff_check(player, *h);
        break;
    case OP_OBJECTS_CHECK:
        objects_check(player, *h);
        break;
    case OP_ROOMS_CHECK:
        rooms_check(player, *h, SECOND_ROOM_LIST);
        break;
    case OP_LOAN_CHECK:
        loan_check(player, *h);
        break;
    case OP_SECTION_START:
        // Back to the current section's head, so section 2's checks loop.
        h->cp_action_position = static_cast<uint16_t>(find_computer_section(h->cp_section));
        break;
    case OP_LAND_CHECK:
        land_check(player, *h);
        break;
    default: // sections' heads and the end of the list
        break;
    }
}

void run_computer_players()
{
    if (is_network_game() || interface_hooks().rivals_suspended())
        return;
    const uint32_t now = game_clock().tick;
    for (int p = 0; p < MAX_PLAYERS; ++p) {
        Rodadezi* h = rival(p);
        if (!h || now < h->cp_next_action_tick)
            continue;
        const int action = h->cp_pending_action;
        // With nothing pending, the next list row is read; it may schedule an action for a later
        // turn.
        if (action == OP_NONE) {
            step_computer_player(p);
            continue;
        }
        // Drawn without the list step's extra, so a run's follow-up delay is a little shorter on
        // average.
        const int m = speed_factor(*h, false);
        const bool from_task = h->cp_from_task_list != 0;
        switch (action) {
        case OP_HIRE:
        case OP_BUILD: {
            const bool done = action == OP_HIRE ? computer_hire_staff(h->cp_argument, h->cp_count, p)
                                                : computer_build_room(h->cp_argument, p);
            // A task stays in the list until it is done; an action of the
            // list that could not be done becomes a task.
            if (done && from_task)
                remove_computer_task(action, p);
            else if (!done && !from_task)
                requeue_computer_task(p);
            set_pending(*h, OP_NONE, 0, 0, false);
            due_after(*h, m, RUN_DELAY);
            break;
        }
        case OP_BUY:
            computer_buy_object(h->cp_argument, false, p);
            // The count drops whether or not the purchase succeeded. A count of 4 buys four times,
            // BUY_DELAY apart, and a count of 0 buys once.
            h->cp_count = static_cast<uint16_t>(h->cp_count > 0 ? h->cp_count - 1 : 0);
            if (h->cp_count == 0)
                set_pending(*h, OP_NONE, 0, 0, false);
            due_after(*h, m, BUY_DELAY);
            break;
        case OP_LOAN:
            computer_manage_loan(static_cast<int16_t>(h->cp_argument), p);
            set_pending(*h, OP_NONE, 0, 0, false);
            due_after(*h, m, RUN_DELAY);
            break;
        default: // a damaged pending action: back to the list
            set_pending(*h, OP_NONE, 0, 0, false);
            break;
        }
    }
}

bool computer_hire_staff(int kind, uint16_t qualifications, int player)
{
    Rodadezi* h = rival(player);
    if (!h || kind < 0 || kind >= HIRED_KINDS)
        return false;
    // The applicant the hire window is showing is passed over.
    const uint16_t looked_at = interface_hooks().hire_window_applicant();
    for (int i = 1; i < MAX_THINGS; ++i) {
        Thing* t = thing_record(i);
        // The applicant must be on the hire list, of the kind, and have every qualification bit in
        // the mask.
        if (!t || t->kind != THING_STAFF || t->owner != HIRE_LIST_OWNER || t->state != STAFF_STATE_ON_HIRE_LIST ||
            t->sub_kind != kind || (t->staff.qualifications & qualifications) != qualifications || i == looked_at)
            continue;
        // Fee is 1.2 x wage in integer math: wage 75 costs 90. The first matching applicant the
        // rival cannot afford ends the search with false.
        const int32_t fee = t->staff.wage * 12 / 10;
        if (h->balance <= 0 || h->balance < fee)
            return false;
        take_money(*h, fee);
        // The owner is set to the rival for the counting calls, then restored before the hire list
        // entry is freed; the rival keeps only counts, its wage bill and the skill sum.
        t->owner = static_cast<uint8_t>(player);
        count_staff_kind(static_cast<uint16_t>(i), player);
        h->cp_wage_bill += t->staff.wage;
        h->cp_staff_skill[kind] = static_cast<uint16_t>(h->cp_staff_skill[kind] + t->staff.skill);
        count_staff_kinds(t->staff.qualifications, player);
        update_rival_treatable(player);
        t->owner = HIRE_LIST_OWNER;
        free_hire_list_entry(static_cast<uint16_t>(i));
        return true;
    }
    return false;
}

bool computer_build_room(int kind, int player)
{
    Rodadezi* h = rival(player);
    const RoomType* type = room_type(kind);
    if (!h || !type || kind < 0 || LIST_FIRST_ROOM + kind >= LIST_HEADS)
        return false;
    // The room's cost is paid first. Each required object is then bought at its price, and those
    // the rival cannot afford are skipped without undoing the room.
    if (h->balance <= 0 || h->balance < type->Cost)
        return false;
    take_money(*h, type->Cost);
    ++h->cp_rooms_built;
    for (int i = 0; i < type->required_count && i < 10; ++i)
        computer_buy_object(type->required[i], false, player);
    add_count(player, LIST_FIRST_ROOM + kind);
    update_rival_treatable(player);
    return true;
}

bool computer_buy_object(int kind, bool free, int player)
{
    Rodadezi* h = rival(player);
    const ObjectType* type = object_type(kind);
    if (!h || !type || kind < 0 || kind >= OBJECT_KIND_COUNT)
        return false;
    if (!free) {
        const int32_t price = h->object_kinds[kind].price;
        if (h->balance <= 0 || h->balance < price)
            return false;
        take_money(*h, price);
    }
    count_object_purchase(kind, player);
    // Reception objects are also counted as reception desks.
    if (type->stat_class == CLASS_RECEPTION)
        add_count(player, LIST_RECEPTION_DESKS);
    add_count(player, LIST_FIRST_OBJECT + kind);
    update_rival_treatable(player);
    return true;
}

// Rivals never borrow: the loan tasks carry direction 0, and the loan
// check repays only a loan that exists.
void computer_manage_loan(int direction, int player)
{
    Rodadezi* h = rival(player);
    if (!h || direction == 0)
        return;
    if (direction > 0) {
        // A positive direction borrows one COMPUTER_LOAN_STEP; a negative one repays at most that,
        // and never more than the loan.
        h->loan += COMPUTER_LOAN_STEP;
        h->balance += COMPUTER_LOAN_STEP;
    } else if (h->loan > 0) {
        const int32_t loan = h->loan;
        const int32_t repaid = std::min(loan, COMPUTER_LOAN_STEP);
        h->loan -= repaid;
        h->balance -= repaid;
    }
}

void computer_handle_patient(uint16_t patient, int player)
{
    Rodadezi* h = rival(player);
    Thing* t = thing_record(patient);
    const ControlBlock* c = control_block();
    if (!h || !t || t->kind != THING_PATIENT || !c || t->patient.disease >= DISEASE_COUNT)
        return;
    const LevelTables& lt = level_tables();
    const int condition = t->patient.disease;
    // Demand rises with each patient and falls when the buckets book the patients.
    ++h->patient_demand;
    const int demand = h->patient_demand;
    // Example: 2 drinks machines give drinks while demand is below 20.
    const bool drinks = count_of(player, OBJECT_DRINKS_MACHINE) * 10 > demand;
    int n = FIRST_N;
    // n is the one-in-n chance of going home at each room. Example: demand 100, 4 rooms built, 9
    // staff and 1 bench give 100 - 2 - 1 - 5 = 92.
    if (demand > DEMAND_FOR_FORMULA)
        n = 100 - demand / ((h->cp_rooms_built + 1) * 10) - demand / ((h->staff_employed + 1) * 10) -
            demand / ((count_of(player, OBJECT_BENCH) + 1) * 10);
    n = std::clamp(n, 0, 100);
    if (n == 0)
        n = 1; // every draw below 1 sends the patient home
    // Health is the one-in-health chance of dying at each room; 0 or less is taken as 1.
    int health = t->patient.health > 0 ? t->patient.health : 1;
    const int certainty = h->policy_certainty > 0 ? h->policy_certainty : DEFAULT_CERTAINTY;
    // The journey starts at today's date and steps forward from it, so later steps book into later
    // months' buckets.
    Journey j{player, condition, c->day, c->month % 12};

    int outcome = UNDECIDED;
    j.step();
    // Without a treatable GP row the patient goes home before any examination.
    if (!h->diseases[GP_ROW].treatable) {
        j.event(EVENT_NOT_TREATABLE);
        outcome = GOES_HOME;
    } else {
        j.earn(h->diseases[GP_ROW].charge);
        t->patient.known_disease = GP_ROW;
        t->patient.step = GP_ROW;
        rival_diagnosis_progress(*h, *t, GP_ROW);
        j.event(EVENT_EXAMINED);
    }
    // Each examination may make the condition known; then it is treated.
    auto known = [&] {
        // Known once progress passes the rival's certainty; the first call that finds this records
        // the diagnosis.
        if (t->patient.diagnosis_progress <= certainty)
            return false;
        h->diseases[condition].known = 1;
        j.event(REPUTATION_COMPUTER_DIAGNOSIS);
        ++h->diagnoses;
        return true;
    };
    if (outcome == UNDECIDED && known())
        outcome = TREAT;
    // At each room the odds worsen: n and health each drop by 1 down to MIN_CHANCE, so going home
    // and dying grow likelier the longer the search runs.
    for (int rooms = 0; outcome == UNDECIDED; ++rooms) {
        j.step();
        // One time in five with drinks, a drink costs a step and adds its takings.
        if (drinks && game_random() % 5 == 0) {
            j.step();
            j.earn(DRINK_TAKINGS);
        }
        if (game_random() % static_cast<uint32_t>(n) == 0) {
            outcome = GOES_HOME;
            break;
        }
        n = std::max(n - 1, MIN_CHANCE);
        if (game_random() % static_cast<uint32_t>(health) == 0) {
            outcome = DIES;
            break;
        }
        health = std::max(health - 1, MIN_CHANCE);
        // Once the visited-room slots are used up, no room is chosen, and the patient is guessed
        // at.
        const int row = rooms < static_cast<int>(sizeof t->patient.visited_rooms) ? choose_diagnosis_room(patient) : 0;
        if (row <= 0 || row >= EXPERTISE_ROWS) {
            j.event(EVENT_NOT_TREATABLE);
            // Example: progress 600 against certainty 1000 gives p = 60. With GuessAt 70 the
            // patient goes home; with GuessAt 50 a draw of 75 dies and a draw of 40 is treated.
            const int p = std::clamp(t->patient.diagnosis_progress * 100 / certainty, 0, 99);
            if (personality(*h).GuessAt > p)
                outcome = GOES_HOME;
            else
                outcome = static_cast<int>(game_random() % 100) > p ? DIES : TREAT;
            break;
        }
        j.step();
        j.earn(h->diseases[row].charge);
        remember_room(*t, row);
        t->patient.step = static_cast<uint8_t>(row);
        rival_diagnosis_progress(*h, *t, row);
        j.event(EVENT_EXAMINED);
        // After the exam the patient may still go home before the condition is checked.
        if (game_random() % static_cast<uint32_t>(n) == 0)
            outcome = GOES_HOME;
        else if (known())
            outcome = TREAT;
    }
    // Every journey ends with one more examined event, whatever its outcome.
    j.event(EVENT_EXAMINED);
    auto cure = [&] {
        if (j.bucket)
            ++j.bucket->cures;
        j.event(REPUTATION_CURE);
    };
    auto death = [&] {
        if (j.bucket)
            ++j.bucket->deaths;
        j.event(REPUTATION_DEATH);
    };
    if (outcome == TREAT) {
        const RodadeziDisease& d = h->diseases[condition];
        // A known but untreatable condition goes home. A condition not cured by a drug is always
        // cured. A drug cure succeeds when a draw of 0..99 falls below the cure percentage: 80
        // cures draws 0 to 79.
        if (!d.treatable)
            j.event(EVENT_WENT_HOME);
        else if (lt.expertise[condition].research_type != RESEARCH_TYPE_DRUG)
            cure();
        else if (random_between(0, 99) < d.cure_percentage)
            cure();
        else
            death();
    } else if (outcome == DIES) {
        death();
    } else {
        j.event(EVENT_WENT_HOME);
    }
    j.event(REPUTATION_PATIENT_COUNTED);
    if (j.bucket)
        ++j.bucket->patients;
}

void book_computer_bucket(int player)
{
    Rodadezi* h = rival(player);
    // Only the bucket of the current month index is booked, then cleared, so each bucket's takings
    // are added once.
    ComputerBucket* b = computer_bucket(player, sim_state().month_index % COMPUTER_BUCKET_MONTHS);
    if (!h || !b)
        return;
    h->balance += b->money;
    h->cures = static_cast<uint16_t>(h->cures + b->cures);
    h->deaths = static_cast<uint16_t>(h->deaths + b->deaths);
    h->reputation_sum += b->reputation_sum;
    h->reputation_count += b->reputation_count;
    recompute_reputation(0, player);
    // Booked patients leave the demand, which never falls below 0.
    h->patient_demand = std::max(h->patient_demand - b->patients, 0);
    for (int c = 0; c < DISEASE_COUNT; ++c) {
        // Only the conditions the bucket touched are recomputed.
        if (b->disease_sum[c] == 0 && b->disease_count[c] == 0)
            continue;
        h->diseases[c].reputation_sum += b->disease_sum[c];
        h->diseases[c].reputation_count += b->disease_count[c];
        recompute_reputation(c, player);
    }
    *b = ComputerBucket{};
}

void computer_daily_update()
{
    const ControlBlock* c = control_block();
    // Every fifth day, matching the journey's five-day steps.
    if (!c || c->day % STEP_DAYS != 0 || is_network_game())
        return;
    for (int p = 0; p < MAX_PLAYERS; ++p)
        book_computer_bucket(p);
}

void computer_monthly_update()
{
    if (is_network_game())
        return;
    for (int p = 0; p < MAX_PLAYERS; ++p)
        if (Rodadezi* h = rival(p)) {
            // The month's bucket is booked before the wage bill, which may leave the balance below
            // 0.
            book_computer_bucket(p);
            take_money(*h, h->cp_wage_bill);
        }
}

void computer_yearly_update()
{
    if (is_network_game())
        return;
    for (int p = 0; p < MAX_PLAYERS; ++p)
        if (rival(p)) {
            // Once a year each rival's value is recomputed, and then it grows.
            compute_rodadezi_value(p);
            yearly_growth(p);
        }
}
