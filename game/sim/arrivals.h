// Patient arrivals: the rate at which new patients come to the town's
// hospitals, set month by month from the level's popn rows.
#pragma once
#include <cstdint>

// The arrival rate and its counters, a saved word of the interaction block
// (game/sim/saved_words.h).
#pragma pack(push, 1)
struct ArrivalState {
    int16_t change;         // the current monthly change
    uint16_t rate;          // patients a month
    uint16_t interval;      // ticks between arrivals; 0: no arrivals
    uint16_t arrived;       // patients that have arrived in the level
    uint16_t next_hospital; // the round-robin counter of the hospital choice
};
#pragma pack(pop)
static_assert(sizeof(ArrivalState) == 10);

ArrivalState& arrival_state();
void arrival_state_reset();

// The month's arrival rate from the level's population rows.
void update_arrival_rate();

// Every half day: the patients who arrive.
void update_patient_arrivals();
