// Patient arrivals: the rate at which new patients come to the town's
// hospitals, set month by month from the level's popn rows; the condition
// and the hospital of each new patient; the patient's making.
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

// A rate above this brings nobody (the interval would be 0 ticks).
constexpr int MAX_ARRIVAL_RATE = 1500;
// choose_arrival_rodadezi: the chosen hospital is not open yet.
constexpr int NO_HOSPITAL = 255;
// A value for money is held within these bounds; a charge of 0 gives the top.
constexpr int VALUE_FOR_MONEY_LOW = 50;
constexpr int VALUE_FOR_MONEY_HIGH = 150;
// The condition whose patients arrive with half a full bowel.
constexpr int DISEASE_HALF_BOWEL = 29;

// The month's arrival rate from the level's population rows: at level start
// and every month end.
void update_arrival_rate();
// The half-day's arrivals: the emergency patients of a landed helicopter,
// then one regular patient per interval.
void update_patient_arrivals();
// A condition drawn by the level's weights: 2-15 visual, 16-35 not; 0 when
// the weights do not cover the draw.
int choose_arrival_disease();
// The hospital that gets a patient of the condition, or NO_HOSPITAL.
int choose_arrival_rodadezi(int condition);
// A new patient of the player's hospital at the cell (0: not on the map),
// or 0 when no record is free (RESERVE_PATIENT records are kept).
uint16_t create_patient(uint16_t cell, int condition, int player);
// The value for money of a charge against the condition's value, held
// within VALUE_FOR_MONEY_LOW..HIGH.
int value_for_money(int32_t value, int32_t charge);
