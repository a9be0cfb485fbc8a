// The staff model: the hire list, applicants, wages and promotions, and
// the counters of the hire list and of each hospital's staff.
#include "game/sim/staff.h"

#include <algorithm>

#include "game/core/players.h"
#include "game/core/random.h"
#include "game/core/rodadezi.h"
#include "game/core/ticks.h"
#include "game/sim/census.h"
#include "game/sim/level_tables.h"
#include "game/sim/rat_level.h"
#include "game/sim/saved_words.h"
#include "game/sim/sim_state.h"
#include "game/world/handyman.h"
#include "game/world/interface_hooks.h"
#include "game/world/map.h"
#include "game/world/rooms.h"
#include "game/world/scripts.h"
#include "game/world/things.h"

namespace {

// The widest skill band: nurses, handymen and receptionists draw from all of it, junior doctors
// from its bottom up to DoctorThreshold, and consultants from ConsultantThreshold to its top.
constexpr int SKILL_LOWEST = 30;
constexpr int SKILL_HIGHEST = 1000;
constexpr int LEAVE_LIST_TICKS = 2500; // an applicant stays 2500 to 4999 ticks
constexpr int DOCTOR_VARIANTS = 2;     // the doctors' two models
constexpr int FIRST_WAGE_BIT = 3;      // SalaryAdd rows: junior (3) to researcher (8)
constexpr int LAST_WAGE_BIT = 8;
// A tertiary_mod(100) draw of 0 to 52 gives a doctor sex 1, and 53 to 99 gives sex 0.
constexpr int FEMALE_DOCTORS_IN_100 = 53;
constexpr uint8_t ROOM_TRAINING = 22;
constexpr int NAME_INITIALS = 26;
constexpr int FIRST_NAMES = 33;
constexpr int SURNAMES = 26;
constexpr int FACE_BANK_PARTS = 3;

// A tertiary draw reduced modulo n, giving 0 to n-1; n must be above 0, so callers test each rate
// against 0 first. A rate of 1 always gives 0, so its qualification is always taken.
int tertiary_mod(int n) { return static_cast<int>(tertiary_random() % static_cast<unsigned>(n)); }

// The skill band of each kind's applicants.
struct SkillRange {
    int low;
    int high;
};

// A doctor's extra qualifications, each drawn only while its rate is not
// 0, and the skill band they give.
SkillRange draw_doctor_qualifications(Thing& t)
{
    // One draw is taken per rate that is not 0, in a fixed order: psychiatrist, surgeon,
    // researcher, consultant. The junior draw comes only when the consultant draw missed, so no
    // doctor is both.
    const HireListState& list = hire_list();
    const GlobalValues& gbv = level_tables().gbv;
    uint16_t q = QUALIFIED_DOCTOR;
    if (list.ShrkRate != 0 && tertiary_mod(list.ShrkRate) == 0)
        q |= QUALIFIED_PSYCHIATRIST;
    if (list.SurgRate != 0 && tertiary_mod(list.SurgRate) == 0)
        q |= QUALIFIED_SURGEON;
    if (list.RschRate != 0 && tertiary_mod(list.RschRate) == 0)
        q |= QUALIFIED_RESEARCHER;
    // With neither consultant nor junior, the band is DoctorThreshold to ConsultantThreshold.
    // Example: ConsRate 4 hits when its draw of 0 to 3 is 0, one doctor in four, and that doctor
    // draws from ConsultantThreshold up to 1000.
    SkillRange range{gbv.DoctorThreshold, gbv.ConsultantThreshold};
    if (list.ConsRate != 0 && tertiary_mod(list.ConsRate) == 0) {
        q |= QUALIFIED_CONSULTANT;
        range = {gbv.ConsultantThreshold, SKILL_HIGHEST};
    } else if (list.JrRate != 0 && tertiary_mod(list.JrRate) == 0) {
        q |= QUALIFIED_JUNIOR;
        range = {SKILL_LOWEST, gbv.DoctorThreshold};
    }
    t.staff.qualifications = q;
    return range;
}

// Qualifications, sex, handyman priorities and the face pictures of the
// kind; the skill band.
SkillRange draw_kind(Thing& t, int kind)
{
    uint8_t* face = t.staff.face_parts;
    switch (kind) {
    case STAFF_NURSE:
        t.staff.qualifications = QUALIFIED_NURSE;
        t.staff.sex = 1;
        face[0] = 12;
        face[1] = static_cast<uint8_t>(10 + tertiary_mod(5));
        face[2] = static_cast<uint8_t>(10 + tertiary_mod(5));
        return {SKILL_LOWEST, SKILL_HIGHEST};
    case STAFF_DOCTOR: {
        const SkillRange range = draw_doctor_qualifications(t);
        t.staff.sex = tertiary_mod(100) >= FEMALE_DOCTORS_IN_100 ? 0 : 1;
        // This reads the model variant, so draw_appearance must run first: variant 2 gives face
        // parts 5 to 9, and any other variant gives 0 to 4.
        const int offset = t.layers[5] == 2 ? 5 : 0;
        for (int i = 0; i < FACE_BANK_PARTS; ++i)
            face[i] = static_cast<uint8_t>(tertiary_mod(5) + offset);
        return range;
    }
    case STAFF_HANDYMAN:
        t.staff.qualifications = QUALIFIED_HANDYMAN;
        t.staff.sex = 0;
        t.staff.handyman_priority[0] = 33;
        t.staff.handyman_priority[1] = 33;
        t.staff.handyman_priority[2] = 34;
        for (int i = 0; i < FACE_BANK_PARTS; ++i)
            face[i] = static_cast<uint8_t>(15 + tertiary_mod(3));
        return {SKILL_LOWEST, SKILL_HIGHEST};
    default: { // receptionist
        t.staff.qualifications = QUALIFIED_RECEPTIONIST;
        t.staff.sex = 1;
        // The draw gives 10 to 13, and 12, the nurses' fixed first part, becomes 14, so a
        // receptionist's first part is 10, 11, 13 or 14.
        int first = 10 + static_cast<int>(tertiary_random() & 3);
        if (first == 12)
            first = 14;
        face[0] = static_cast<uint8_t>(first);
        face[1] = static_cast<uint8_t>(10 + tertiary_mod(5));
        face[2] = static_cast<uint8_t>(10 + tertiary_mod(5));
        return {SKILL_LOWEST, SKILL_HIGHEST};
    }
    }
}

// The model variant (look byte 5) and the four appearance parts.
void draw_appearance(Thing& t, int kind)
{
    // Doctors get variant 1 or 2, handymen 0, and every other kind 1; each of the four parts takes
    // the two low bits of a draw, 0 to 3.
    uint8_t variant = 1;
    if (kind == STAFF_DOCTOR)
        variant = static_cast<uint8_t>(1 + tertiary_mod(DOCTOR_VARIANTS));
    else if (kind == STAFF_HANDYMAN)
        variant = 0;
    t.layers[5] = variant;
    for (int i = 0; i < 4; ++i)
        t.layers[i] = static_cast<uint8_t>(tertiary_random() & 3);
}

int32_t asked_wage(const Thing& t)
{
    const LevelTables& level = level_tables();
    const int kind = std::min<int>(t.sub_kind, STAFF_KIND_ROWS - 1);
    int32_t wage = level.staff[kind].MinSalary;
    // A divisor of 0 (the key accepts it) leaves the skill out.
    if (level.gbv.SalaryAbilityDivisor != 0)
        wage += t.staff.skill / level.gbv.SalaryAbilityDivisor;
    // Each set qualification bit 3 to 8 adds its own SalaryAdd. Example: MinSalary 50, skill 405,
    // divisor 10 and one such bit with SalaryAdd 20 ask 50 + 40 + 20 = 110.
    for (int bit = FIRST_WAGE_BIT; bit <= LAST_WAGE_BIT; ++bit)
        if (t.staff.qualifications & (1u << bit))
            wage += level.gbv.SalaryAdd[bit];
    return wage;
}

// The ticks since he was put down, as the stored 16 bits give them.
int ticks_worked(const Thing& t)
{
    // The subtraction wraps in 16 bits, so it stays right across a wrap of the low half: a clock
    // low half of 100 and an arrival of 65500 give 136 ticks.
    return static_cast<uint16_t>(static_cast<uint16_t>(game_clock().tick) - t.staff.arrival_tick);
}

void promote(uint16_t staff, Thing& t)
{
    const GlobalValues& gbv = level_tables().gbv;
    const uint16_t q = t.staff.qualifications;
    const int worked = ticks_worked(t);
    const bool local = is_local_player(t.owner);
    // A junior past DoctorThreshold can only lose the junior bit, after PromoDoc months, and then
    // returns, so he cannot also become a consultant in the same call.
    if ((q & QUALIFIED_JUNIOR) && t.staff.skill > gbv.DoctorThreshold) {
        if (worked >= gbv.PromoDoc * TICKS_PER_MONTH) {
            t.staff.qualifications = static_cast<uint16_t>(q & ~QUALIFIED_JUNIOR);
            if (local)
                interface_hooks().post_advisor_event(ADVISOR_PROMOTED_DOCTOR, 1);
        }
        return;
    }
    // Any other doctor not yet a consultant becomes one once his skill is above
    // ConsultantThreshold and he has worked PromoCon months.
    if ((q & QUALIFIED_CONSULTANT) || t.staff.skill <= gbv.ConsultantThreshold ||
        worked < gbv.PromoCon * TICKS_PER_MONTH)
        return;
    t.staff.qualifications = static_cast<uint16_t>(q | QUALIFIED_CONSULTANT);
    if (local)
        interface_hooks().post_advisor_event(ADVISOR_PROMOTED_CONSULTANT, 1);
    // A new consultant has nothing more to learn in a training room.
    const Room* r = room_record(static_cast<int>(t.room));
    // Room 0 is no room. A consultant in a training room is walked out by the staff script, with
    // the idle state waiting when it ends; the script runs only if the entry was queued.
    if (t.room != 0 && r && r->kind == ROOM_TRAINING) {
        t.state = 0; // the script drives him
        t.return_state = STAFF_STATE_IDLE;
        if (queue_script_entry(staff, ENTRY_OUT_OF_ROOM, room_way_out(*r)))
            run_staff_script(staff);
    }
}

void take_off_list(int kind)
{
    HireListState& list = hire_list();
    // Each counter stops at 0, and a kind outside the list changes only the total.
    if (list.applicants > 0)
        --list.applicants;
    if (kind >= 0 && kind < HIRE_LIST_KINDS && list.applicants_of_kind[kind] > 0)
        --list.applicants_of_kind[kind];
}

void put_on_list(int kind)
{
    HireListState& list = hire_list();
    // Counts with no upper limit; a kind outside the list is added to the total alone.
    ++list.applicants;
    if (kind >= 0 && kind < HIRE_LIST_KINDS)
        ++list.applicants_of_kind[kind];
}

// The player's counter of the staff member's kind (kind 4 with the
// doctors) moves by delta, not below 0; the packed field is written in
// place.
void move_kind_count(Rodadezi& h, int kind, int delta)
{
    if (kind == STAFF_FIFTH)
        kind = STAFF_DOCTOR;
    if (kind < 0 || kind >= HIRE_LIST_KINDS)
        return;
    const int count = h.staff_per_kind[kind] + delta;
    h.staff_per_kind[kind] = static_cast<uint16_t>(count < 0 ? 0 : count);
}

} // namespace

