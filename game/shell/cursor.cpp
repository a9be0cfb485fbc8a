/*
 * A single static cursor state; reset assigns a default-constructed one.
 */
#include "game/shell/cursor.h"

CursorState& cursor_state()
{
    static CursorState state;
    return state;
}

void cursor_state_reset() { cursor_state() = CursorState{}; }
