// Session and data packets that a client of an IPX session must refuse: a
// packet not from the address of the player it names (a stranger on the
// network, or a member claiming another id), an add not from the host or
// of an id at or above the session's largest number of players, and a
// delete of the host not from the host. A refused packet is neither
// acknowledged nor applied, and it is counted; the host's own adds and
// deletes, and a member's own data, still go through.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "net/service_provider.h"
#include "tests/net/ipx_peer.h"

namespace {

enum class From { HOST, MEMBER, STRANGER };

struct Forgery {
    const char* what;
    From from;
    IpxTag tag;
    uint32_t claimed; // the packet's sender id
    uint32_t named;   // the row of a "GNSA"/"GNSD", the id of an add or a delete
    uint32_t type;    // the message of a "GNDN"/"GNDG"
    bool refused;
};

// The provider joins a session of largest number 4 as player 2: the host
// (0) and a member (1) are scripted peers, and a stranger on the same
// network is in no session.
struct IpxForgedTest : IpxProviderTest {
    HostModel model;
    ScriptedPeer* host_peer = nullptr;
    ScriptedPeer* member = nullptr;
    ScriptedPeer* stranger = nullptr;

    void join()
    {
        ScriptedPeer& h = peer();
        ScriptedPeer& m = peer(0x5001);
        ScriptedPeer& s = peer(0x5002);
        play_host(h, model);
        m.id = 1;
        m.behave_as_client("MEMBER");
        model.rows.push_back(m.row("MEMBER"));
        s.id = 3;
        s.behave_as_client("STRANGER");
        model.next_id = 2;
        h.script = [this, inner = h.script](ScriptedPeer& self, const PeerPacket& p) {
            if (p.tag() == TAG_GNCJ && model.rows.size() == 2) {
                IpxPlayerRow own = p.as<IpxJoinRequest>().row;
                own.id = 2;
                model.rows.push_back(own);
            }
            inner(self, p);
        };
        init();
        provider->EnumerateSessions(nullptr, 0);
        provider->EnumerateSessions(nullptr, 0);
        ASSERT_EQ(provider->Join(&provider->sessions[0], "ME", nullptr), 0);
        ASSERT_EQ(provider->player_count, 3u);
        host_peer = &h;
        member = &m;
        stranger = &s;
    }
    ScriptedPeer& sender(From from) const
    {
        return from == From::HOST ? *host_peer : from == From::MEMBER ? *member : *stranger;
    }
    // What the provider delivered after a pass.
    std::vector<std::vector<uint8_t>> delivered()
    {
        run_ms(10);
        provider->PollPackets();
        std::vector<std::vector<uint8_t>> out;
        for (std::vector<uint8_t> m = read(); !m.empty(); m = read())
            out.push_back(m);
        return out;
    }
};

std::vector<uint8_t> carried(uint32_t type, uint32_t id)
{
    std::vector<uint8_t> m(type == ADD_PLAYER_MSG ? ServiceProvider::AddPlayerMessageSize("GHOST") : 8);
    if (type == ADD_PLAYER_MSG)
        ServiceProvider::EncodeAddPlayerMessage(m.data(), id, "GHOST");
    else if (type == DELETE_PLAYER_MSG)
        ServiceProvider::EncodeDeletePlayerMessage(m.data(), id);
    else
        ServiceProvider::EncodeMessageStub(m.data(), 4, type, 0);
    return m;
}

TEST_F(IpxForgedTest, PacketsNotFromThePlayerTheyNameOrAskingWhatOnlyTheHostMayAskAreRefused)
{
    const Forgery cases[] = {
        {"a stranger's delete of the host in the host's name", From::STRANGER, TAG_GNDN, 0, 0, DELETE_PLAYER_MSG, true},
        {"a stranger's leave of the host in the host's name", From::STRANGER, TAG_GNSD, 0, 0, 0, true},
        {"a stranger's add in the host's name", From::STRANGER, TAG_GNSA, 0, 3, 0, true},
        {"a stranger's guaranteed data in the member's name", From::STRANGER, TAG_GNDG, 1, 0, WHOLE_MSG, true},
        {"a member's delete of the host in the host's name", From::MEMBER, TAG_GNDN, 0, 0, DELETE_PLAYER_MSG, true},
        {"a member's data in the host's name", From::MEMBER, TAG_GNDN, 0, 0, WHOLE_MSG, true},
        {"a member's own delete of the host", From::MEMBER, TAG_GNDG, 1, 0, DELETE_PLAYER_MSG, true},
        {"a member's own leave of the host", From::MEMBER, TAG_GNSD, 1, 0, 0, true},
        {"a member's own add", From::MEMBER, TAG_GNSA, 1, 3, 0, true},
        {"a member's own add in data", From::MEMBER, TAG_GNDN, 1, 3, ADD_PLAYER_MSG, true},
        {"the host's add of id 4", From::HOST, TAG_GNSA, 0, 4, 0, true},
        {"the host's add of id 1215113 in data", From::HOST, TAG_GNDN, 0, 1215113, ADD_PLAYER_MSG, true},
        {"the host's add of id 3", From::HOST, TAG_GNSA, 0, 3, 0, false},
        {"the host's delete of the member", From::HOST, TAG_GNDG, 0, 1, DELETE_PLAYER_MSG, false},
        {"the member's own data", From::MEMBER, TAG_GNDN, 1, 0, WHOLE_MSG, false},
        {"the member's own leave", From::MEMBER, TAG_GNSD, 1, 1, 0, false},
    };
    for (const Forgery& c : cases) {
        SCOPED_TRACE(c.what);
        join();
        ScriptedPeer& s = sender(c.from);
        s.id = c.claimed;
        if (c.tag == TAG_GNSA || c.tag == TAG_GNSD) {
            IpxPlayerRow row = c.named == 1 ? member->row("MEMBER") : host_peer->row("NEWCOMER");
            row.id = c.named;
            // A name that fills its field is cut inside it.
            if (c.tag == TAG_GNSA)
                std::memset(row.name, 'M', sizeof row.name);
            s.send(provider->game_socket, s.control(c.tag, row, 41));
        } else {
            s.send(provider->game_socket, s.data(c.tag, carried(c.type, c.named), 0, 42));
        }
        const std::vector<std::vector<uint8_t>> got = delivered();
        const IpxTag answer = c.tag == TAG_GNDG ? TAG_GNDA : TAG_GNSK;
        const bool answered = c.tag != TAG_GNDN;
        if (c.refused) {
            EXPECT_TRUE(got.empty());
            EXPECT_EQ(provider->refused_packets, 1u);
            EXPECT_EQ(s.count(answer), 0u);
            EXPECT_EQ(provider->player_count, 3u);
            EXPECT_TRUE(ipx_row_in_use(provider->player_rows[0]));
            EXPECT_TRUE(said("IPXServiceProvider refused"));
        } else {
            ASSERT_EQ(got.size(), 1u);
            EXPECT_EQ(got[0][3], c.tag == TAG_GNSA ? ADD_PLAYER_MSG : c.tag == TAG_GNSD ? DELETE_PLAYER_MSG : c.type);
            EXPECT_EQ(provider->refused_packets, 0u);
            EXPECT_EQ(s.count(answer), answered ? 1u : 0u);
            if (c.tag == TAG_GNSA) {
                EXPECT_EQ(std::string(provider->player_rows[3].name), std::string(31, 'M'));
            }
        }
        provider->Release();
        delete provider;
        provider = nullptr;
        peers.clear();
        model = HostModel{};
        texts.clear();
    }
}

} // namespace
