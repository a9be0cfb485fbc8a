// The lock-step exchange under test: the network library with its IPX
// provider on the in-memory bus, under the virtual clock, and scripted
// players beside it that play the exchange's other machines (clients
// sending their records, or a host broadcasting composites).
#pragma once
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "library/clock.h"
#include "net/exchange.h"
#include "net/network.h"
#include "tests/net/ipx_peer.h"

constexpr uint32_t RECORD = 15;
constexpr uint32_t PLAYERS = 4;
constexpr uint32_t COMPOSITE = RECORD * PLAYERS;
constexpr uint64_t NEVER = UINT64_MAX;

// A library message of `bytes` whose header the library reads.
inline std::vector<uint8_t> message(uint32_t type, uint32_t sequence, const std::vector<uint8_t>& payload)
{
    std::vector<uint8_t> m(4 + payload.size());
    write_le32(m.data(), header(static_cast<uint32_t>(payload.size()), type, sequence));
    std::memcpy(m.data() + 4, payload.data(), payload.size());
    return m;
}

inline uint32_t type_of(const uint8_t* m) { return m[3]; }
inline uint32_t sequence_of(const uint8_t* m) { return (read_le32(m) >> 20) & 15; }
inline uint64_t now_ms() { return platform::clock().milliseconds(); }

// One scripted player of the exchange.
struct Player {
    ScriptedPeer* peer = nullptr;
    IpxAddress host{}; // where it sends its records
    uint32_t frame = 0;
    uint32_t sequence = 0;
    bool answers = true;   // sends its record again when asked
    bool sends = true;     // sends its record after each composite
    uint32_t delay_ms = 0; // after the composite, before the record
    uint64_t send_at = NEVER;
    uint8_t counter = 0;
    std::vector<std::vector<uint8_t>> composites;
    std::vector<uint64_t> requests_at;         // record requests (type 5)
    std::vector<uint64_t> composite_asks;      // composite requests (type 6) a scripted host got
    std::vector<uint32_t> deleted;             // ids named by delete-player messages
    std::vector<std::vector<uint8_t>> records; // records a scripted host got

    // The player's record of its current frame: its id and frame number.
    std::vector<uint8_t> record() const
    {
        std::vector<uint8_t> payload(RECORD - 4, 0);
        payload[0] = static_cast<uint8_t>(peer->id);
        write_le32(&payload[7], frame);
        return message(USER_DATA_MSG, sequence, payload);
    }
    // The record goes at `at` (clock milliseconds); the clock's waits end there.
    void schedule(uint64_t at)
    {
        send_at = at;
        peer->due_ms = at;
    }
    void send_record() { peer->send(host, peer->data(TAG_GNDN, record(), 0, counter++)); }
    // Makes the peer a client of the exchange (and of the session).
    void play_client(const std::string& name)
    {
        peer->behave_as_client(name);
        auto base = peer->script;
        peer->script = [this, base](ScriptedPeer& self, const PeerPacket& p) {
            base(self, p);
            if (p.tag() != TAG_GNDN && p.tag() != TAG_GNDG)
                return;
            const IpxDataPacket d = p.as<IpxDataPacket>();
            const uint8_t* m = d.message;
            const uint32_t size = (read_le32(m) & 0xFFFFF) + 4;
            if (type_of(m) == USER_DATA_MSG && size == COMPOSITE) {
                composites.emplace_back(m, m + size);
                ++frame;
                sequence = (sequence_of(m) + 1) % 15;
                if (sends)
                    schedule(now_ms() + delay_ms);
            } else if (type_of(m) == REQUEST_EXCHANGE_DATA_MSG) {
                requests_at.push_back(now_ms());
                if (answers)
                    send_record();
            } else if (type_of(m) == DELETE_PLAYER_MSG) {
                deleted.push_back(read_le32(m + 4));
            }
        };
        peer->tick = [this](ScriptedPeer& self) {
            if (send_at != NEVER && now_ms() >= send_at) {
                send_at = NEVER;
                send_record();
            }
            self.due_ms = send_at;
        };
    }
};

