// The IPX provider's tests: one provider on the in-memory bus under the
// virtual clock, and scripted peers beside it. A peer is a bare node of the
// bus with a game socket; it registers as a transport, so whenever the
// provider reads the clock or waits, the peer takes what reached it and
// answers through its script. Packets are built from the provider's own
// records, byte for byte as any peer could send them.
#pragma once
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "net/ipx_packets.h"
#include "net/ipx_service_provider.h"
#include "platform/byte_order.h"
#include "platform/dosmem.h"
#include "platform/ipx_bus.h"
#include "platform/transports.h"
#include "tests/net/counting_transport.h"
#include "tests/net/ipx_datagram.h"
#include "tests/net/net_fixture.h"

// The application identifier of the tests' sessions.
inline const NetAppId IPX_TEST_APP{{0x1234, 0xBEEF, 0x0, 0xFFFFFFFF}};

inline std::vector<uint8_t> key_bytes(const NetAppId& app)
{
    std::vector<uint8_t> key(IPX_KEY_SIZE);
    for (int i = 0; i < 4; ++i)
        write_le32(&key[4 * i], app.words[i]);
    return key;
}

struct PeerPacket {
    std::vector<uint8_t> bytes; // the IPX data
    IpxAddress source;
    IpxAddress destination;
    IpxTag tag() const { return ipx_packet_tag(bytes.data(), static_cast<uint32_t>(bytes.size())); }
    template <typename T>
    T as() const
    {
        T t{};
        std::memcpy(&t, bytes.data(), std::min(sizeof t, bytes.size()));
        return t;
    }
};

// Any packet record as the bytes it occupies.
template <typename T>
std::vector<uint8_t> packet_bytes(const T& record, size_t size = sizeof(T))
{
    std::vector<uint8_t> out(size);
    std::memcpy(out.data(), &record, std::min(size, sizeof record));
    return out;
}

inline void set_tag(IpxPacketHeader& header, IpxTag tag) { std::memcpy(header.tag, IPX_TAG_TEXT[tag], 4); }

class ScriptedPeer {
public:
    using Script = std::function<void(ScriptedPeer&, const PeerPacket&)>;

    ScriptedPeer(platform::IpxBus& bus, uint16_t socket, const NetAppId& app = IPX_TEST_APP)
        : key(key_bytes(app)), transport_(bus.join())
    {
        uint16_t opened = 0;
        transport_->open_socket(socket, &opened);
        transport_->own_address(address.network, address.node);
        set_ipx_socket(address, opened);
    }
    ScriptedPeer(const ScriptedPeer&) = delete;
    ScriptedPeer& operator=(const ScriptedPeer&) = delete;

    // Opens another socket on the peer's node (the SAP socket, say); what
    // reaches it goes through the script too.
    void listen(uint16_t socket)
    {
        uint16_t opened = 0;
        transport_->open_socket(socket, &opened);
        extra_sockets_.push_back(opened);
    }

    // Sends `data` from the peer's socket.
    void send(const IpxAddress& to, const std::vector<uint8_t>& data)
    {
        const std::vector<uint8_t> d = ipx_datagram(address, to, data.data(), data.size());
        sent.push_back(PeerPacket{data, address, to});
        transport_->send(d.data(), d.size());
    }
    template <typename T>
    void send(const IpxAddress& to, const T& record, size_t size = sizeof(T))
    {
        send(to, packet_bytes(record, size));
    }

    // Takes what has reached the socket; each packet is kept and handed to
    // the script.
    void pump()
    {
        if (tick)
            tick(*this);
        take_from(ipx_socket(address));
        for (uint16_t s : extra_sockets_)
            take_from(s);
    }

    void take_from(uint16_t socket)
    {
        uint8_t d[platform::IPX_MAX_DATAGRAM];
        for (;;) {
            const size_t size = transport_->receive(socket, d);
            if (size == 0)
                return;
            PeerPacket p;
            p.bytes.assign(d + platform::IPX_HEADER_SIZE, d + size);
            const auto* h = reinterpret_cast<const platform::IpxHeader*>(d);
            std::memcpy(p.source.socket, h->source_socket, 2);
            std::memcpy(p.source.network, h->source_network, 4);
            std::memcpy(p.source.node, h->source_node, 6);
            std::memcpy(p.destination.socket, h->destination_socket, 2);
            std::memcpy(p.destination.node, h->destination_node, 6);
            received.push_back(p);
            if (script)
                script(*this, received.back());
        }
    }

