/*
 * Gathers the census on ticks whose tick_div32 is not 0. census_reset clears the shared
 * CensusStats and each hospital's emergency and contagion counts, and census_start records the
 * lose-progress average. census_patient, census_staff and census_object each take one thing's
 * index and add it in: patients of any owner feed their own hospital's emergency and contagion
 * counts, but only the local player's things enter CensusStats. census_finish turns the sums into
 * the local hospital's happiness averages. compute_staff_statistics, which end_of_month calls
 * after advancing the month and which has no tick gate, writes the sums into that month's slot of
 * the yearly arrays.
 */
#include "game/sim/census.h"

#include <algorithm>

#include "game/core/players.h"
#include "game/core/rodadezi.h"
#include "game/core/ticks.h"
#include "game/sim/awards.h"
#include "game/sim/level_tables.h"
#include "game/sim/outcome.h"
#include "game/world/interface_hooks.h"
#include "game/world/map.h"
#include "game/world/object_types.h"
#include "game/world/rooms.h"
#include "game/world/staff_calls.h"
#include "game/world/staff_wander.h"
#include "game/world/thing_loop.h"
#include "game/world/things.h"

CensusStats& census_stats()
{
    // One block shared by every census step, the carried list that restores its sums, and the
    // yearly arrays' month-end writer.
    static CensusStats stats;
    return stats;
}

void census_stats_reset() { census_stats() = CensusStats{}; }

namespace {

constexpr uint16_t LEAST_START = 999;
constexpr uint8_t CARE_EPIDEMIC_CASE = 0x20;
constexpr uint8_t OUTCOME_IN_MONTH_GRAPH = 0x20; // counted into the month's patients graph
constexpr int PATIENTS_SERIES = 4;
constexpr int NEWEST_MONTH = 11;
// StaffKind: 4 is a fifth kind counted with the doctors.
constexpr int STAFF_NURSE = 0;
constexpr int STAFF_DOCTOR = 1;
constexpr int STAFF_KIND_4 = 4;
constexpr int TRAINING_ROOM = 22;
// The wear of a machine used as often as its strength allows: what a
// machine of strength 0 (a damaged saved game) counts as, without dividing.
constexpr uint32_t WORN_OUT_WEAR = 512 / 3;

// Every census step but compute_staff_statistics does nothing on a tick whose tick_div32 is 0.
bool census_tick() { return game_clock().tick_div32 != 0; }

// Sums wrap at 16 bits.
void add(uint16_t& sum, int value) { sum = static_cast<uint16_t>(sum + value); }
// Compares with the held value read as signed 16 bits; a highest value starts at 0 after a reset,
// so a negative value never becomes it.
void most(uint16_t& m, int value)
{
    if (value > static_cast<int16_t>(m))
        m = static_cast<uint16_t>(value);
}
// A lowest value starts at LEAST_START (999) after a reset, so only a value below 999 is ever
// recorded.
void least(uint16_t& m, int value)
{
    if (value < static_cast<int16_t>(m))
        m = static_cast<uint16_t>(value);
}

void count_local_patient(const Thing& t)
{
    CensusStats& s = census_stats();
    add(s.patients, 1);
    add(s.waiting_time, t.patient.waiting_time);
    s.visit_time += t.patient.visit_time;
    for (int i = 0; i < CENSUS_COPIES; ++i) {
        s.visit_time_copies[i] += t.patient.visit_time;
        ++s.patient_count_copies[i];
    }
    add(s.patient_happiness, t.happiness);
    most(s.patient_happiness_most, t.happiness);
    least(s.patient_happiness_least, t.happiness);
    add(s.patient_refreshment, t.patient.refreshment);
    least(s.patient_refreshment_least, t.patient.refreshment);
    add(s.patient_warmth, t.warmth);
    most(s.patient_warmth_most, t.warmth);
    least(s.patient_warmth_least, t.warmth);
    add(s.patient_bowel, t.patient.bowel);
    most(s.patient_bowel_most, t.patient.bowel);
    // The table has conditions 0 to 35; a patient of a later one is
    // counted everywhere but there.
    if (t.patient.disease < CENSUS_CONDITIONS)
        ++s.patients_with[t.patient.disease];
}

bool without_work(const Thing& t)
{
    // Wandering staff, or staff in a room other than the training room whose queue is empty with
    // nobody on the way; staff in no room (room 0) count as working.
    if (t.state == STATE_STAFF_WANDER)
        return true;
    const Room* r = t.room ? room_record(static_cast<int>(t.room)) : nullptr;
    return r && r->kind != TRAINING_ROOM && r->queue_length == 0 && r->queue_incoming == 0;
}

// Average x 256 of a sum over a count, or `otherwise` below `fewest`.
uint32_t average_256(uint32_t sum, int divisor, int count, int fewest, uint32_t otherwise)
{
    // Example: a sum of 600 over a divisor of 4 gives 600 × 256 / 4 = 38400; callers pass 16-bit
    // sums, so × 256 stays within 32 bits.
    if (count < fewest || divisor <= 0)
        return otherwise;
    return sum * 256 / static_cast<uint32_t>(divisor);
}

} // namespace

