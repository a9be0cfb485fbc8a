/*
 * Plays the numbered sequences of ACTION_SEQUENCE_LIST on a thing one animation at a time.
 * index_action_sequences records where each sequence starts, and start_action_sequence points the
 * thing's sequence_pos there and starts the first animation. sequence_state, run each frame, steps
 * frames until the next one would complete the cycle. It then calls sequence_step, which starts
 * the next entry or, on a negative entry, restores return_state. Without the index every start is
 * position 0, a -1, so each sequence ends at once.
 */
#include "game/world/action_sequences.h"

#include <iterator>

#include "game/core/random.h"
#include "game/world/animation.h"
#include "game/world/things.h"

namespace {

constexpr int16_t SEQUENCE_START = -1;
constexpr int16_t LIST_END = -2;


// Zero-ended lists of sequence numbers; row 0 is empty.
constexpr uint8_t CHOICE_ROWS[SEQUENCE_CHOICE_ROWS][10] = {
    {}, {7}, {1}, {2}, {3}, {4, 9}, {5}, {6}, {8}, {10}, {11}, {12}, {13}, {14}, {15},
};

ActionSequenceState sequence_index;

} // namespace

ActionSequenceState& action_sequence_state() { return sequence_index; }

void action_sequence_state_reset() { sequence_index = ActionSequenceState{}; }

int action_sequence_entry(int position)
{
    return position >= 0 && position < static_cast<int>(std::size(ACTION_SEQUENCE_LIST)) ? ACTION_SEQUENCE_LIST[position] : LIST_END;
}

void index_action_sequences()
{
    int number = 0;
    for (int i = 0; i < static_cast<int>(std::size(ACTION_SEQUENCE_LIST)) && number < ACTION_SEQUENCE_COUNT; ++i)
        if (ACTION_SEQUENCE_LIST[i] == SEQUENCE_START)
            sequence_index.starts[++number] = static_cast<uint16_t>(i + 1);
}

void start_action_sequence(int person, int number, int state_after)
{
    Thing* t = thing_record(person);
    if (!t || number < 1 || number > ACTION_SEQUENCE_COUNT)
        return;
    if (t->kind == THING_STAFF)
        t->state = STATE_STAFF_SEQUENCE;
    t->return_state = static_cast<uint8_t>(state_after);
    t->sequence_pos = static_cast<uint8_t>(sequence_index.starts[number]);
    sequence_step(person);
}

void start_random_sequence(int person, int row, int state_after)
{
    if (row < 0 || row >= SEQUENCE_CHOICE_ROWS)
        return;
    int count = 0;
    while (count < static_cast<int>(std::size(CHOICE_ROWS[row])) && CHOICE_ROWS[row][count] != 0)
        ++count;
    if (count == 0)
        return;
    // Row 5 holds two entries, so game_random() % 2 picks sequence 4 or sequence 9.
    start_action_sequence(person, CHOICE_ROWS[row][game_random() % static_cast<uint32_t>(count)], state_after);
}

void sequence_step(int person)
{
    Thing* t = thing_record(person);
    if (!t)
        return;
    const int entry = action_sequence_entry(t->sequence_pos);
    // Both the -1 before the next sequence and the -2 end (or a position past the list) end this
    // sequence.
    if (entry < 0) {
        t->state = t->return_state;
        return;
    }
    start_animation(person, entry);
    ++t->sequence_pos;
}

void sequence_state(uint16_t person)
{
    Thing* t = thing_record(person);
    if (!t || !frame_step_due(*t))
        return;
    // The sequence moves on instead of stepping onto the cycle-complete frame.
    if (next_frame_completes_cycle(*t))
        sequence_step(person);
    else
        step_frame(*t);
}