    // Packets of one tag received so far.
    std::vector<PeerPacket> of(IpxTag tag) const
    {
        std::vector<PeerPacket> out;
        for (const PeerPacket& p : received)
            if (p.tag() == tag)
                out.push_back(p);
        return out;
    }
    size_t count(IpxTag tag) const { return of(tag).size(); }
    size_t sent_count(IpxTag tag) const
    {
        size_t n = 0;
        for (const PeerPacket& p : sent)
            n += p.tag() == tag;
        return n;
    }

    // Records this peer sends, with its id, key and counter filled in.
    IpxPlayerRow row(const std::string& name) const
    {
        IpxPlayerRow r{};
        r.id = id;
        std::strncpy(r.name, name.c_str(), sizeof r.name - 1);
        r.address = address;
        return r;
    }
    IpxClientInfo query(IpxTag tag, uint32_t page = 0) const
    {
        IpxClientInfo q{};
        set_tag(q.header, tag);
        q.header.sender = id;
        std::memcpy(q.key, key.data(), IPX_KEY_SIZE);
        q.page_index = page;
        return q;
    }
    IpxJoinRequest join_request(const std::string& name) const
    {
        IpxJoinRequest j{};
        set_tag(j.header, TAG_GNCJ);
        std::memcpy(j.key, key.data(), IPX_KEY_SIZE);
        j.row = row(name);
        j.row.id = 0;
        return j;
    }
    IpxControlPacket control(IpxTag tag, const IpxPlayerRow& r, uint8_t with_counter) const
    {
        IpxControlPacket c{};
        set_tag(c.header, tag);
        c.header.sender = id;
        c.header.counter = with_counter;
        std::memcpy(c.key, key.data(), IPX_KEY_SIZE);
        c.row = r;
        return c;
    }
    IpxDataPacket data(IpxTag tag, const std::vector<uint8_t>& message, uint8_t sequence, uint8_t with_counter) const
    {
        IpxDataPacket d{};
        set_tag(d.header, tag);
        d.header.sender = id;
        d.header.counter = with_counter;
        d.header.sequence = sequence;
        std::memcpy(d.message, message.data(), std::min(message.size(), sizeof d.message));
        return d;
    }

    // Acknowledges a session packet with this peer's own row.
    void acknowledge(const PeerPacket& p, const std::string& name = "PEER")
    {
        const auto c = p.as<IpxControlPacket>();
        send(p.source, control(TAG_GNSK, row(name), c.header.counter));
    }
    void acknowledge_data(const PeerPacket& p)
    {
        const auto d = p.as<IpxDataPacket>();
        IpxPacketHeader ack{};
        set_tag(ack, TAG_GNDA);
        ack.sender = id;
        ack.counter = d.header.counter;
        send(p.source, ack);
    }

    // A joined client's ways: session packets acknowledged, its id taken
    // from "GNNP", guaranteed data delivered once per sequence and
    // acknowledged (while `ack_data`), unguaranteed data delivered.
    void behave_as_client(const std::string& name = "PEER")
    {
        script = [name](ScriptedPeer& self, const PeerPacket& p) {
            switch (p.tag()) {
            case TAG_GNNP:
                self.id = p.as<IpxNewPlayerPacket>().row.id;
                break;
            case TAG_GNSA:
            case TAG_GNSD:
                self.acknowledge(p, name);
                break;
            case TAG_GNDG: {
                const auto d = p.as<IpxDataPacket>();
                uint8_t& expected = self.expected[d.header.sender % 32];
                if (d.header.sequence == expected) {
                    ++expected;
                    self.delivered.push_back(p);
                }
                if (self.ack_data)
                    self.acknowledge_data(p);
                break;
            }
            case TAG_GNDN:
                self.delivered.push_back(p);
                break;
            default:
                break;
            }
        };
    }

    IpxAddress address{};
    uint32_t id = 0; // the player id the peer has, or claims
    uint8_t expected[32] = {};
    std::vector<PeerPacket> delivered;
    bool ack_data = true;
    std::vector<uint8_t> key;
    Script script;
    std::function<void(ScriptedPeer&)> tick; // runs at every pump, for timed scripts
    uint64_t due_ms = platform::NO_DELIVERY; // when a timed script next acts: waits end there
    std::vector<PeerPacket> received;
    std::vector<PeerPacket> sent;

private:
    std::unique_ptr<platform::IpxTransport> transport_;
    std::vector<uint16_t> extra_sockets_;
};

