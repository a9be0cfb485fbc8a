// The census block: the statistics that a census pass of the thing loop
// gathers every 32nd tick, mostly of the local player's people. Not saved:
// the next pass fills it again.
#pragma once
#include <cstddef>
#include <cstdint>

constexpr int CENSUS_CONDITIONS = 36;
constexpr int CENSUS_COPIES = 5;

#pragma pack(push, 1)
struct CensusStats {
    uint16_t patients; // counted + 1 (starts at 1)
    uint16_t staff_tiredness;
    uint16_t staff_happiness;
    uint16_t medical_staff; // nurses, doctors and kind-4 staff counted
    uint16_t staff_tiredness_most;
    uint16_t patient_happiness;
    uint16_t patient_happiness_most;
    uint16_t patient_happiness_least; // starts at 999
    uint16_t patient_refreshment;
    uint16_t patient_refreshment_least; // starts at 999
    uint16_t patient_warmth;
    uint16_t staff_warmth;
    uint16_t patient_warmth_most;
    uint16_t patient_warmth_least; // starts at 999
    uint16_t patient_bowel;
    uint16_t patient_bowel_most;
    uint8_t consultants;
    uint8_t researchers;
    uint8_t psychiatrists;
    uint8_t kind_4_staff;
    uint8_t patients_with[CENSUS_CONDITIONS];
    uint16_t waiting_time;
    uint32_t visit_time;
    uint32_t visit_time_copies[CENSUS_COPIES];
    uint32_t patient_count_copies[CENSUS_COPIES];
    uint16_t tiredness_of_kind[4];
    uint16_t happiness_of_kind[4];
    uint8_t doctors_cracked_up;
    uint8_t machines;
    uint32_t machine_wear;
    uint32_t worst_wear;
    // The fields above end at 144, short of the kind of the worst machine
    // at 152: the bytes between are not used.
    uint8_t unused_144[8];
    uint8_t worst_machine_kind;
    uint8_t without_work[5];        // per StaffKind 0-4
    uint32_t win_progress_average;  // over the winning groups
    uint32_t lose_progress_average; // over the losing rows, x 256
};
#pragma pack(pop)
static_assert(sizeof(CensusStats) == 166);
static_assert(offsetof(CensusStats, consultants) == 32);
static_assert(offsetof(CensusStats, patients_with) == 36);
static_assert(offsetof(CensusStats, waiting_time) == 72);
static_assert(offsetof(CensusStats, visit_time) == 74);
static_assert(offsetof(CensusStats, tiredness_of_kind) == 118);
static_assert(offsetof(CensusStats, doctors_cracked_up) == 134);
static_assert(offsetof(CensusStats, machine_wear) == 136);
static_assert(offsetof(CensusStats, worst_machine_kind) == 152);
static_assert(offsetof(CensusStats, without_work) == 153);
static_assert(offsetof(CensusStats, win_progress_average) == 158);
static_assert(offsetof(CensusStats, lose_progress_average) == 162);

CensusStats& census_stats();
// All zero; a census pass sets its starting counts and minima itself.
void census_stats_reset();

// The census pass of the thing loop: they act only in census ticks (every
// 32nd, GameClock::tick_div32). The block is cleared and the criteria
// evaluated, every patient, staff member and machine adds itself, and the
// local hospital's averages are stored.
void census_reset();
void census_start();
void census_patient(uint16_t patient);
void census_staff(uint16_t staff);
void census_object(uint16_t object);
void census_finish();

// At each month end, after the month has moved on: the yearly arrays' slot
// of the month just begun (1..12) from the census block.
void compute_staff_statistics();
