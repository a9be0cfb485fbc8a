// Action sequences: short lists of animations a staff member plays one
// after the other (state 80), each started when the one before completes
// its cycle, and the rows from which an object kind's repairs pick one at
// random. The lists are static data; their start positions are indexed
// when a new game starts.
#pragma once
#include <cstdint>

constexpr int ACTION_SEQUENCE_COUNT = 15;
constexpr int SEQUENCE_CHOICE_ROWS = 15;
constexpr uint8_t STATE_STAFF_SEQUENCE = 80;

struct ActionSequenceState {
    uint16_t starts[ACTION_SEQUENCE_COUNT + 1]; // position of sequence k (1..15) in the list
};
ActionSequenceState& action_sequence_state();
void action_sequence_state_reset();

// Entry `position` of the list: an animation id, -1 before each sequence,
// -2 at the end (also past the end).
int action_sequence_entry(int position);

// Finds where each sequence starts: after its -1.
void index_action_sequences();
// The person plays sequence `number` (1..15) and then takes state_after; a
// staff member does so in state 80. Another number does nothing.
void start_action_sequence(int person, int number, int state_after);
// One of the sequences of choice row `row` (1..14), picked with game_random;
// a row without entries starts nothing and draws nothing.
void start_random_sequence(int person, int row, int state_after);
// Starts the animation at the person's position, or ends the sequence.
void sequence_step(int person);
// Staff state 80.
void sequence_state(uint16_t person);