// A scripted host: it answers SAP queries from the node it names, "GNQH"
// with its host information, "GNCJ" with a row, and "GNQP" with pages of
// its rows.
struct HostModel {
    std::string session = "LOBBY";
    uint16_t max_players = 4;
    std::vector<IpxPlayerRow> rows; // in use, in row order
    bool answering = true;
    uint32_t next_id = 1;
    uint16_t players_claimed = 0; // 0: the number of rows
    uint16_t largest_claimed = 0; // 0: max_players
    std::vector<uint32_t> pages_asked;

    IpxHostInfo info(const ScriptedPeer& peer, IpxTag tag) const
    {
        IpxHostInfo i{};
        set_tag(i.header, tag);
        std::memcpy(i.key, peer.key.data(), IPX_KEY_SIZE);
        std::strncpy(i.session_name, session.c_str(), sizeof i.session_name);
        i.player_count = players_claimed ? players_claimed : static_cast<uint16_t>(rows.size());
        i.max_players = largest_claimed ? largest_claimed : max_players;
        return i;
    }
};

inline void play_host(ScriptedPeer& peer, HostModel& model)
{
    peer.listen(SAP_SOCKET);
    IpxPlayerRow own = peer.row("HOSTPEER");
    own.id = 0;
    model.rows.insert(model.rows.begin(), own);
    peer.script = [&model](ScriptedPeer& self, const PeerPacket& p) {
        if (ipx_socket(p.destination) == SAP_SOCKET) {
            if (!model.answering || p.bytes.size() < 4 || read_be16(p.bytes.data()) != SAP_GENERAL_QUERY)
                return;
            std::vector<uint8_t> response(SAP_RESPONSE_SIZE);
            write_be16(&response[0], SAP_GENERAL_RESPONSE);
            write_be16(&response[2], IPX_SERVICE_TYPE);
            char key_text[40];
            IPXServiceProvider::FormatAddress(self.key.data(), key_text);
            std::snprintf(reinterpret_cast<char*>(&response[4]), 48, "GN.GI.%s", key_text);
            std::memcpy(&response[SAP_NODE_OFFSET], self.address.node, 6);
            std::memcpy(&response[SAP_SOCKET_OFFSET], self.address.socket, 2);
            self.send(p.source, response);
            return;
        }
        switch (p.tag()) {
        case TAG_GNQH:
            if (model.answering)
                self.send(p.source, model.info(self, TAG_GNHI));
            break;
        case TAG_GNCJ: {
            IpxNewPlayerPacket accepted{};
            accepted.info = model.info(self, TAG_GNNP);
            accepted.row = p.as<IpxJoinRequest>().row;
            accepted.row.id = model.next_id;
            self.send(p.source, accepted);
            break;
        }
        case TAG_GNQP: {
            const uint32_t page = p.as<IpxClientInfo>().page_index;
            model.pages_asked.push_back(page);
            if (uint64_t{page} * IPX_PAGE_ROWS >= model.rows.size())
                break;
            IpxHostPlayersPacket reply{};
            reply.info = model.info(self, TAG_GNHP);
            reply.info.page_index = page;
            for (uint32_t k = 0; k < IPX_PAGE_ROWS && page * IPX_PAGE_ROWS + k < model.rows.size(); ++k)
                reply.rows[k] = model.rows[page * IPX_PAGE_ROWS + k];
            self.send(p.source, reply);
            break;
        }
        default:
            break;
        }
    };
}

// Rows of players 1 .. n - 1 at made-up addresses.
inline void add_rows(HostModel& model, uint32_t n)
{
    for (uint32_t id = 1; id < n; ++id) {
        IpxPlayerRow r{};
        r.id = id;
        std::snprintf(r.name, sizeof r.name, "P%u", id);
        set_ipx_socket(r.address, 0x6000);
        r.address.node[0] = 0x0A;
        r.address.node[5] = static_cast<uint8_t>(id);
        model.rows.push_back(r);
    }
}

// A fixture with the bus, the provider's transport opener and the provider
// under test (not initialised until a test asks). The scripted peers take
// one slot of the transport table, which holds few, after the bus's.
struct IpxProviderTest : NetTest {
    std::unique_ptr<platform::IpxBus> bus;
    Calls calls;
    MsgCallbackTable table = Calls::table();
    IPXServiceProvider* provider = nullptr;
    bool owns_provider = true; // false: the library's, which GaNetwork_Stop ends

