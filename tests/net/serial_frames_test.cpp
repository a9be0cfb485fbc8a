// One frame receiver stepped byte by byte over frames built by the test's
// own writer: where it completes, where it gives up, and that a complete
// frame takes nothing more.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "net/serial_frames.h"
#include "tests/net/serial_peer.h"

namespace {

using peer::Bytes;
using peer::operator+;

const Bytes M = peer::message(0, 2, {7, 8, 9});

// Drops the final byte, so a frame that was whole ends one byte short; the "cut_short" case
// expects the receiver to stay active but never complete.
Bytes without_last(Bytes b)
{
    b.pop_back();
    return b;
}

// Spoils one byte of an otherwise good frame: the cases pass the offset and the value that takes
// its place, and expect the receiver to give up.
Bytes with(Bytes b, size_t at, uint8_t value)
{
    b[at] = value;
    return b;
}

// The state expected once every byte is stepped: `complete` is checked only when `active` holds,
// and kind, sequence and message only when `complete` holds.
struct ReceiverCase {
    const char* name;
    Bytes bytes;
    bool active;
    bool complete;
    uint8_t kind;
    uint8_t sequence;
    Bytes message; // header and payload of a complete plain or guaranteed frame
};

class FrameReceiverTest : public ::testing::TestWithParam<ReceiverCase> {};

TEST_P(FrameReceiverTest, FollowsOneFrame)
{
    const ReceiverCase& c = GetParam();
    SerialFrameReceiver r;
    // A receiver is idle until Start; the cases then feed their bytes one at a time through Step.
    EXPECT_FALSE(r.IsActive());
    r.Start();
    for (uint8_t b : c.bytes)
        r.Step(b);
    EXPECT_EQ(r.IsActive(), c.active);
    if (!c.active)
        return;
    EXPECT_EQ(r.IsComplete(), c.complete);
    if (!c.complete)
        return;
    EXPECT_EQ(r.FrameKind(), c.kind);
    EXPECT_EQ(r.Sequence(), c.sequence);
    // An ACK frame carries no message, so the ack case's empty `message` is never compared.
    if (c.kind != FRAME_ACK) {
        ASSERT_EQ(r.MessageSize(), c.message.size());
        EXPECT_EQ(Bytes(r.Message(), r.Message() + r.MessageSize()), c.message);
    }
}

// "complete_takes_no_more" feeds two whole frames and expects the first one's result, so bytes
// after a complete frame must not change it; the 1025 and 1026 payload cases pin the largest
// message the receiver accepts. The last argument names each instance after its case.
INSTANTIATE_TEST_SUITE_P(
    Frames, FrameReceiverTest,
    ::testing::Values(
        ReceiverCase{"plain", peer::plain(M), true, true, FRAME_PLAIN, 0, M},
        ReceiverCase{"guaranteed", peer::guaranteed(200, M), true, true, FRAME_GUARANTEED, 200, M},
        ReceiverCase{"ack", peer::ack(17), true, true, FRAME_ACK, 17, {}},
        ReceiverCase{"complete_takes_no_more", peer::plain(M) + peer::plain(M), true, true, FRAME_PLAIN, 0, M},
        ReceiverCase{"not_a_marker", Bytes{0x1C}, false, false, 0, 0, {}},
        ReceiverCase{"broken_marker", with(peer::plain(M), 2, 0x53), false, false, 0, 0, {}},
        ReceiverCase{"mixed_marker", Bytes{0x1B, 0xCA, 0x67, 0x72}, false, false, 0, 0, {}},
        ReceiverCase{"wrong_sum", with(peer::ack(17), 5, 0x00), false, false, 0, 0, {}},
        ReceiverCase{"sum_of_wrong_sequence", with(peer::guaranteed(1, M), 4, 2), false, false, 0, 0, {}},
        ReceiverCase{"header_of_1026", peer::plain(peer::message(0, 0, Bytes(1026, 1))), false, false, 0, 0, {}},
        ReceiverCase{"header_of_1025", peer::plain(peer::message(0, 0, Bytes(1025, 1))), true, true, FRAME_PLAIN, 0,
                     peer::message(0, 0, Bytes(1025, 1))},
        ReceiverCase{"cut_short", without_last(peer::plain(M)), true, false, 0, 0, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// The handler's frame writers must give, byte for byte, what the test's own writer gives; the ACK
// writer returns no size, so FRAME_ACK_SIZE bytes are compared.
TEST(SerialFrameWriters, WriteWhatTheReceiverTakes)
{
    uint8_t frame[FRAME_GUARANTEED_LIMIT];
    const uint32_t size = build_guaranteed_frame(frame, 9, M.data(), static_cast<uint32_t>(M.size()));
    EXPECT_EQ(Bytes(frame, frame + size), peer::guaranteed(9, M));
    build_ack_frame(frame, 250);
    EXPECT_EQ(Bytes(frame, frame + FRAME_ACK_SIZE), peer::ack(250));
}

} // namespace