// A scripted host of a session the library joins: it plays the session
// (HostModel), sends its player map when asked, and plays the exchange's
// host: a composite of the records it has, at its own sequence, to the
// library; composite requests noted and answered while it answers.
struct HostPlayer {
    ScriptedPeer* peer = nullptr;
    HostModel model;
    std::vector<PlayerMapEntry> map; // the map it sends, PLAYERS rows
    uint32_t sequence = 0;
    bool answers = true;    // composite requests
    size_t answer_limit = SIZE_MAX; // answers no more requests than these
    bool broadcasts = true; // a composite once the library's record came
    uint8_t send_sequence = 0;
    uint8_t counter = 0;
    std::vector<uint8_t> composite = std::vector<uint8_t>(COMPOSITE, 0);
    std::vector<std::vector<uint8_t>> records; // from the library, as they came
    std::vector<uint64_t> composite_asks;
    IpxAddress library{};

    void send_guaranteed(const IpxAddress& to, const std::vector<uint8_t>& m)
    {
        peer->send(to, peer->data(TAG_GNDG, m, send_sequence++, counter++));
    }
    void send_composite()
    {
        write_le32(composite.data(), header(COMPOSITE - 4, USER_DATA_MSG, sequence));
        peer->send(library, peer->data(TAG_GNDN, composite, 0, counter++));
    }
    void play()
    {
        play_host(*peer, model);
        auto session = peer->script;
        peer->script = [this, session](ScriptedPeer& self, const PeerPacket& p) {
            session(self, p);
            if (p.tag() != TAG_GNDG && p.tag() != TAG_GNDN)
                return;
            library = p.source;
            const IpxDataPacket d = p.as<IpxDataPacket>();
            const uint8_t* m = d.message;
            const uint32_t size = (read_le32(m) & 0xFFFFF) + 4;
            if (p.tag() == TAG_GNDG)
                self.acknowledge_data(p);
            if (type_of(m) == SYSTEM_USER_MSG && size == 5 && m[4] == SU_PLAYER_MAP_MSG) {
                std::vector<uint8_t> payload(1 + map.size() * sizeof(PlayerMapEntry));
                payload[0] = SU_PLAYER_MAP_MSG;
                std::memcpy(&payload[1], map.data(), map.size() * sizeof(PlayerMapEntry));
                send_guaranteed(p.source, message(SYSTEM_USER_MSG, 0, payload));
            } else if (type_of(m) == USER_DATA_MSG && size == RECORD) {
                records.emplace_back(m, m + size);
                std::memcpy(&composite[d.header.sender * RECORD], m, RECORD);
                if (broadcasts)
                    send_composite();
            } else if (type_of(m) == REQUEST_COMPOSITE_EXCHANGE_DATA_MSG) {
                composite_asks.push_back(now_ms());
                if (answers && composite_asks.size() <= answer_limit)
                    send_composite();
            }
        };
    }
};

inline PlayerMapEntry map_row(uint32_t id, const char* name)
{
    PlayerMapEntry e{};
    e.id = id;
    e.active = 1;
    std::snprintf(e.name, sizeof e.name, "%s", name);
    return e;
}

struct ExchangeTest : IpxProviderTest {
    uint8_t composite[COMPOSITE] = {};
    NetPlayerInfo info[PLAYERS] = {};
    std::vector<Player> players;

    void SetUp() override
    {
        IpxProviderTest::SetUp();
        owns_provider = false;
        players.reserve(8);
    }
    void TearDown() override
    {
        for (auto& p : peers) {
            p->tick = nullptr;
            p->due_ms = platform::NO_DELIVERY;
            p->behave_as_client();
        }
        if (network_state().provider)
            GaNetwork_Stop();
        IpxProviderTest::TearDown();
    }

