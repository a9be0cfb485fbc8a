// Game-wide words of the simulation that the shell reads or writes.
#pragma once
#include <cstdint>

struct SimState {
    uint16_t receptionist_countdown; // lowered once a tick while above 0
    uint8_t quake_running;
    uint8_t quake_amplitude;
    uint8_t rat_hunt;                // a rat-shooting level is running
    uint8_t game_decided;            // network games: 1 lost for the local player, 2 decided
    uint16_t month_index;            // year x 12 + month
    uint16_t focus_disease;          // single player: the research focus; 0 none
};

SimState& sim_state();
void sim_state_reset();
