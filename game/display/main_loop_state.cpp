/*
 * Keeps the main loop's single shared record and tells, from a table indexed by mode, which modes
 * run the world.
 */
#include "game/display/main_loop_state.h"

MainLoopState& main_loop_state()
{
    static MainLoopState state;
    return state;
}

void main_loop_state_reset() { main_loop_state() = MainLoopState{}; }

namespace {

constexpr uint8_t SIMULATING[MODE_TABLE_SIZE] = {
    1, // MODE_GAME
    1, // MODE_DIALOG
    0, 0,
    1, // MODE_TOWN_MAP
    0, 0, 0, 0,
    1, // MODE_FAX
    0,
    1, // MODE_GAME_MODAL
    0, 0, 0, 0,
};

} // namespace

// Modes past the table never simulate.
bool mode_simulates(uint16_t mode) { return mode < MODE_TABLE_SIZE && SIMULATING[mode]; }
