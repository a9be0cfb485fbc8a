// Network messages are outside input: any peer may send any bytes. The
// input is cut into messages that wait in a test provider's queue, which
// the provider's receipt then dispatches to the library's own callbacks
// under a mask the input chooses; the bytes are also handed to the system
// message callback as a payload, and to each decoder.
//
// Input: mask (2 bytes), flags (1 byte), then messages, each a 2-byte
// little-endian length and that many bytes (cut short at the input's end).
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "library/memory.h"
#include "net/network.h"
#include "net/player_map.h"
#include "net/service_provider.h"
#include "platform/clock.h"
#include "../tests/net/test_provider.h"

namespace {

constexpr uint32_t LOCAL_ID = 3;
constexpr int MOST_MESSAGES = 64;

enum Flags : uint8_t {
    KEEP_WHOLE_MESSAGES = 0x01, // a tenth callback, which frees its copy
    GIVE_BUFFERS = 0x02,        // records and transfers are read into a buffer
    WAITING_FOR_MAP = 0x04,
};

TestBus* bus;
uint8_t record_buffer[MAX_MESSAGE_SIZE];

void* give_record(uint32_t, uint32_t size, uint32_t, uint32_t)
{
    return size <= sizeof record_buffer ? record_buffer : nullptr;
}

void* give_transfer(uint32_t, uint32_t size, uint32_t) { return size <= sizeof record_buffer ? record_buffer : nullptr; }

void keep_whole(uint32_t, void* message) { GaMemoryFree(message); }

void decode_each(const std::vector<uint8_t>& m)
{
    const auto size = static_cast<uint32_t>(m.size());
    if (size < MESSAGE_STUB_SIZE)
        return;
    uint32_t id = 0;
    const char* name = nullptr;
    if (ServiceProvider::DecodeAddPlayerMessage(m.data(), size, &id, &name) == 0 && std::strlen(name) >= size)
        __builtin_trap();
    ServiceProvider::DecodeDeletePlayerMessage(m.data(), size, &id);
    ServiceProvider::DecodeRequestMessage(m.data(), size, &id);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool ready = [] {
        platform::set_clock(std::make_unique<platform::VirtualClock>(platform::virtual_clock_start()));
        GaMemorySetup();
        bus = new TestBus;
        provider_factories().ipx = []() -> ServiceProvider* { return new TestProvider(*bus, LOCAL_ID); };
        return true;
    }();
    (void)ready;
    if (size < 3)
        return 0;
    const uint32_t mask = data[0] | ((data[1] & 0x01) << 8);
    const uint8_t flags = data[2];

    static NetPlayerInfo info[4];
    network_state_reset();
    bus->queue.clear();
    bus->sent.clear();
    if (GaNetwork_InitByServiceType(1, NetAppId{{1, 2, 3, 4}}, 4, nullptr, 0, info, nullptr) != 0)
        return 0;
    auto* provider = static_cast<TestProvider*>(network_state().provider);
    uint32_t index = 0;
    GaNetwork_Create("FUZZ", "LOCAL", &index, nullptr);
    MsgCallbackTable& callbacks = network_state().callbacks;
    if (flags & KEEP_WHOLE_MESSAGES)
        callbacks.whole_message = keep_whole;
    if (flags & GIVE_BUFFERS) {
        callbacks.user_data = give_record;
        callbacks.unidirectional = give_transfer;
    }

    size_t at = 3;
    int messages = 0;
    while (at + 2 <= size && messages < MOST_MESSAGES) {
        const size_t length = data[at] | (data[at + 1] << 8);
        at += 2;
        const size_t take = length < size - at ? length : size - at;
        std::vector<uint8_t> m(data + at, data + at + take);
        at += take;
        decode_each(m);
        provider->deliver(static_cast<uint32_t>(messages), std::move(m));
        ++messages;
    }

    // Each call takes at least one message or ends: a message outside the
    // mask stops every later call too.
    for (int call = 0; call <= MOST_MESSAGES && provider->pending() > 0; ++call) {
        const size_t before = provider->pending();
        network_state().waiting_for_map = (flags & WAITING_FOR_MAP) ? 1 : 0;
        provider->Receive(mask);
        if (provider->pending() == before)
            break;
    }

    network_state().waiting_for_map = (flags & WAITING_FOR_MAP) ? 1 : 0;
    SystemUserMsgCallback(7, data + 3, static_cast<uint32_t>(size - 3), 0);
    GaNetwork_GetPlayerInfo();

    GaNetwork_Stop();
    return 0;
}