void census_reset()
{
    if (!census_tick())
        return;
    CensusStats& s = census_stats();
    s = CensusStats{};
    // The count starts at 1: compute_staff_statistics takes s.patients − 1 as the patients seen,
    // while averages divide by the held count, so 10 patients seen are held as 11.
    s.patients = 1;
    s.patient_happiness_least = LEAST_START;
    s.patient_refreshment_least = LEAST_START;
    s.patient_warmth_least = LEAST_START;
    for (int p = 0; p < MAX_PLAYERS; ++p)
        if (Rodadezi* h = rodadezi_record(p)) {
            // census_patient recounts these for every owner, so every hospital's are zeroed here.
            h->emergency_inside = 0;
            h->contagious_patients = 0;
        }
}

void census_start()
{
    if (!census_tick())
        return;
    win_progress_percent(local_player());
    census_stats().lose_progress_average = static_cast<uint32_t>(criteria_average());
}

void census_patient(uint16_t patient)
{
    Thing* t = thing_record(patient);
    if (!census_tick() || !t)
        return;
    interface_hooks().note_patients_present();
    Rodadezi* h = rodadezi_record(t->owner);
    const MapCell* cell = map_cell(thing_cell(*t));
    // A patient on an outside cell is left out of every count; if it is an epidemic case, its
    // owner's cover-up time is set to 0.
    if (cell && (cell->owner_bits & OWNER_OUTSIDE)) {
        if ((t->patient.care_flags & CARE_EPIDEMIC_CASE) && h)
            h->coverup_time_left = 0;
        return;
    }
    const bool local = is_local_player(t->owner);
    if (local)
        count_local_patient(*t);
    if (h) {
        if (t->patient.care_flags & CARE_EMERGENCY)
            h->emergency_inside = static_cast<uint8_t>(h->emergency_inside + 1);
        if (t->patient.contagion != 0)
            ++h->contagious_patients;
    }
    // Every machine of a network game marks every patient alike, so that
    // the things stay the same on all of them; each counts its own.
    if (!(t->patient.outcome_flags & OUTCOME_IN_MONTH_GRAPH)) {
        ControlBlock* c = control_block();
        // An unmarked patient adds 1 to the newest month of all three rows of the patients series;
        // the mark stops later census passes from counting it again.
        if (local && c)
            for (int row = 0; row < 3; ++row)
                ++c->graphs[PATIENTS_SERIES][row][NEWEST_MONTH];
        t->patient.outcome_flags |= OUTCOME_IN_MONTH_GRAPH;
    }
}

