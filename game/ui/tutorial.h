// The tutorial's switch and state.
#pragma once
#include <cstdint>

struct TutorialState {
    uint8_t running; // the tutorial switch (set by the game set-up)
};

TutorialState& tutorial_state();
void tutorial_state_reset();
