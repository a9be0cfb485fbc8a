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

// In pixels round the rat's box: the rat-level state's margins.
int rat_inner_margin();
int rat_outer_margin();
constexpr uint16_t RAT_INNER_MARGIN = 4; // outside the level and at its start
constexpr uint16_t RAT_OUTER_MARGIN = 16;

// The level: its game speed preset, the rats shot between two weapon
// changes, the litter level at which the hospital counts as clean, the
// tick at which the time is up, and the handymen put down on tile (50, 52)
// every 200 - 2 x return level ticks.
constexpr int RAT_LEVEL_SPEED = 30;
constexpr int RATS_PER_POWER_CHANGE = 10;
constexpr int RAT_LEVEL_CLEAN_LITTER = 4;
constexpr uint32_t RAT_LEVEL_TICKS = 9000;
constexpr int RAT_HANDYMAN_PERIOD = 200;
constexpr int RAT_HANDYMAN_X = 50;
constexpr int RAT_HANDYMAN_Y = 52;
// The shot at power 3 blasts debris of the explosions' row; a hit rat
// leaves ordinary litter (kind 1), which handymen sweep.
constexpr int RAT_BLAST_ANIMATION = 151;
constexpr int SHOT_RAT_LITTER = 1;

// Every half day: the rat-shooting level's step: its margins, the weapon
// changed every 10 rats shot, 1 to 5 rats, the level's end and its
// handymen.
void update_rat_level();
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

// The fax keypad's code: a rat runs at once from the local hospital's holes.
void arm_immediate_rat();
