// The disaster schedule's state: the earthquake that the level's
// quake_control rows schedule, its phases and which rows have been
// considered. A saved word of the interaction block (game/sim/saved_words.h).
#pragma once
#include <cstdint>

constexpr int DISASTER_ROWS = 16; // the level's quake_control rows

// DisasterState::phase.
enum DisasterPhase : uint8_t {
    DISASTER_WAITING = 0,
    DISASTER_START = 1,
    DISASTER_LIGHT_SHAKING = 2,
    DISASTER_STRONG_SHAKING = 3,
    DISASTER_DYING_DOWN = 4,
};

#pragma pack(push, 1)
struct DisasterState {
    uint8_t phase;       // DisasterPhase
    uint32_t deadline;   // the tick at which the current phase ends at the latest
    uint32_t start_tick; // from which the scheduled disaster may begin
    uint8_t scheduled;   // 1 when a disaster is scheduled
    uint8_t severity;    // wear the strong shaking adds to each machine
    uint16_t rows_used;  // bit r: quake_control row r has been considered
};
#pragma pack(pop)
static_assert(sizeof(DisasterState) == 13);

DisasterState& disaster_state();
void disaster_state_reset();

// Once a day: the earthquake's phases; and, for each working hospital, the
// heating and sickness incidents.
void run_disaster();
void start_player_incidents(int player);
