// The tutorial's switch and state.
#pragma once
#include <cstdint>

// The tutorial's state when a level starts.
constexpr uint8_t TUTORIAL_LEVEL_START = 29;

struct TutorialState {
    uint8_t running; // the tutorial switch (set by the game set-up)
    uint8_t step;    // the tutorial's state
};

TutorialState& tutorial_state();
void tutorial_state_reset();
