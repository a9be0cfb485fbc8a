#include "game/ui/confirm_box.h"

#include "game/ui/window_system.h"

ConfirmBoxState& confirm_box_state()
{
    static ConfirmBoxState state;
    return state;
}

void confirm_box_state_reset() { confirm_box_state() = ConfirmBoxState{}; }

// LEAST BODY: the confirmation box takes no keys and never opens; closing
// it gives back what opening it took.
void confirm_box_keys() {}
void open_confirm_box(int, int, int, int, int, int) {}

void close_confirm_box(int)
{
    if (window_state().open_kind == WINDOW_CONFIRM)
        window_state().open_kind = WINDOW_NONE;
}
