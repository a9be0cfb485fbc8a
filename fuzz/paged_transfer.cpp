// Transfer commands are outside input: the partner of a paged transfer, or
// any other player, may send any unidirectional message. The library takes
// part in a transfer, as receiver (its partner's RTS already in line) or as
// sender, while the input's messages come in; the clock is virtual, so the
// transfer's time limits pass at once when the input runs out.
//
// Input: one byte of choices (bit 0: the library sends, else it receives),
// two bytes of block or buffer size (little-endian), then messages, each a
// byte naming the sender (even: the partner, odd: a third player), a
// 2-byte little-endian payload length and that many payload bytes (cut
// short at the input's end), sent as unidirectional messages.
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "../tests/net/test_provider.h"
#include "library/memory.h"
#include "net/network.h"
#include "net/paged_transfer.h"
#include "net/player_map.h"
#include "platform/clock.h"

namespace {

constexpr uint32_t PARTNER = 1;
constexpr uint32_t THIRD = 2;
constexpr int MOST_MESSAGES = 48;

TestBus* bus;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool ready = [] {
        platform::set_clock(std::make_unique<platform::VirtualClock>(platform::virtual_clock_start()));
        GaMemorySetup();
        bus = new TestBus;
        return true;
    }();
    (void)ready;
    if (size < 3)
        return 0;
    const bool sending = data[0] & 1;
    const uint32_t block = static_cast<uint32_t>(data[1] | data[2] << 8);

    static NetPlayerInfo info[4];
    network_state_reset();
    provider_factories().ipx = []() -> ServiceProvider* { return new TestProvider(*bus, 0); };
    bus->queue.clear();
    bus->sent.clear();
    if (GaNetwork_InitByServiceType(1, NetAppId{{5, 6, 7, 8}}, 4, nullptr, 0, info, nullptr) != 0)
        return 0;
    auto* provider = static_cast<TestProvider*>(network_state().provider);
    uint32_t index = 0;
    GaNetwork_Create("FUZZ", "LOCAL", &index, nullptr);
    AddMsgCallback(PARTNER, "PARTNER", 0);
    AddMsgCallback(THIRD, "THIRD", 0);

    // A receiver is in the middle of a transfer: the partner announced it.
    if (!sending)
        provider->deliver(PARTNER, wire({header(16, UNIDIRECTIONAL_MSG), RTS, block, TRANSFER_PAGE_SIZE, 3}));
    size_t at = 3;
    for (int n = 0; n < MOST_MESSAGES && at + 3 <= size; ++n) {
        const uint32_t from = (data[at] & 1) ? THIRD : PARTNER;
        const size_t length = data[at + 1] | data[at + 2] << 8;
        at += 3;
        const size_t take = length < size - at ? length : size - at;
        std::vector<uint8_t> m = wire({header(static_cast<uint32_t>(take), UNIDIRECTIONAL_MSG)});
        m.insert(m.end(), data + at, data + at + take);
        at += take;
        // One after another, a millisecond apart.
        provider->deliver(from, std::move(m), static_cast<uint32_t>(n + 1));
    }

    std::vector<uint8_t> buffer(block ? block : 1);
    if (sending)
        GaNetwork_Send(PARTNER, buffer.data(), block);
    else
        GaNetwork_Receive(PARTNER, buffer.data(), block);

    GaNetwork_Stop();
    return 0;
}
