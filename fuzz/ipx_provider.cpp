// IPX packets are outside input: any machine on the network may send any
// datagram to a game socket. The input's datagrams reach an IPX provider
// that hosts a session, or one that has joined a session (of a host that
// the harness plays), on the in-memory bus; the provider polls them in and
// its messages are read as the library reads them.
//
// Input: one byte of choices (bit 0: the joined client, else the host),
// then datagrams, each a 2-byte little-endian length and that many bytes of
// IPX data (cut short at the input's end). A datagram whose length's top
// bit is set has the session key written at byte 12, so that the packet
// check lets it through.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "../tests/net/ipx_datagram.h"
#include "library/memory.h"
#include "net/ipx_service_provider.h"
#include "platform/byte_order.h"
#include "platform/clock.h"
#include "platform/dosmem.h"
#include "platform/ipx_bus.h"
#include "platform/transports.h"

namespace {

constexpr NetAppId APP{{0x46555A5A, 1, 2, 3}};
constexpr int MOST_DATAGRAMS = 24;
constexpr uint16_t PEER_SOCKET = 0x5000;

// The other end: a bare node of the bus. As the host of a session it
// answers a joiner's query, join request and player query.
struct Peer {
    std::unique_ptr<platform::IpxTransport> node;
    IpxAddress address{};
    uint8_t key[IPX_KEY_SIZE] = {};
    bool hosting = false;

    void send(const IpxAddress& to, const void* data, size_t size) const
    {
        const std::vector<uint8_t> d = ipx_datagram(address, to, data, size);
        node->send(d.data(), d.size());
    }
    IpxHostInfo info(const char* tag) const
    {
        IpxHostInfo i{};
        std::memcpy(i.header.tag, tag, 4);
        std::memcpy(i.key, key, IPX_KEY_SIZE);
        i.player_count = 1;
        i.max_players = 4;
        return i;
    }
    void pump()
    {
        uint8_t d[platform::IPX_MAX_DATAGRAM];
        for (size_t size; (size = node->receive(PEER_SOCKET, d)) != 0;) {
            if (!hosting || size < platform::IPX_HEADER_SIZE + 4)
                continue;
            IpxAddress from{};
            std::memcpy(from.socket, d + 28, 2);
            std::memcpy(from.network, d + 18, 4);
            std::memcpy(from.node, d + 22, 6);
            const uint8_t* p = d + platform::IPX_HEADER_SIZE;
            const size_t length = size - platform::IPX_HEADER_SIZE;
            if (std::memcmp(p, "GNQH", 4) == 0) {
                const IpxHostInfo i = info("GNHI");
                send(from, &i, sizeof i);
            } else if (std::memcmp(p, "GNCJ", 4) == 0 && length >= sizeof(IpxJoinRequest)) {
                IpxNewPlayerPacket accepted{};
                accepted.info = info("GNNP");
                std::memcpy(&accepted.row, p + offsetof(IpxJoinRequest, row), sizeof accepted.row);
                accepted.row.id = 1;
                send(from, &accepted, sizeof accepted);
            } else if (std::memcmp(p, "GNQP", 4) == 0) {
                IpxHostPlayersPacket page{};
                page.info = info("GNHP");
                page.info.player_count = 2;
                page.rows[0].address = address;
                page.rows[1].id = 1;
                page.rows[1].address = from;
                send(from, &page, sizeof page);
            }
        }
    }
};

// Joins the peer's session: its advertisement found, then Join.
bool join(IPXServiceProvider& p, Peer& host)
{
    SessionEntry entry{};
    host.hosting = true;
    p.session_list[0].host = host.address;
    p.session_list[0].time_seen = 1;
    entry.id = 0;
    entry.in_use = 1;
    const bool joined = p.Join(&entry, "FUZZ", nullptr) == 0;
    host.hosting = false;
    return joined;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool ready = [] {
        platform::set_clock(std::make_unique<platform::VirtualClock>(platform::virtual_clock_start()));
        GaMemorySetup();
        return true;
    }();
    (void)ready;
    if (size < 1)
        return 0;
    platform::transports_reset();
    platform::dos_memory_reset();
    {
        platform::IpxBus bus;
        Peer peer;
        peer.node = bus.join();
        uint16_t opened = 0;
        peer.node->open_socket(PEER_SOCKET, &opened);
        peer.node->own_address(peer.address.network, peer.address.node);
        set_ipx_socket(peer.address, opened);
        for (int i = 0; i < 4; ++i)
            write_le32(peer.key + 4 * i, APP.words[i]);
        platform::Transport t{};
        t.pump = [](void* self) { static_cast<Peer*>(self)->pump(); };
        t.context = &peer;
        const int handle = platform::register_transport(t);
        platform::set_ipx_transport_opener(
            [&bus](std::string*) -> std::unique_ptr<platform::IpxTransport> { return bus.join(); });

        auto* provider = new IPXServiceProvider;
        bool running = provider->Init(APP, 0, nullptr, 0) == 0;
        if (running)
            running = (data[0] & 1) ? join(*provider, peer) : provider->Start("FUZZ", "HOST", 4, nullptr) == 0;

        size_t at = 1;
        for (int n = 0; running && n < MOST_DATAGRAMS && at + 2 <= size; ++n) {
            const uint16_t word = static_cast<uint16_t>(data[at] | data[at + 1] << 8);
            at += 2;
            const size_t length = std::min<size_t>(word & 0x7FFF, size - at);
            std::vector<uint8_t> d(data + at, data + at + std::min<size_t>(length, platform::IPX_MAX_DATA));
            at += length;
            if ((word & 0x8000) && d.size() >= IPX_KEY_OFFSET + IPX_KEY_SIZE)
                std::memcpy(&d[IPX_KEY_OFFSET], peer.key, IPX_KEY_SIZE);
            peer.send(provider->game_socket, d.data(), d.size());
            provider->PollPackets();
            provider->Receive(RECEIVE_ALL);
        }
        if (provider->initialised)
            provider->Release();
        delete provider;
        platform::unregister_transport(handle);
        platform::set_ipx_transport_opener(nullptr);
    }
    platform::transports_reset();
    return 0;
}
