#include "game/ui/screens/fax.h"

#include "game/world/interface_hooks.h"

FaxState& fax_state()
{
    static FaxState state;
    return state;
}

void fax_state_reset() { fax_state() = FaxState{}; }

// LEAST BODY: no fax is shown; these change nothing.
void fax_screen_step() {}
void open_fax(int, int, uint16_t, uint16_t) {}
void return_from_fax() {}

void set_fax_message_value(uint16_t value) { fax_state().value = value; }
