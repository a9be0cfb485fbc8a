// The fax screen (MODE_FAX).
#pragma once
#include <cstdint>

struct FaxState {
    uint16_t type;  // the message type
    uint16_t value; // the message value
    uint16_t second_value;
};

FaxState& fax_state();
void fax_state_reset();

void fax_screen_step();
// Nothing unless the player is the local player; otherwise remembers the
// mode and fax state and enters MODE_FAX with the type and both values.
void open_fax(int player, int type, uint16_t value, uint16_t second_value);
// The mode and fax state from before open_fax come back.
void return_from_fax();
