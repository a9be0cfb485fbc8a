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

// A rat runs at once between two of the player's rat holes.
void spawn_rat(int player);
