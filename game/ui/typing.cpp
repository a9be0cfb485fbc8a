/*
 * One typing state, made on first use; reset assigns fresh defaults.
 */
#include "game/ui/typing.h"

TypingState& typing_state()
{
    static TypingState state;
    return state;
}

void typing_state_reset() { typing_state() = TypingState{}; }
