// The network library's interface as the game calls it.
#pragma once
#include <cstdint>

// Ends the session and releases the provider.
void GaNetwork_Stop();

// Sets the caller's composite buffer of all players' records. The record
// size includes the library's 4-byte message header, which occupies the
// first 4 bytes of each record.
void GaNetwork_ChangeExchangeBuffer(void* buffer, int record_size);
// One lock-step exchange: returns when the composite of all players'
// records has been copied into the composite buffer.
int GaNetwork_Exchange(void* own_record);
// The exchange time-out in seconds; 0 returns to the adaptive time-outs.
void GaNetwork_SetTimeout(int seconds);

// What the game has asked of the library so far. There is never a session:
// an exchange leaves the composite buffer as it is, unless a test has put
// its own exchange in `exchange` (several machines in one process are fed
// their composite records that way).
struct NetworkSeam {
    void* buffer;
    int record_size;
    int timeout_seconds;
    uint32_t exchanges;
    uint32_t stops;
    void (*exchange)(void* buffer, int record_size, const void* own_record);
};

NetworkSeam& network_seam();
void network_seam_reset();
