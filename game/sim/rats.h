// Rats: the rat holes a littered hospital gets in its corridor walls (in
// its Rodadezi record, at most 40, the last entry moved into a removed
// one's place) and the rats that run from one hole to another.
#pragma once
#include <cstdint>

// Rat states.
constexpr uint8_t RAT_RUNNING = 2;       // toward the next waypoint
constexpr uint8_t RAT_LEAVING_HOLE = 4;  // coming out of a visible hole
constexpr uint8_t RAT_ENTERING_HOLE = 6; // going into a visible hole
// Animations: running 954 + heading (eighths of a turn); into a hole in a
// north or west wall, and out of one.
constexpr int ANIM_RAT_RUN = 954;
constexpr int ANIM_RAT_INTO_NORTH = 962;
constexpr int ANIM_RAT_INTO_WEST = 963;
constexpr int ANIM_RAT_OUT_NORTH = 964;
constexpr int ANIM_RAT_OUT_WEST = 965;
constexpr int RAT_HEADINGS = 8;
constexpr int RAT_STEP_LENGTH = 64; // 1/256 tile a tick
constexpr int RAT_IN_HOLE_LAYER = -9;
// The litter kinds that draw a hole in a north and a west wall; cleaning
// leaves them.
constexpr int LITTER_HOLE_NORTH = 7;
constexpr int LITTER_HOLE_WEST = 8;

// From the cell of the last litter, a walk in a random direction to the
// first wall, where a hole is added.
void add_rat_hole(int player);
void remove_random_rat_hole(int player);
void remove_rat_hole(int player, int index);
// The hole on the cell, if any.
void remove_rat_holes_at(int player, int cell);
// The holes in columns x..x + width - 1 and rows y..y + height - 1, then
// the litter of those cells (but hole litter).
void clear_rat_holes_in_area(int player, int x, int y, int width, int height);
// Once a day: holes added in proportion to the litter, now and then one
// removed, and a rat.
void daily_rat_chance();
// A rat from one of the player's holes to another: its index, or 0 with
// fewer than 2 holes or no free record.
uint16_t spawn_rat(int player);
// The rat's next leg toward its destination hole; it goes into the hole, or
// away, when there is none.
void rat_next_run(uint16_t rat);
// The handlers of states 2, 4 and 6.
void rat_run_state(uint16_t rat);
void rat_leave_hole_state(uint16_t rat);
void rat_vanish_state(uint16_t rat);
