// The fax screen (MODE_FAX).
#pragma once
#include <cstdint>

// The answers a fax sends back: CMD_FAX_REPLY's first argument.
enum FaxChoice : uint16_t {
    // A call about a disease the hospital cannot treat (the patient in the
    // second argument).
    FAX_SEND_HOME = 0,
    FAX_WAIT = 1,
    FAX_AUTOPSY = 2,
    FAX_DECLARE_EPIDEMIC = 10,
    FAX_COVER_UP = 11,
    FAX_ACCEPT_VIP = 20,
    FAX_DECLINE_VIP = 21,
    FAX_DECLINE_EMERGENCY = 30,
    FAX_ACCEPT_EMERGENCY = 31, // the offer's key in the second argument
    // A patient waiting for the player's decision (the patient in the
    // second argument).
    FAX_PATIENT_SEND_HOME = 40,
    FAX_PATIENT_GUESS = 41,
    FAX_PATIENT_WAIT = 42,
};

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

// The value the next answer to the fax carries.
void set_fax_message_value(uint16_t value);
