// The exchange of a two-player game over a serial cable or a modem: each
// machine sends its record straight to the other and waits for the other's,
// keeps the last two records it sent to serve resend requests at once, and
// asks for a resend when the other's record is late or the next one
// overtakes it. The host is id 0 and slot 0, the joiner id 1 and slot 1.
#pragma once
#include <cstdint>

#include "net/exchange.h"
#include "net/messages.h"

constexpr uint32_t TWO_PLAYER_RETRIES = 10; // the eleventh time-out drops the other player
constexpr uint32_t TWO_PLAYER_MEASURED = 50;
constexpr uint32_t TWO_PLAYER_MIN_BASE_MS = 250;

struct TwoPlayerExchange {
    uint32_t send_time; // ms: the own record sent, or a resend asked for or served
    uint32_t timeout;   // ms allowed from the send time
    uint32_t longest_reply;
    uint32_t record_arrived;
    // The records sent in the last exchange and the one before, header
    // included; a size of 0 keeps none.
    uint32_t last_size;
    uint32_t previous_size;
    uint8_t last_record[MAX_MESSAGE_SIZE];
    uint8_t previous_record[MAX_MESSAGE_SIZE];
};

TwoPlayerExchange& two_player_exchange();
void two_player_exchange_reset();
