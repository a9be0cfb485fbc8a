/*
 * Keeps one shared repeat state behind an accessor. repeat_due runs on each held call: it turns
 * the step into amount when due and grows the step. repeat_rest resets the step, and the refused
 * flag lets the refusal sound play once until it is cleared.
 */
#include "game/ui/button_repeat.h"

ButtonRepeatState& button_repeat_state()
{
    static ButtonRepeatState state{REPEAT_STEP_REST, 0, 0, 1};
    return state;
}

void button_repeat_state_reset() { button_repeat_state() = ButtonRepeatState{REPEAT_STEP_REST, 0, 0, 1}; }

bool repeat_due(uint32_t now)
{
    ButtonRepeatState& s = button_repeat_state();
    // The unsigned difference keeps working across a wrap of the millisecond clock.
    const bool due = s.step <= REPEAT_STEP_REST || now - s.last_time > REPEAT_INTERVAL_MS;
    if (due) {
        // A step of 600 gives an amount of 2.
        s.amount = static_cast<uint16_t>((s.step < REPEAT_STEP_REST ? REPEAT_STEP_REST : s.step) / REPEAT_STEP_REST);
        s.last_time = now;
    }
    const int grown = s.step + REPEAT_STEP_GROWTH;
    s.step = static_cast<uint16_t>(grown > REPEAT_STEP_MOST ? REPEAT_STEP_MOST : grown);
    return due;
}

int repeat_amount() { return button_repeat_state().amount; }

void repeat_rest(uint32_t now)
{
    ButtonRepeatState& s = button_repeat_state();
    s.step = REPEAT_STEP_REST;
    s.last_time = now;
}

bool refusal_sounds()
{
    ButtonRepeatState& s = button_repeat_state();
    if (s.refused)
        return false;
    s.refused = 1;
    return true;
}

void refusal_cleared() { button_repeat_state().refused = 0; }
