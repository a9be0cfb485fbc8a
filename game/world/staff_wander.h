// Idle staff (staff state 52): a staff member without work pauses, then
// paces about its hospital in legs of a few cells, back and forth along a
// line until a draw picks a new leg or a pause, and at every decision looks
// for work, rest or a call. Handymen go to their own work state instead.
#pragma once
#include <cstdint>

constexpr uint8_t STATE_STAFF_WANDER = 52;
constexpr uint8_t STATE_RECEPTIONIST_FIND_DESK = 12;

// step_count of a wandering staff member.
constexpr uint8_t WANDER_PAUSE = 0;   // standing; the timer counts down
constexpr uint8_t WANDER_RANDOM = 5;  // a leg of any direction
constexpr uint8_t WANDER_DECIDE = 6;  // decides in the next tick

// The handler of staff state 52.
void staff_wander_state(uint16_t staff);
// 1 when a leg of (dx, dy) starts: the cell that far from the person lies
// on the map, free of objects, on ground its owner alone owns and outside
// every room, and the destination moved by as much stays on the map; then
// step_count = next. Otherwise step_count = WANDER_DECIDE and 0.
int wander_step(uint16_t person, int dx, int dy, int next);
