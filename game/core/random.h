// The three random streams. They share one step (seed x 9377 + 9439, then a
// rotate right by 13 bits): the main stream decides the world and is saved,
// replayed and compared between machines; the second serves presentation
// only; the third picks hire-list applicants and keeps its seed in the first
// four bytes of the interaction block, so it is saved and replayed too.
#pragma once
#include <cstdint>

constexpr uint32_t RANDOM_LEVEL_SEED = 345778;

struct RandomState {
    uint32_t main_seed;
    uint32_t second_seed;
};

RandomState& random_state();
void random_state_reset();
// The state hash's part: the main seed. The third stream's seed is hashed
// with the interaction block; the second stream's is the local machine's.
uint32_t hash_main_seed(uint32_t hash);

// One step of the shared rule.
uint32_t random_step(uint32_t& seed);

uint32_t game_random();
uint16_t secondary_random();
uint16_t tertiary_random();

// A value from a to a + 2 (n - 1), n = (b - a) / 2 + 1, from two draws; it
// stays within a..b when a <= b and leans to the middle of the range.
int32_t random_between(int32_t a, int32_t b);
int32_t random_between_secondary(int32_t a, int32_t b);
int32_t random_between_tertiary(int32_t a, int32_t b);
