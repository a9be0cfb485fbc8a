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

// The list itself: each sequence after a -1, the list ended by -2. The data
// kit gives every animation in it frames.
inline constexpr int16_t ACTION_SEQUENCE_LIST[] = {
    -1, 1773, 1775, 1777, // 1
    -1, 1767, 1769, 1771, // 2
    -1, 1757,             // 3
    -1, 1749,             // 4
    -1, 1783,             // 5
    -1, 1779, 1781,       // 6
    -1, 1751,             // 7
    -1, 1745,             // 8
    -1, 1742,             // 9
    -1, 1740,             // 10
    -1, 445,  447,        // 11
    -1, 282,              // 12
    -1, 332,              // 13
    -1, 284,              // 14
    -1, 330,              // 15
    -2,
};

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
