// The cost of one lock-step exchange: the network library hosts a session
// of four over its IPX provider on the in-memory bus, under the virtual
// clock; three scripted clients answer each composite with their next
// record at once.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

#include "../tests/net/ipx_datagram.h"
#include "library/memory.h"
#include "net/ipx_packets.h"
#include "net/ipx_service_provider.h"
#include "net/network.h"
#include "platform/byte_order.h"
#include "platform/clock.h"
#include "platform/dosmem.h"
#include "platform/ipx_bus.h"
#include "platform/transports.h"

namespace {

// Each player contributes RECORD bytes, so the composite is 60 bytes for four players.
constexpr uint32_t RECORD = 15;
constexpr uint32_t PLAYERS = 4;
const NetAppId APP{{0x42454E43, 1, 2, 3}};

// A client on a bare bus node: it joins, acknowledges what needs it, and
// sends its record when a composite comes.
struct Client {
    // The client's own node joined on the session's bus. pump returns at once while it is null.
    std::unique_ptr<platform::IpxTransport> node;
    IpxAddress address{};
    IpxAddress host{};
    // The id stays 0 until a GNNP packet sets it, and the Session's join loop waits on that.
    uint32_t id = 0;
    // The counter goes up by one per record sent and wraps at 256.
    uint8_t counter = 0;

    void send(const IpxAddress& to, const void* data, size_t size)
    {
        const std::vector<uint8_t> d = ipx_datagram(address, to, data, size);
        node->send(d.data(), d.size());
    }
    void send_record(uint32_t sequence)
    {
        IpxDataPacket p{};
        std::memcpy(p.header.tag, "GNDN", 4);
        p.header.sender = id;
        p.header.counter = counter++;
        // The low bits hold RECORD - 4 and the sequence starts at bit 20. Sequence 3 gives 11 | 3
        // << 20 = 0x30000B.
        write_le32(p.message, (RECORD - 4) | (sequence << 20));
        // The first byte after the word carries the client's id.
        p.message[4] = static_cast<uint8_t>(id);
        send(host, &p, sizeof p);
    }
    void pump()
    {
        if (!node)
            return;
        uint8_t d[platform::IPX_MAX_DATAGRAM];
        // The loop drains every datagram waiting on the client's socket and stops when receive
        // returns 0.
        for (size_t size; (size = node->receive(ipx_socket(address), d)) != 0;) {
            // The packet starts after the IPX header that ipx_datagram wrapped around it.
            const uint8_t* p = d + platform::IPX_HEADER_SIZE;
            IpxPacketHeader h;
            std::memcpy(&h, p, sizeof h);
            if (std::memcmp(h.tag, "GNNP", 4) == 0) {
                std::memcpy(&id, p + offsetof(IpxNewPlayerPacket, row), 4);
            } else if (std::memcmp(h.tag, "GNSA", 4) == 0 || std::memcmp(h.tag, "GNSD", 4) == 0) {
                // The received control packet is sent back with its tag, sender and row replaced,
                // and the rest of it is kept.
                IpxControlPacket ack;
                std::memcpy(&ack, p, sizeof ack);
                std::memcpy(ack.header.tag, "GNSK", 4);
                ack.header.sender = id;
                ack.row.id = id;
                ack.row.address = address;
                send(host, &ack, sizeof ack);
            } else if (std::memcmp(h.tag, "GNDG", 4) == 0) {
                IpxPacketHeader ack{};
                std::memcpy(ack.tag, "GNDA", 4);
                ack.sender = id;
                // The acknowledgement echoes the counter of the packet it answers.
                ack.counter = h.counter;
                send(host, &ack, sizeof ack);
            } else if (std::memcmp(h.tag, "GNDN", 4) == 0) {
                const uint32_t word = read_le32(p + sizeof h);
                // Only a full composite is answered: the low 20 bits must be 56, so that 56 + 4
                // equals 60. The next sequence wraps at 15, so a composite of 5 gets 6 and one of
                // 14 gets 0.
                if ((word & 0xFFFFF) + 4 == RECORD * PLAYERS)
                    send_record((((word >> 20) & 15) + 1) % 15);
            }
        }
    }
};

struct Session {
    std::unique_ptr<platform::IpxBus> bus;
    std::vector<Client> clients;
    // The library writes each exchange's composite into this buffer, which is handed to it by
    // GaNetwork_InitByServiceType.
    uint8_t composite[RECORD * PLAYERS] = {};
    NetPlayerInfo info[PLAYERS] = {};
    int handle = -1;