void hire_list_reset() { hire_list() = HireListState{}; }

void fill_hire_list()
{
    HireListState& list = hire_list();
    const int month = sim_state().month_index;
    // The loop stops at the first row of a later month, so it relies on rows sorted by month. Only
    // a row of exactly this month applies; without one, the targets and rates stay as they were.
    for (const StaffLevelRow& row : level_tables().staff_levels) {
        if (row.Month > month)
            break;
        if (row.Month != month)
            continue;
        // Reseeding the tertiary stream from the row makes the applicants drawn from here on
        // follow from its seed.
        interaction_words().tertiary_seed = row.Seed;
        list.targets[STAFF_NURSE] = row.Nurses;
        list.targets[STAFF_DOCTOR] = row.Doctors;
        list.targets[STAFF_HANDYMAN] = row.Handymen;
        list.targets[STAFF_RECEPTIONIST] = row.Receptionists;
        list.ShrkRate = row.ShrkRate;
        list.SurgRate = row.SurgRate;
        list.RschRate = row.RschRate;
        list.ConsRate = row.ConsRate;
        list.JrRate = row.JrRate;
        break;
    }
    // A kind stops filling when no record is free.
    for (int kind = 0; kind < HIRE_LIST_KINDS; ++kind)
        while (list.applicants_of_kind[kind] < list.targets[kind])
            if (create_staff(kind, 0) == 0)
                break;
}

