// The IPX provider's data on the in-memory bus: guaranteed messages under
// loss, repeats and late acknowledgements, the receive slots, and the
// limits of a data packet.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "library/clock.h"
#include "tests/net/ipx_peer.h"

namespace {

// A system message of `size` bytes in all that carries the number n.
std::vector<uint8_t> numbered(uint32_t n, uint32_t size = 16)
{
    std::vector<uint8_t> m(size, 0xA5);
    write_le32(m.data(), header(size - 4, SYSTEM_USER_MSG));
    m[4] = 0x50;
    write_le32(&m[5], n);
    return m;
}

uint32_t number_of(const uint8_t* message) { return read_le32(message + 5); }

struct IpxDataTest : IpxProviderTest {
    ScriptedPeer* client = nullptr;

    // The provider hosts; one scripted client has joined as player 1.
    void session(const platform::IpxBusFaults& faults = {})
    {
        make_bus(faults);
        host();
        client = &peer();
        join_peer(*client, "CLIENT");
        ASSERT_EQ(client->id, 1u);
        while (!read().empty()) {
        }
    }
    // Reads every message the provider delivers within `ms`.
    std::vector<std::vector<uint8_t>> read_for(uint32_t ms, size_t until_count = SIZE_MAX)
    {
        std::vector<std::vector<uint8_t>> out;
        const uint64_t until = platform::clock().milliseconds() + ms;
        while (platform::clock().milliseconds() < until && out.size() < until_count) {
            std::vector<uint8_t> m = read();
            if (m.empty())
                platform::wait_for_traffic(10);
            else
                out.push_back(std::move(m));
        }
        return out;
    }
};

TEST_F(IpxDataTest, AThousandGuaranteedMessagesSentUnderLossArriveOnceAndInOrder)
{
    session({42, 100, 20, 0, 30}); // a tenth lost, some doubled, delays that reorder
    int failed = 0;
    for (uint32_t n = 0; n < 1000; ++n)
        failed += provider->SendMessage(1, numbered(n).data(), 1) != 0;
    run_ms(200);
    EXPECT_EQ(failed, 0);
    ASSERT_EQ(client->delivered.size(), 1000u);
    for (uint32_t n = 0; n < 1000; ++n)
        EXPECT_EQ(number_of(client->delivered[n].as<IpxDataPacket>().message), n);
    // Resends happened: more data packets reached the client than messages.
    EXPECT_GT(client->count(TAG_GNDG), 1050u);
}

TEST_F(IpxDataTest, AThousandGuaranteedMessagesReceivedUnderLossAreDeliveredOnceAndInOrder)
{
    session({7, 100, 20, 0, 30});
    // The client sends them one at a time, again every second until acknowledged.
    uint32_t next = 0;
    uint8_t outstanding = 0;
    uint64_t sent_at = 0;
    client->ack_data = false;
    const auto send_next = [&](ScriptedPeer& self) {
        outstanding = static_cast<uint8_t>(next);
        self.send(provider->game_socket, self.data(TAG_GNDG, numbered(next), static_cast<uint8_t>(next), outstanding));
        sent_at = platform::clock().milliseconds();
    };
    client->script = [&](ScriptedPeer& self, const PeerPacket& p) {
        if (p.tag() == TAG_GNDA && p.as<IpxPacketHeader>().counter == outstanding && next < 1000 &&
            p.as<IpxPacketHeader>().sender == 0) {
            if (++next < 1000)
                send_next(self);
        }
    };
    client->tick = [&](ScriptedPeer& self) {
        if (next < 1000 && platform::clock().milliseconds() - sent_at >= 1000)
            send_next(self);
    };
    send_next(*client);
    const auto got = read_for(600000, 1000);
    ASSERT_EQ(got.size(), 1000u);
    for (uint32_t n = 0; n < 1000; ++n) {
        EXPECT_EQ(number_of(got[n].data()), n);
    }
    EXPECT_EQ(provider->receive_sequences[1], static_cast<uint8_t>(1000));
    EXPECT_GT(client->sent_count(TAG_GNDG), 1050u);
    EXPECT_TRUE(read_for(2000).empty());
}

TEST_F(IpxDataTest, AGuaranteedPacketReceivedTwiceIsDeliveredOnceAndAcknowledgedTwice)
{
    session();
    const IpxDataPacket d = client->data(TAG_GNDG, numbered(5), 0, 77);
    client->send(provider->game_socket, d);
    client->send(provider->game_socket, d);
    const auto got = read_for(500);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(number_of(got[0].data()), 5u);
    const std::vector<PeerPacket> acks = client->of(TAG_GNDA);
    ASSERT_EQ(acks.size(), 2u);
    for (const PeerPacket& a : acks) {
        EXPECT_EQ(a.bytes.size(), IPX_DATA_ACK_SIZE);
        EXPECT_EQ(+a.as<IpxPacketHeader>().counter, 77);
        EXPECT_EQ(+a.as<IpxPacketHeader>().sender, 0u);
    }
    // The next sequence is delivered.
    client->send(provider->game_socket, client->data(TAG_GNDG, numbered(6), 1, 78));
    const auto next = read_for(500);
    ASSERT_EQ(next.size(), 1u);
    EXPECT_EQ(number_of(next[0].data()), 6u);
}

TEST_F(IpxDataTest, AnUnacknowledgedSendGoesSixTimesAndALateAcknowledgementIsDropped)
{
    session();
    client->ack_data = false;
    const uint32_t began = GaTimerHundredths();
    EXPECT_EQ(provider->SendMessage(1, numbered(1).data(), 1), -1);
    EXPECT_GT(GaTimerHundredths() - began, IPX_DATA_WAIT);
    EXPECT_TRUE(said("DIDN'T GET AN ACK\n"));
    run_ms(50);
    const std::vector<PeerPacket> sends = client->of(TAG_GNDG);
    ASSERT_EQ(sends.size(), 6u);
    const uint8_t gave_up = sends[0].as<IpxDataPacket>().header.counter;
    for (const PeerPacket& p : sends)
        EXPECT_EQ(+p.as<IpxDataPacket>().header.counter, gave_up);

    // The late acknowledgement arrives while the next message is sent: it
    // is not taken for that one's, which fails as well.
    client->script = [&](ScriptedPeer& self, const PeerPacket& p) {
        if (p.tag() != TAG_GNDG)
            return;
        IpxPacketHeader late{};
        set_tag(late, TAG_GNDA);
        late.sender = self.id;
        late.counter = gave_up;
        self.send(p.source, late);
    };
    EXPECT_EQ(provider->SendMessage(1, numbered(2).data(), 1), -1);
    // Acknowledged, a message goes through: the blocks listen again.
    client->behave_as_client("CLIENT");
    client->ack_data = true;
    EXPECT_EQ(provider->SendMessage(1, numbered(3).data(), 1), 0);
}

TEST_F(IpxDataTest, WithAllSlotsFullAFurtherMessageIsLostButStillAcknowledged)
{
    session();
    for (uint8_t n = 0; n <= IPX_RECEIVE_SLOTS; ++n)
        client->send(provider->game_socket, client->data(TAG_GNDG, numbered(n), n, n));
    // Polling fills the slots without reading them.
    const uint64_t until = platform::clock().milliseconds() + 500;
    while (platform::clock().milliseconds() < until)
        if (provider->PollPackets() == 0)
            platform::wait_for_traffic(10);
    EXPECT_EQ(client->count(TAG_GNDA), IPX_RECEIVE_SLOTS + 1);
    EXPECT_TRUE(said("receive slots full"));
    const auto got = read_for(200);
    ASSERT_EQ(got.size(), IPX_RECEIVE_SLOTS);
    for (uint32_t n = 0; n < IPX_RECEIVE_SLOTS; ++n)
        EXPECT_EQ(number_of(got[n].data()), n);
}

TEST_F(IpxDataTest, ASmallBufferReadsNothingAndAPeekLeavesTheMessage)
{
    session();
    client->send(provider->game_socket, client->data(TAG_GNDN, numbered(9, 40), 0, 1));
    run_ms(10);
    provider->PollPackets();
    uint8_t buffer[64];
    uint32_t sender = 99;
    uint32_t size = 39;
    EXPECT_EQ(provider->ReadMessage(&sender, buffer, &size), 0);
    EXPECT_EQ(sender, 99u);
    for (int peek = 0; peek < 3; ++peek) {
        size = sizeof buffer;
        ASSERT_EQ(provider->PeekMessage(&sender, buffer, &size), 1);
        EXPECT_EQ(size, 40u);
        EXPECT_EQ(sender, 1u);
        EXPECT_EQ(number_of(buffer), 9u);
    }
    size = 40;
    EXPECT_EQ(provider->ReadMessage(&sender, buffer, &size), 1);
    size = sizeof buffer;
    EXPECT_EQ(provider->PeekMessage(&sender, buffer, &size), 0);
    EXPECT_EQ(size, 0u);
}

TEST_F(IpxDataTest, MessagesAreReadInTheOrderTheyCameWhicheverSlotTheyFilled)
{
    session();
    for (uint8_t n = 0; n < 2; ++n)
        client->send(provider->game_socket, client->data(TAG_GNDN, numbered(n), 0, n));
    run_ms(10);
    provider->PollPackets();
    ASSERT_EQ(number_of(read().data() + 0), 0u); // slot 0 is free again, slot 1 still holds message 1
    // Message 2 arrives while the provider waits for an acknowledgement of
    // its own: it takes the free slot 0, but came after message 1.
    client->script = [&](ScriptedPeer& self, const PeerPacket& p) {
        if (p.tag() != TAG_GNDG)
            return;
        self.send(provider->game_socket, self.data(TAG_GNDN, numbered(2), 0, 2));
        self.acknowledge_data(p);
    };
    ASSERT_EQ(provider->SendMessage(1, numbered(100).data(), 1), 0);
    EXPECT_TRUE(provider->receive_slots[0].filled);
    EXPECT_EQ(number_of(read().data()), 1u);
    EXPECT_EQ(number_of(read().data()), 2u);
}

TEST_F(IpxDataTest, AMessageIsSentWholeOrRefused)
{
    session();
    client->behave_as_client("CLIENT");
    // 530 bytes, header included, fill a data packet's message.
    EXPECT_EQ(provider->SendMessage(1, numbered(1, IPX_MAX_MESSAGE).data(), 0), 0);
    EXPECT_EQ(provider->SendMessage(1, numbered(2, IPX_MAX_MESSAGE + 1).data(), 0), -1);
    EXPECT_TRUE(said("Invalid length: 531 vs 530\n"));
    run_ms(10);
    ASSERT_EQ(client->count(TAG_GNDN), 1u);
    const PeerPacket p = client->of(TAG_GNDN)[0];
    EXPECT_EQ(p.bytes.size(), IPX_DATA_SIZE);
    EXPECT_EQ(std::memcmp(p.bytes.data() + 12, numbered(1, IPX_MAX_MESSAGE).data(), IPX_MAX_MESSAGE), 0);
    // Unguaranteed: once, no sequence, no wait.
    EXPECT_EQ(+p.as<IpxDataPacket>().header.sequence, 0);
    EXPECT_EQ(provider->send_sequences[1], 0);

    const struct {
        uint32_t destination;
        const char* note;
    } refused[] = {{7, "Invalid player id 7\n"}, {40, "Invalid player id 40\n"}, {2, "sender->SocketNumber = FALSE\n"}};
    for (const auto& r : refused) {
        EXPECT_EQ(provider->SendMessage(r.destination, numbered(3).data(), 1), -1) << r.destination;
        EXPECT_TRUE(said(r.note)) << r.note;
    }
}

TEST_F(IpxDataTest, DataFromOutsideTheRowsOrClaimingMoreThanItCarriesIsDropped)
{
    session();
    // A sender id beyond the rows and the sequence tables: no delivery, no acknowledgement.
    ScriptedPeer& stranger = peer(0x5200);
    for (uint32_t id : {5u, 31u, 200u, 0xFFFFFFFFu}) {
        stranger.id = id;
        stranger.send(provider->game_socket, stranger.data(TAG_GNDG, numbered(id), 0, 1));
    }
    // A message whose header claims more than a data packet carries.
    std::vector<uint8_t> liar = numbered(8);
    write_le32(liar.data(), header(600, SYSTEM_USER_MSG));
    client->send(provider->game_socket, client->data(TAG_GNDN, liar, 0, 3));
    // And one cut short on the wire: 40 bytes claimed, 20 sent.
    std::vector<uint8_t> cut = packet_bytes(client->data(TAG_GNDN, numbered(9, 40), 0, 4), 12 + 20);
    client->send(provider->game_socket, cut);
    EXPECT_TRUE(read_for(500).empty());
    EXPECT_EQ(stranger.count(TAG_GNDA), 0u);
    EXPECT_TRUE(said("data from player 200 outside the rows"));
    EXPECT_TRUE(said("data packet claims 604 bytes, dropped"));
    EXPECT_TRUE(said("data packet claims 40 bytes, dropped"));
    // The session goes on.
    client->send(provider->game_socket, client->data(TAG_GNDG, numbered(10), 0, 5));
    const auto got = read_for(500);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(number_of(got[0].data()), 10u);
}

TEST_F(IpxDataTest, APassThatTookPacketsCountsAsTrafficForTheLoopsThatWait)
{
    session();
    provider->Receive(RECEIVE_ALL);
    const uint32_t idle = provider->MessagesTaken();
    provider->Receive(RECEIVE_ALL);
    EXPECT_EQ(provider->MessagesTaken(), idle); // nothing came: a loop may wait
    client->send(provider->game_socket, client->data(TAG_GNDN, numbered(1), 0, 1));
    run_ms(10);
    // The pass only fills a slot; the message is delivered by the next
    // receipt, which the loop must not wait for.
    provider->Receive(RECEIVE_ALL);
    EXPECT_GT(provider->MessagesTaken(), idle);
    EXPECT_EQ(number_of(read().data()), 1u);
}

} // namespace