void census_staff(uint16_t staff)
{
    const Thing* t = thing_record(staff);
    if (!census_tick() || !t || !is_local_player(t->owner) || t->state == STATE_STAFF_ON_HIRE_LIST)
        return;
    CensusStats& s = census_stats();
    const int kind = t->sub_kind;
    // Kind 4 is counted with the doctors.
    const int sums = kind == STAFF_KIND_4 ? STAFF_DOCTOR : kind;
    // Medical staff counts kinds 0, 1 and 4, yet staff_happiness below sums every kind, so
    // census_finish divides all staff's happiness by the medical count.
    if (kind == STAFF_NURSE || kind == STAFF_DOCTOR || kind == STAFF_KIND_4)
        add(s.medical_staff, 1);
    if (kind == STAFF_KIND_4)
        ++s.kind_4_staff;
    if (kind == STAFF_DOCTOR) {
        const uint16_t q = t->staff.qualifications;
        // Only kind 1 is checked for qualifications; kind 4 is not.
        s.consultants = static_cast<uint8_t>(s.consultants + ((q & QUALIFIED_CONSULTANT) != 0));
        s.researchers = static_cast<uint8_t>(s.researchers + ((q & QUALIFIED_RESEARCHER) != 0));
        s.psychiatrists = static_cast<uint8_t>(s.psychiatrists + ((q & QUALIFIED_PSYCHIATRIST) != 0));
    }
    // Per-kind sums cover kinds 0 to 3, with kind 4 in slot 1; any other kind enters only the
    // totals.
    if (sums >= 0 && sums < 4) {
        add(s.tiredness_of_kind[sums], t->staff.tiredness);
        add(s.happiness_of_kind[sums], t->happiness);
    }
    add(s.staff_happiness, t->happiness);
    add(s.staff_tiredness, t->staff.tiredness);
    most(s.staff_tiredness_most, t->staff.tiredness);
    add(s.staff_warmth, t->warmth);
    if (kind < static_cast<int>(sizeof s.without_work) && without_work(*t))
        ++s.without_work[kind];
}

void census_object(uint16_t object)
{
    const Thing* t = thing_record(object);
    if (!census_tick() || !t || !is_local_player(t->owner))
        return;
    const ObjectType* type = object_type(t->sub_kind);
    if (!type || !type->machine_flag)
        return;
    CensusStats& s = census_stats();
    ++s.machines;
    const int64_t uses = t->object.uses;
    const int64_t strength = t->object.strength;
    // Computed in 64 bits and clamped: uses equal to strength give 512 / 3 = 170, the same as
    // WORN_OUT_WEAR; 30 uses at strength 10 give 512.
    const uint32_t wear = strength > 0
                              ? static_cast<uint32_t>(std::clamp<int64_t>(uses * 512 / (strength * 3), 0, UINT32_MAX))
                              : WORN_OUT_WEAR;
    s.machine_wear += wear;
    // Only machines used past their strength compete for worst, and a tie keeps the first one
    // seen.
    if (uses > strength && wear > s.worst_wear) {
        s.worst_wear = wear;
        s.worst_machine_kind = t->sub_kind;
    }
}

void census_finish()
{
    Rodadezi* h = rodadezi_record(local_player());
    if (!census_tick() || !h)
        return;
    const CensusStats& s = census_stats();
    // Divides by the held count, one more than the patients seen after a reset; the max keeps a
    // held 0, as a carried list with no census entry leaves, from dividing by zero.
    h->patient_happiness = static_cast<uint16_t>(s.patient_happiness / std::max<uint16_t>(s.patients, 1));
    h->staff_happiness = s.medical_staff ? static_cast<uint16_t>(s.staff_happiness / s.medical_staff) : 0;
}

void compute_staff_statistics()
{
    const ControlBlock* c = control_block();
    const Rodadezi* h = rodadezi_record(local_player());
    // Months past the 13 slots write nothing.
    if (!c || !h || c->month >= YEARLY_SLOTS)
        return;
    const int slot = c->month;
    const CensusStats& s = census_stats();
    YearlyArrays& y = awards_state().yearly;
    const int patients = s.patients - 1;
    // Staff happiness needs 4 or more staff employed, the patients' figures 3 or more patients
    // seen; below that the happiness slots get 0 and waiting time gets LeaveMax × 256. Example: 10
    // patients seen (held 11) with a happiness sum of 1100 give 1100 × 256 / 11 = 25600.
    y.staff_happiness[slot] = average_256(s.staff_happiness, s.medical_staff, h->staff_employed, 4, 0);
    y.patient_happiness[slot] = average_256(s.patient_happiness, s.patients, patients, 3, 0);
    y.waiting_time[slot] =
        average_256(s.waiting_time, s.patients, patients, 3, static_cast<uint32_t>(level_tables().gbv.LeaveMax) * 256);
    // The world keeps no plant health score yet: no plants are counted.
    y.plant_health[slot] = 0;
    // Wear and the machine count are stored as summed, not averaged.
    y.machine_wear[slot] = s.machine_wear;
    y.machines[slot] = s.machines;
}