uint16_t create_staff(int kind, uint16_t extra_qualifications)
{
    // Returns 0 for a kind outside the hire list or when no staff record is free; otherwise it
    // returns the new applicant's index.
    if (kind < 0 || kind >= HIRE_LIST_KINDS)
        return 0;
    const uint16_t index = allocate_thing(RESERVE_STAFF);
    Thing* t = thing_record(index);
    if (!t)
        return 0;
    const uint32_t tick = game_clock().tick;
    t->kind = THING_STAFF;
    t->sub_kind = static_cast<uint8_t>(kind);
    t->facing = 0;
    t->owner = HIRE_LIST_OWNER;
    // The draws come in a fixed order, so one seed gives one applicant: appearance, leave tick,
    // rest factor, kind, skill, names, then face bank.
    draw_appearance(*t, kind);
    t->staff.leave_hire_list_tick = static_cast<int32_t>(tick + LEAVE_LIST_TICKS + tertiary_mod(LEAVE_LIST_TICKS));
    t->staff.rest_factor = static_cast<uint8_t>(random_between_tertiary(1, 10));
    t->happiness = 100;
    t->warmth = 50;
    t->state = STAFF_STATE_ON_HIRE_LIST;
    t->staff.arrival_tick = static_cast<uint16_t>(tick);
    put_on_list(kind);

    const SkillRange range = draw_kind(*t, kind);
    // The extra bits are added after draw_kind has set the kind's own bits and before the wage, so
    // they count in what he asks.
    t->staff.qualifications = static_cast<uint16_t>(t->staff.qualifications | extra_qualifications);
    t->staff.skill = static_cast<uint16_t>(random_between_tertiary(range.low, range.high));
    // An applicant asks what he is paid: no promotion, no mood from the wage.
    t->staff.wage_asked = asked_wage(*t);
    t->staff.wage = t->staff.wage_asked;

    t->staff.name_parts[0] = static_cast<uint8_t>(tertiary_mod(NAME_INITIALS));
    t->staff.name_parts[1] = static_cast<uint8_t>(tertiary_mod(FIRST_NAMES));
    t->staff.name_parts[2] = static_cast<uint8_t>(tertiary_mod(SURNAMES));
    // The face bank's part counts come from a data file: a count of 0 gives
    // part 0 (the draw is taken all the same, so every machine draws alike).
    for (int i = 0; i < FACE_BANK_PARTS; ++i) {
        const uint16_t draw = tertiary_random();
        const int count = interface_hooks().face_part_count(i);
        t->staff.face_parts[FACE_BANK_PARTS + i] = static_cast<uint8_t>(count > 0 ? draw % count : 0);
    }
    return index;
}