    void SetUp() override
    {
        NetTest::SetUp();
        platform::dos_memory_reset();
        make_bus({});
        Calls::current = &calls;
        platform::Transport t{};
        t.pump = [](void* self) {
            for (auto& p : static_cast<IpxProviderTest*>(self)->peers)
                p->pump();
        };
        t.next_delivery = [](void* self) {
            uint64_t next = platform::NO_DELIVERY;
            for (auto& p : static_cast<IpxProviderTest*>(self)->peers)
                next = std::min(next, p->due_ms);
            return next;
        };
        t.context = this;
        peer_pump_ = platform::register_transport(t);
    }
    // A bus with faults of its own in place of the fault-free one.
    void make_bus(const platform::IpxBusFaults& faults)
    {
        peers.clear();
        bus.reset();
        bus = std::make_unique<platform::IpxBus>(faults);
        platform::set_ipx_transport_opener([this](std::string*) -> std::unique_ptr<platform::IpxTransport> {
            return std::make_unique<Counting>(bus->join(), &provider_sent);
        });
    }
    void TearDown() override
    {
        // A test's scripts may hold its locals, gone by now: the peers go on
        // as plain clients while the provider leaves.
        for (auto& p : peers) {
            p->tick = nullptr;
            p->due_ms = platform::NO_DELIVERY;
            p->behave_as_client();
        }
        if (provider && owns_provider) {
            if (provider->initialised)
                provider->Release();
            delete provider;
        }
        provider = nullptr;
        platform::unregister_transport(peer_pump_);
        peers.clear();
        platform::set_ipx_transport_opener(nullptr);
        bus.reset();
        Calls::current = nullptr;
        NetTest::TearDown();
    }

    IPXServiceProvider& init(const NetAppId& app = IPX_TEST_APP)
    {
        provider = new IPXServiceProvider;
        EXPECT_EQ(provider->Init(app, 0, &table, 7), 0);
        return *provider;
    }
    IPXServiceProvider& host(uint32_t max_players = 4, const char* name = "WARD")
    {
        init();
        EXPECT_EQ(provider->Start(name, "HOST", max_players, nullptr), 0);
        return *provider;
    }
    ScriptedPeer& peer(uint16_t socket = 0x5000, const NetAppId& app = IPX_TEST_APP)
    {
        peers.push_back(std::make_unique<ScriptedPeer>(*bus, socket, app));
        return *peers.back();
    }

    // Runs the clock on by `ms`, letting peers and the bus move.
    void run_ms(uint32_t ms)
    {
        const uint64_t until = platform::clock().milliseconds() + ms;
        while (platform::clock().milliseconds() < until)
            platform::wait_for_traffic(static_cast<uint32_t>(until - platform::clock().milliseconds()));
    }
    // Polls the provider until `done` or `ms` have passed.
    bool poll_until(const std::function<bool()>& done, uint32_t ms = 5000)
    {
        const uint64_t until = platform::clock().milliseconds() + ms;
        while (!done()) {
            if (platform::clock().milliseconds() >= until)
                return false;
            if (provider->PollPackets() <= 0)
                platform::wait_for_traffic(10);
        }
        return true;
    }
    // A scripted client joins the hosting provider: it asks, is given a row
    // and acknowledges the host's "GNSA".
    void join_peer(ScriptedPeer& p, const std::string& name = "PEER")
    {
        p.behave_as_client(name);
        const size_t accepted = p.count(TAG_GNNP);
        // Asked again every quarter second, as a joiner does.
        uint64_t asked = platform::clock().milliseconds();
        const IpxAddress host = provider->game_socket;
        p.tick = [&, host](ScriptedPeer& self) {
            if (self.count(TAG_GNNP) == accepted && platform::clock().milliseconds() - asked >= 250) {
                asked = platform::clock().milliseconds();
                self.send(host, self.join_request(name));
            }
        };
        p.send(host, p.join_request(name));
        ASSERT_TRUE(poll_until([&] { return p.count(TAG_GNNP) > accepted; }, 20000));
        p.tick = nullptr;
    }

    // The next message the provider delivers, or an empty vector.
    std::vector<uint8_t> read(uint32_t* sender = nullptr)
    {
        uint8_t buffer[MAX_MESSAGE_SIZE];
        uint32_t size = sizeof buffer;
        uint32_t from = 0;
        if (!provider->ReadMessage(&from, buffer, &size))
            return {};
        if (sender)
            *sender = from;
        return std::vector<uint8_t>(buffer, buffer + size);
    }

    std::vector<std::unique_ptr<ScriptedPeer>> peers;
    Counts provider_sent; // every datagram the provider's transport sent
    int peer_pump_ = -1;
};
