#include "library/keyboard.h"

GaKeyboardState& ga_keyboard_state()
{
    static GaKeyboardState state;
    return state;
}

void GaKeyboardStateReset() { ga_keyboard_state() = GaKeyboardState{}; }
