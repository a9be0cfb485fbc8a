/*
 * Keeps a fixed table of up to eight registered transports for the platform pump and for the
 * network library's waits. Registering fills the first free slot and returns its index;
 * unregistering only clears that slot's used flag. pump_transports runs every pump, with a flag
 * that turns a nested call into nothing. wait_for_traffic chooses one of three waits: block on the
 * real transports and then pump, sleep on the real clock, or move the virtual clock forward
 * towards the next in-memory delivery.
 */
#include "platform/transports.h"

#include <algorithm>
#include <chrono>

#include "platform/clock.h"

namespace platform {

namespace {

constexpr int MAX_TRANSPORTS = 8;

// entries and used correspond by index. A slot's entry means nothing while its used flag is false.
struct TransportTable {
    Transport entries[MAX_TRANSPORTS];
    bool used[MAX_TRANSPORTS];
    bool pumping;
};

TransportTable& table()
{
    static TransportTable t;
    return t;
}

bool any_real_transport()
{
    const TransportTable& t = table();
    for (int i = 0; i < MAX_TRANSPORTS; ++i)
        if (t.used[i] && t.entries[i].block)
            return true;
    return false;
}

void block_on_real_transports(uint32_t ms)
{
    TransportTable& t = table();
    for (int i = 0; i < MAX_TRANSPORTS; ++i)
        if (t.used[i] && t.entries[i].block)
            t.entries[i].block(t.entries[i].context, ms);
}

// The earliest next delivery over all registered in-memory transports, or NO_DELIVERY when none
// reports one.
uint64_t next_delivery()
{
    uint64_t next = NO_DELIVERY;
    TransportTable& t = table();
    for (int i = 0; i < MAX_TRANSPORTS; ++i)
        if (t.used[i] && t.entries[i].next_delivery)
            next = std::min(next, t.entries[i].next_delivery(t.entries[i].context));
    return next;
}

} // namespace

int register_transport(const Transport& transport)
{
    TransportTable& t = table();
    for (int i = 0; i < MAX_TRANSPORTS; ++i)
        if (!t.used[i]) {
            t.used[i] = true;
            t.entries[i] = transport;
            return i;
        }
    return -1;
}

void unregister_transport(int handle)
{
    if (handle >= 0 && handle < MAX_TRANSPORTS)
        table().used[handle] = false;
}

// Replaces the table with a value-initialised one, which clears every used flag and the pumping
// flag.
void transports_reset() { table() = TransportTable{}; }

void pump_transports()
{
    TransportTable& t = table();
    if (t.pumping)
        return;
    t.pumping = true;
    for (int i = 0; i < MAX_TRANSPORTS; ++i)
        if (t.used[i] && t.entries[i].pump)
            t.entries[i].pump(t.entries[i].context);
    t.pumping = false;
}

// A wait of 0 only pumps. Under the virtual clock with a real transport, the clock moves by the
// measured real wait, kept between 1 ms and longest_ms. Without one it jumps towards the next
// delivery. For example, now 100, next 103 and longest 50 give a step of 3, and a delivery already
// due gives 1.
void wait_for_traffic(uint32_t longest_ms)
{
    if (longest_ms == 0) {
        pump();
        return;
    }
    Clock& c = clock();
    auto* virtual_clock = dynamic_cast<VirtualClock*>(&c);
    const uint32_t slice = std::min(longest_ms, TRAFFIC_WAIT_SLICE_MS);
    if (any_real_transport()) {
        const auto began = std::chrono::steady_clock::now();
        block_on_real_transports(slice);
        if (virtual_clock) {
            const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(
                std::chrono::steady_clock::now() - began);
            const uint64_t ms = std::clamp<uint64_t>(static_cast<uint64_t>(took.count()), 1, longest_ms);
            virtual_clock->advance_ms(static_cast<uint32_t>(ms));
        }
        pump();
        return;
    }
    if (!virtual_clock) {
        c.sleep_ms(slice);
        return;
    }
    const uint64_t now = virtual_clock->milliseconds();
    const uint64_t next = next_delivery();
    uint64_t step = longest_ms;
    if (next != NO_DELIVERY && next < now + step)
        step = next > now ? next - now : 1;
    virtual_clock->sleep_ms(static_cast<uint32_t>(step));
}

} // namespace platform