void create_level_staff(int row)
{
    const SpecialLevelRow* special = special_level_row(row);
    if (!special)
        return;
    // The row's seed sets both the main and the second stream even when the row places nobody.
    random_state().main_seed = special->seed;
    random_state().second_seed = special->seed;
    if (special->staff_count == 0)
        return;
    const int player = local_player();
    // A divisor of 0 counts as 1, and then every owned cell passes the draw.
    const unsigned divisor = special->staff_divisor != 0 ? special->staff_divisor : 1;
    // The first cell owned by the local player alone whose secondary draw modulo the divisor is 0
    // takes all three doctors, and the function then returns. The draw is taken only for cells
    // that pass the owner test.
    for (int cell = 0; cell < MAP_SIZE * MAP_SIZE; ++cell) {
        const MapCell* c = map_cell(cell);
        if (!c || c->owner_bits != (1u << player) || secondary_random() % divisor != 0)
            continue;
        // Consultants with one extra qualification each: only the
        // consultants' draw is taken among the rates.
        HireListState& list = hire_list();
        const HireListState kept = list;
        // A rate of 1 always hits, so the junior draw is never reached.
        list.ShrkRate = list.SurgRate = list.RschRate = list.JrRate = 0;
        list.ConsRate = 1;
        for (uint16_t extra : {QUALIFIED_PSYCHIATRIST, QUALIFIED_SURGEON, QUALIFIED_RESEARCHER}) {
            const uint16_t doctor = create_staff(STAFF_DOCTOR, extra);
            if (doctor != 0 && thing_record(doctor)) {
                thing_record(doctor)->state = STAFF_STATE_CARRIED;
                drop_person(static_cast<uint16_t>(cell), doctor, 0, player);
            }
        }
        // Only the rates are put back; the applicant counters that create_staff raised stay as
        // they are.
        list.ShrkRate = kept.ShrkRate;
        list.SurgRate = kept.SurgRate;
        list.RschRate = kept.RschRate;
        list.ConsRate = kept.ConsRate;
        list.JrRate = kept.JrRate;
        return;
    }
}

