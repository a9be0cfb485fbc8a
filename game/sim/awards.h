// The yearly awards' state: 341 bytes that are saved with the game. The
// awards themselves give the bytes their meaning; until then they are kept
// and restored whole.
#pragma once
#include <cstdint>

constexpr int AWARDS_STATE_SIZE = 341;

struct AwardsState {
    uint8_t bytes[AWARDS_STATE_SIZE];
};

AwardsState& awards_state();
void awards_state_reset();
