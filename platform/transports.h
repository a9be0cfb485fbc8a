// The network transports as the platform sees them: each one registers a
// pump, which runs with every platform pump (clock reads and waits), and
// the means to wait for its traffic. The network library's polling loops
// call wait_for_traffic when a pass found nothing, so they block briefly
// instead of spinning, and under the virtual clock their time-outs pass
// without real time.
#pragma once
#include <cstdint>

namespace platform {

// No delivery is scheduled.
constexpr uint64_t NO_DELIVERY = UINT64_MAX;

// Longest real time that one wait blocks before the caller looks again.
constexpr uint32_t TRAFFIC_WAIT_SLICE_MS = 10;

struct Transport {
    // Moves what has arrived into the transport's queues; null: nothing to do.
    void (*pump)(void* context);
    // A real transport (sockets, serial lines): blocks up to `ms` real
    // milliseconds or until traffic may have arrived. Null for a transport
    // that lives in memory.
    void (*block)(void* context, uint32_t ms);
    // A transport in memory: the clock time in milliseconds
    // (Clock::milliseconds) of its next delivery, or NO_DELIVERY. Null: none.
    uint64_t (*next_delivery)(void* context);
    void* context;
};

// Returns a handle for unregister_transport, or -1 when the table is full.
int register_transport(const Transport& transport);
void unregister_transport(int handle);
// Forgets every transport (tests).
void transports_reset();

// Runs the pumps of the registered transports; a pump inside a pump does
// nothing. platform::pump calls it after the program's own hook.
void pump_transports();

// Waits at most `longest_ms` for network traffic, then pumps. With the real
// clock it blocks on the real transports for up to one slice (or sleeps
// when there are none). With the virtual clock it advances the clock by the
// real time the blocking took when a real transport is registered, and
// otherwise straight to the next delivery or to `longest_ms`, whichever
// comes first (by at least 1 ms, so a polling loop always ends).
void wait_for_traffic(uint32_t longest_ms);

} // namespace platform