void compute_staff_wage(uint16_t staff)
{
    Thing* t = thing_record(staff);
    if (!t || t->kind != THING_STAFF)
        return;
    const GlobalValues& gbv = level_tables().gbv;
    // The asked wage is taken before promote, so a promotion made here shows in it only at the
    // next call.
    t->staff.wage_asked = asked_wage(*t);
    if (t->sub_kind == STAFF_DOCTOR)
        promote(staff, *t);
    // The level's SalaryTooLow is added as it is: the usual negative value
    // lowers happiness.
    const int change = t->staff.wage < t->staff.wage_asked ? gbv.SalaryTooLow : gbv.SalaryTooHigh;
    // A wage at or above the asked one takes SalaryTooHigh. Happiness is kept within 0 to 100, so
    // happiness 5 with SalaryTooLow at -10 gives 0.
    t->happiness = static_cast<int16_t>(std::clamp(t->happiness + change, 0, 100));
}

void count_staff_kind(uint16_t staff, int player)
{
    const Thing* t = thing_record(staff);
    Rodadezi* h = rodadezi_record(player);
    if (!t || !h)
        return;
    ++h->staff_employed;
    move_kind_count(*h, t->sub_kind, 1);
    if (t->staff.qualifications & QUALIFIED_SURGEON)
        ++h->surgeons;
}

void uncount_staff_kind(uint16_t staff, int player)
{
    const Thing* t = thing_record(staff);
    Rodadezi* h = rodadezi_record(player);
    if (!t || !h)
        return;
    // Works from the qualifications as they are now; promote changes only the junior and
    // consultant bits, so the surgeon count comes back down as it went up.
    if (h->staff_employed > 0)
        --h->staff_employed;
    move_kind_count(*h, t->sub_kind, -1);
    if ((t->staff.qualifications & QUALIFIED_SURGEON) && h->surgeons > 0)
        --h->surgeons;
}

void count_hire_list_arrival(uint16_t applicant)
{
    // Counts a record already made, by its sub_kind, without checking its kind or state.
    if (const Thing* t = thing_record(applicant))
        put_on_list(t->sub_kind);
}

void free_hire_list_entry(uint16_t applicant)
{
    const Thing* t = thing_record(applicant);
    if (!t || t->kind != THING_STAFF)
        return;
    // The counters go down before the record is deleted, while its sub_kind can still be read.
    take_off_list(t->sub_kind);
    delete_thing(applicant);
}

void hire_applicant(uint16_t thing)
{
    Thing* t = thing_record(thing);
    // Only an applicant still on the list is taken. His happiness joins the census total, a 16-bit
    // sum that wraps.
    if (!t || t->kind != THING_STAFF || t->owner != HIRE_LIST_OWNER || t->state != STAFF_STATE_ON_HIRE_LIST)
        return;
    t->state = STAFF_STATE_CARRIED;
    census_stats().staff_happiness = static_cast<uint16_t>(census_stats().staff_happiness + t->happiness);
}

void return_to_hire_list(uint16_t thing)
{
    Thing* t = thing_record(thing);
    // Undoes only the state that hire_applicant set; the happiness it added to the census stays.
    if (t && t->kind == THING_STAFF && t->owner == HIRE_LIST_OWNER && t->state == STAFF_STATE_CARRIED)
        t->state = STAFF_STATE_ON_HIRE_LIST;
}

// The hire-list counters and the applicants' take-off as drop_person needs
// them.
void leave_hire_list(uint16_t thing)
{
    // Unlike free_hire_list_entry, this checks neither kind nor state and keeps the record.
    if (const Thing* t = thing_record(thing))
        take_off_list(t->sub_kind);
}

