// The rat-shooting level: its state, and how far round a rat's picture the
// pointer still hits it and how far it counts as near, as the world view
// reads them.
#pragma once
#include <cstdint>

// The state of the rat-shooting level, a saved word of the interaction block
// (game/sim/saved_words.h). The return level is kept across a level start.
#pragma pack(push, 1)
struct RatLevelState {
    uint8_t row;           // the level's special row; 0: not a rat-shooting level
    uint8_t power;         // the weapon's power, 0..3
    uint16_t inner_margin; // hit margin round a rat, pixels
    uint16_t outer_margin; // near margin
    uint8_t shots_left;    // at the current power
    uint16_t rats_shot_at_power_change;
    uint8_t mark_next_rat; // the next rat shows its alternative look
    uint8_t return_level;  // the level to go on with after the bonus level
};
#pragma pack(pop)
static_assert(sizeof(RatLevelState) == 11);

RatLevelState& rat_level_state();
void rat_level_state_reset();

// In pixels round the rat's box.
int rat_inner_margin();
int rat_outer_margin();

// Every half day: the rat-shooting level's step; once a day: the chance of
// a rat in the hospitals.
void update_rat_level();
void daily_rat_chance();
// The program's special rows of the rat-shooting levels and the staff
// level (row 0 is empty): litter, rat holes and staff to place, each with
// a chance divisor (one cell in n), and the seed of both random streams.
#pragma pack(push, 1)
struct SpecialLevelRow {
    uint16_t litter_count;
    uint16_t litter_divisor;
    uint16_t hole_count;
    uint16_t hole_divisor;
    uint32_t seed;
    uint16_t staff_count; // the staff level: non-zero enables it
    uint16_t staff_divisor;
};
#pragma pack(pop)
static_assert(sizeof(SpecialLevelRow) == 16);
constexpr int SPECIAL_LEVEL_ROWS = 4;
// Row 0..3, or null past the table.
const SpecialLevelRow* special_level_row(int row);
// A rat runs at once between two of the player's rat holes.
void spawn_rat(int player);

// The fax keypad's code: the next rat check of the local hospital places a
// rat at once.
void arm_immediate_rat();