    Session()
    {
        platform::set_clock(std::make_unique<platform::VirtualClock>(platform::virtual_clock_start()));
        platform::transports_reset();
        platform::dos_memory_reset();
        GaMemoryStateReset();
        GaMemorySetup();
        network_state_reset();
        provider_factories_reset();
        bus = std::make_unique<platform::IpxBus>();
        // The library's provider opens its node on the same bus as the clients. The lambda
        // captures this, so the opener is cleared in the destructor before the bus goes.
        platform::set_ipx_transport_opener(
            [this](std::string*) -> std::unique_ptr<platform::IpxTransport> { return bus->join(); });
        platform::Transport t{};
        // The registered transport pumps every client, so the scripted replies are produced
        // whenever the transports are pumped.
        t.pump = [](void* self) {
            for (Client& c : static_cast<Session*>(self)->clients)
                c.pump();
        };
        t.context = this;
        handle = platform::register_transport(t);
        GaNetwork_InitByServiceType(1, APP, PLAYERS, composite, RECORD, info, nullptr);
        uint32_t index = 0;
        GaNetwork_Create("BENCH", "HOST", &index, nullptr);
        // The provider is reached directly to read its game socket and session key, which the
        // clients' join requests need.
        auto* provider = static_cast<IPXServiceProvider*>(network_state().provider);
        clients.resize(PLAYERS - 1);
        for (size_t k = 0; k < clients.size(); ++k) {
            Client& c = clients[k];
            c.node = bus->join();
            uint16_t opened = 0;
            c.node->open_socket(0x5000, &opened);
            c.node->own_address(c.address.network, c.address.node);
            set_ipx_socket(c.address, opened);
            c.host = provider->game_socket;
            IpxJoinRequest j{};
            std::memcpy(j.header.tag, "GNCJ", 4);
            // The join request carries the provider's session key and the client's own address.
            std::memcpy(j.key, provider->session_key, IPX_KEY_SIZE);
            j.row.address = c.address;
            c.send(c.host, &j, sizeof j);
            while (c.id == 0) {
                provider->Receive(RECEIVE_ALL);
                platform::wait_for_traffic(10);
            }
        }
        // The session gets twenty more rounds of receiving and waiting before any record is sent.
        for (int i = 0; i < 20; ++i) {
            provider->Receive(RECEIVE_ALL);
            platform::wait_for_traffic(10);
        }
        // Each client sends its sequence 0 record, so the first timed exchange finds the other
        // three records waiting.
        for (Client& c : clients)
            c.send_record(0);
    }
    ~Session()
    {
        // The network is stopped before its transport and clients go, and the clients' nodes are
        // dropped before the bus they came from.
        GaNetwork_Stop();
        platform::unregister_transport(handle);
        platform::set_ipx_transport_opener(nullptr);
        clients.clear();
        bus.reset();
        platform::transports_reset();
    }
};

void BM_ExchangeOfFourPlayers(benchmark::State& state)
{
    Session session;
    uint8_t own[RECORD] = {};
    for (auto _ : state) {
        // The byte is changed every iteration, so no two successive records are the same.
        own[4] = static_cast<uint8_t>(own[4] + 1);
        benchmark::DoNotOptimize(GaNetwork_Exchange(own));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ExchangeOfFourPlayers);

} // namespace
