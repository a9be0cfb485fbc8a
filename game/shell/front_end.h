// The front end: title, main menu, movies and credits.
#pragma once
#include <cstdint>

struct FrontEndState {
    uint8_t state; // 23 at start-up, 31 after leaving a game
};

FrontEndState& front_end_state();
void front_end_state_reset();

// Once a frame in MODE_FRONT_END.
void run_front_end();
