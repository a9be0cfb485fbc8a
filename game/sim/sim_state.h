// The sim room (game/sim/) holds the hospital simulation: money, staff,
// patients, events, the calendar and the level's tables. It may call the world
// and the core; it calls the interface through the world's interface_hooks.h.
//
// Game-wide words of the simulation that the rooms above it read or write.
// They are saved words: the record is a view over the interaction block
// (game/sim/saved_words.h), so it is saved, replayed and hashed with it.
#pragma once
#include <cstdint>

// Directions of an earthquake's shake.
constexpr uint8_t QUAKE_GROWING = 1;
constexpr uint8_t QUAKE_DYING = 0xFF;

#pragma pack(push, 1)
struct SimState {
    uint16_t receptionist_countdown; // lowered once a tick while above 0
    // The earthquake's shake: the simulation starts it (strength, divisor,
    // amplitude 0, growing); the view's shake runs it down to its end.
    uint8_t quake_strength;      // 0: no quake
    uint8_t quake_divisor;       // a tick shakes unless game_random % divisor is 0
    int8_t quake_amplitude;
    // Kept 0: the shake's phase draws on the presentation stream, which
    // differs between machines, so each machine keeps its own in the view
    // (ViewState::quake_phase) and this saved, hashed byte never parts them.
    uint8_t quake_phase;
    uint8_t quake_direction = QUAKE_GROWING;
    uint8_t last_quake_strength; // the strength of the quake that ended last
    uint8_t rat_hunt;                // a rat-shooting level is running
    uint8_t game_decided;            // network games: 1 lost for the local player, 2 decided
    uint16_t month_index;            // year x 12 + month
    uint16_t focus_disease;          // single player: the research focus; 0 none
};
#pragma pack(pop)
static_assert(sizeof(SimState) == 14);

SimState& sim_state();
void sim_state_reset();
