// A paged transfer over the serial provider on an in-memory line, with the
// test playing the sending machine as the library sends: each page once the
// one before it is acknowledged. A page that comes while the receiver's
// request for its window still waits for its acknowledgement is kept.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "net/network.h"
#include "net/paged_transfer.h"
#include "serial_sp_fixture.h"

namespace {

using peer::Bytes;

constexpr uint32_t BLOCK = 5 * TRANSFER_PAGE_SIZE - 100; // two windows: pages 0 to 3, then 4
const NetAppId TRANSFER_APP{{9, 9, 9, 9}};

uint8_t block_byte(uint32_t i) { return static_cast<uint8_t>(i * 13 + i / TRANSFER_PAGE_SIZE); }

Bytes transfer_command(uint32_t command, std::initializer_list<uint32_t> words, const Bytes& bytes = {})
{
    Bytes payload;
    append_le32(payload, command);
    for (uint32_t w : words)
        append_le32(payload, w);
    payload.insert(payload.end(), bytes.begin(), bytes.end());
    return peer::message(UNIDIRECTIONAL_MSG, 0, payload);
}

Bytes page(uint32_t number)
{
    Bytes bytes;
    for (uint32_t i = number * TRANSFER_PAGE_SIZE; i < BLOCK && i < (number + 1) * TRANSFER_PAGE_SIZE; ++i)
        bytes.push_back(block_byte(i));
    return transfer_command(DATA, {number}, bytes);
}

struct SerialTransferTest : SerialTest {
    NetPlayerInfo info[2] = {};
    // The sender's state: the pages of the window asked for, and the
    // sequence of the page awaiting its acknowledgement.
    uint32_t next_page = 0;
    uint32_t window_end = 0;
    int awaiting = -1;
    uint32_t pages_sent = 0;

    void join_as_receiver()
    {
        SerialDev dev{0, 9600, -1, 0, nullptr, nullptr, nullptr, nullptr};
        ASSERT_EQ(GaNetwork_InitByServiceType(3, TRANSFER_APP, 2, nullptr, 0, info, &dev), 0);
        other = std::make_unique<peer::SerialPeer>(std::move(SerialLines::far));
        peer::answer_joiners(*other, "HOST");
        uint32_t index = 9;
        ASSERT_EQ(GaNetwork_Join(nullptr, "JOAN", &index, nullptr), 0);
        other->poll();
    }
    void send_page(peer::SerialPeer& p)
    {
        awaiting = p.sequence;
        p.send_guaranteed(page(next_page++));
        ++pages_sent;
    }
};

TEST_F(SerialTransferTest, APageThatComesWhileTheWindowsRequestAwaitsItsAcknowledgementIsKept)
{
    join_as_receiver();
    other->on_frame = [this](peer::SerialPeer& p, const peer::Frame& f) {
        if (f.kind == peer::GUARANTEED && f.type() == UNIDIRECTIONAL_MSG && f.message.size() >= 16 &&
            read_le32(f.message.data() + 4) == CTS) {
            next_page = read_le32(f.message.data() + 8);
            window_end = read_le32(f.message.data() + 12);
            send_page(p);
        } else if (f.kind == peer::ACK && awaiting == f.sequence) {
            awaiting = -1;
            if (next_page <= window_end)
                send_page(p);
        }
    };
    other->send_guaranteed(transfer_command(RTS, {BLOCK, TRANSFER_PAGE_SIZE, TRANSFER_WINDOW}));
    std::vector<uint8_t> received(BLOCK);
    EXPECT_EQ(GaNetwork_Receive(0, received.data(), BLOCK), BLOCK);
    EXPECT_EQ(pages_sent, 5u);
    for (uint32_t i = 0; i < BLOCK; ++i)
        ASSERT_EQ(received[i], block_byte(i)) << i;
    other->poll();
    const auto commands = other->of(peer::GUARANTEED, UNIDIRECTIONAL_MSG);
    ASSERT_EQ(commands.size(), 3u); // two windows asked for, then the end
    EXPECT_EQ(read_le32(commands[2].message.data() + 4), END);
}

} // namespace