    void init_library()
    {
        ASSERT_EQ(GaNetwork_InitByServiceType(1, IPX_TEST_APP, PLAYERS, composite, RECORD, info, nullptr), 0);
        provider = static_cast<IPXServiceProvider*>(network_state().provider);
    }
    // Takes in what the provider holds until the map has `n` players.
    void settle(uint32_t n)
    {
        const uint64_t until = now_ms() + 20000;
        for (;;) {
            uint32_t active = 0;
            for (uint32_t i = 0; i < PLAYERS; ++i)
                active += network_state().player_map[i].active;
            if (active >= n || now_ms() >= until)
                break;
            const uint32_t taken = provider->MessagesTaken();
            provider->Receive(RECEIVE_ALL);
            if (provider->MessagesTaken() == taken)
                platform::wait_for_traffic(10);
        }
    }
    // The library takes in and serves what comes for `ms`, outside an exchange.
    void serve(uint32_t ms)
    {
        const uint64_t until = now_ms() + ms;
        while (now_ms() < until) {
            provider->Receive(RECEIVE_ALL);
            platform::wait_for_traffic(10);
        }
    }
    // The library hosts; `clients` scripted players join as ids 1, 2, ...
    void host_session(uint32_t clients)
    {
        init_library();
        uint32_t index = 9;
        ASSERT_EQ(GaNetwork_Create("WARD", "HOST", &index, nullptr), 0);
        ASSERT_EQ(index, 0u);
        for (uint32_t k = 1; k <= clients; ++k) {
            ScriptedPeer& p = peer(static_cast<uint16_t>(0x5000 + k));
            join_peer(p, "C" + std::to_string(k));
            ASSERT_EQ(p.id, k);
            players.emplace_back();
            players.back().peer = &p;
            players.back().host = provider->game_socket;
            players.back().play_client("C" + std::to_string(k));
        }
        settle(clients + 1);
    }
    // The library hosts one scripted client whose records come `delay_ms`
    // after each composite, from a whole clock step on: its replies
    // measure exactly.
    Player& client_answering_in(uint32_t delay_ms)
    {
        host_session(1);
        run_ms(static_cast<uint32_t>(10 - now_ms() % 10));
        Player& client = players[0];
        client.delay_ms = delay_ms;
        client.schedule(now_ms() + delay_ms);
        return client;
    }
    // Every client sends its first record now.
    void clients_start()
    {
        for (Player& p : players)
            if (p.sends)
                p.schedule(now_ms());
    }
    // The library joins a scripted host (id 0) as player `own_id` (slot
    // and id alike), beside `others` scripted players with the other ids
    // from 1 on, who send their records to whoever they take for the host.
    void join_host(HostPlayer& host, uint32_t others, uint32_t own_id = 1)
    {
        ScriptedPeer& h = peer(0x5000);
        host.peer = &h;
        host.model.next_id = own_id;
        host.map.assign(PLAYERS, PlayerMapEntry{});
        host.map[0] = map_row(0, "HOSTPEER");
        host.map[own_id] = map_row(own_id, "ME");
        uint32_t id = 1;
        for (uint32_t k = 0; k < others; ++k, ++id) {
            if (id == own_id)
                ++id;
            ScriptedPeer& o = peer(static_cast<uint16_t>(0x5100 + k));
            o.id = id;
            o.behave_as_client("O" + std::to_string(k));
            host.map[id] = map_row(id, "OTHER");
            host.model.rows.push_back(o.row("OTHER"));
            players.emplace_back();
            players.back().peer = &o;
            players.back().host = h.address;
            players.back().play_client("O" + std::to_string(k));
        }
        host.play();
        // The library's own row, in id order: the address comes in its
        // join request.
        h.script = [&host, own_id, inner = h.script](ScriptedPeer& self, const PeerPacket& p) {
            auto& rows = host.model.rows;
            if (p.tag() == TAG_GNCJ &&
                std::none_of(rows.begin(), rows.end(), [own_id](const IpxPlayerRow& r) { return r.id == own_id; })) {
                IpxPlayerRow own = p.as<IpxJoinRequest>().row;
                own.id = own_id;
                const auto at = std::find_if(rows.begin(), rows.end(),
                                             [own_id](const IpxPlayerRow& r) { return r.id > own_id; });
                rows.insert(at, own);
            }
            inner(self, p);
        };
        init_library();
        provider->EnumerateSessions(nullptr, 0);
        provider->EnumerateSessions(nullptr, 0);
        uint32_t index = 9;
        ASSERT_EQ(GaNetwork_Join(&provider->sessions[0], "ME", &index, nullptr), 0);
        ASSERT_EQ(index, own_id);
        for (Player& p : players)
            p.host = h.address;
    }
    // A record of the library's own, for frame f.
    std::vector<uint8_t> own_record(uint32_t f)
    {
        std::vector<uint8_t> r(RECORD, 0);
        r[4] = 0xEE;
        write_le32(&r[11], f);
        return r;
    }
    uint32_t frame_in(const uint8_t* composite_bytes, uint32_t slot)
    {
        return read_le32(composite_bytes + slot * RECORD + 11);
    }
};
