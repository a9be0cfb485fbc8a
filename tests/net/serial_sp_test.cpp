// The serial-link provider on an in-memory line: frames found in a byte
// stream, guaranteed delivery, the session's start, join and end, and the
// provider as the library makes it.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "net/exchange.h"
#include "net/modem_sp.h"
#include "net/serial_handler.h"
#include "net/serial_sp.h"
#include "serial_sp_fixture.h"

using peer::Bytes;

namespace {

// A 9-byte message: the 4-byte header for type 0 and sequence 3, then five payload bytes. The
// calls log shows it as "data 1 9 s3", and the too-small read expects 9 as the needed size.
const Bytes SP_M = peer::message(0, 3, {1, 2, 3, 4, 5});
// A second message, of type 4 with a 3-byte payload, 7 bytes in all, so that cases can tell which
// of two frames came through.
const Bytes SP_N = peer::message(4, 0, {0, 9, 9});

// Bytes that begin markers and break them off, a plain header announcing
// 1000 bytes, and random bytes.
Bytes noise()
{
    // Broken-off starts of each marker, then a whole plain marker whose length field reads 1000.
    // From its offset onward fewer than a hundred bytes follow, so that frame can never come
    // whole; the case checks that the provider does not stall on it and still finds the real frame
    // after.
    Bytes out = {0x1B, 0x9C, 0x52, 0x1E, 0xCA, 0x04, 0x3E, 0xBE, 0x1B, 0x1E,
                 0x04, 0x1B, 0x9C, 0x52, 0x8F, 0xE8, 0x03, 0x00, 0x00};
    // A fixed seed, so the random tail is the same bytes on every run.
    std::mt19937 rng(1234);
    for (int i = 0; i < 80; ++i)
        out.push_back(static_cast<uint8_t>(rng()));
    return out;
}

// The first `keep` bytes of a frame, for streams where a frame breaks off; `keep` must not exceed
// the frame's size.
Bytes cut(const Bytes& b, size_t keep) { return Bytes(b.begin(), b.begin() + static_cast<long>(keep)); }

// The last byte of a frame is the high byte of its 16-bit sum, so flipping one bit of it leaves
// the frame whole in length but with a sum that no longer matches.
Bytes flip_last(Bytes b)
{
    b.back() ^= 1;
    return b;
}

// A plain frame whose header announces `length` payload bytes, with its sum.
Bytes plain_of_length(uint32_t length) { return peer::plain(peer::message(0, 0, Bytes(length, 0x20))); }

// One call on the provider. The ops run in order, and after each one the peer polls and the test
// checks the acknowledgements found so far.
struct StreamOp {
    // With 's' the buffer is smaller than SP_M, so nothing is delivered and the size comes back as
    // what would be needed.
    char kind;       // r read, p peek, s read into a buffer of 4 bytes
    Bytes delivered; // empty: none
    // A running total over the whole case, not a count for this op alone.
    size_t acks;     // acknowledgements the other side has seen after it
};

// A byte stream written to the provider in one go, the reads made on it and what the peer must
// have been sent back.
struct StreamCase {
    const char* name;
    Bytes stream;
    std::vector<StreamOp> ops;
    // The sequence of every acknowledgement the provider wrote, in order, including those for
    // frames it dropped.
    Bytes ack_sequences;
    // The provider's expected receive sequence, set before the stream arrives so that a case can
    // start at 255.
    uint8_t receive_from = 0;
};

// The serial fixture with a stream case as its parameter.
class SerialStreamTest : public SerialTest, public ::testing::WithParamInterface<StreamCase> {};

// Each op peeks or reads once. The peer then polls, so that whatever the provider wrote back is
// scanned into frames before the count is checked.
TEST_P(SerialStreamTest, DeliversWhatTheStreamHolds)
{
    const StreamCase& c = GetParam();
    auto sp = make();
    // Set directly so that the wrap case can begin where a long session would stand.
    sp->receive_sequence = c.receive_from;
    // Written before any read; the provider only finds the bytes when it reads its line.
    other->write(c.stream);
    for (size_t i = 0; i < c.ops.size(); ++i) {
        const StreamOp& op = c.ops[i];
        uint8_t buffer[MAX_MESSAGE_SIZE];
        // On entry the room in the buffer, on return the size of the message or the size needed.
        uint32_t size = op.kind == 's' ? 4 : sizeof buffer;
        // Starts at 99, so that a delivered message shows the provider set the sender to 1, the
        // other machine's player.
        uint32_t sender = 99;
        const int got =
            op.kind == 'p' ? sp->PeekMessage(&sender, buffer, &size) : sp->ReadMessage(&sender, buffer, &size);
        // An empty `delivered` means the op must find nothing.
        if (op.delivered.empty()) {
            EXPECT_EQ(got, 0) << "op " << i;
        } else {
            ASSERT_EQ(got, 1) << "op " << i;
            EXPECT_EQ(Bytes(buffer, buffer + size), op.delivered) << "op " << i;
            EXPECT_EQ(sender, 1u);
        }
        // A refused read still reports SP_M's 9 bytes, and the next op in that case reads it
        // whole: the message stays queued.
        if (op.kind == 's') { // too small: the size says what would be needed
            EXPECT_EQ(size, SP_M.size());
        }
        // Acknowledgements go out while the provider reads, so the peer must poll before they
        // appear in its frames.
        other->poll();
        EXPECT_EQ(other->of(peer::ACK).size(), op.acks) << "op " << i;
    }
    // Gathers the sequences of all acknowledgements, in the order the peer found them.
    Bytes acked;
    for (const peer::Frame& f : other->of(peer::ACK))
        acked.push_back(f.sequence);
    EXPECT_EQ(acked, c.ack_sequences);
    // Nothing was awaited, so no acknowledgement changed the sending side.
    EXPECT_EQ(sp->send_sequence, 0);
    EXPECT_EQ(sp->awaiting_ack, 0u);
}

using peer::guaranteed;
using peer::plain;
using peer::operator+;

// The expected acks show the provider acknowledges a guaranteed frame when it is read, not when it
// arrives: peek_then_read has none after two peeks and one after the read. Frames it drops are
// still acknowledged as it passes them: a repeated sequence 0, a sequence 3 when 0 is due (acks 3
// then 0). A complete frame of 1025 payload bytes is skipped like an oversized header. A stray
// acknowledgement while nothing is awaited is ignored. The receive sequence runs from 255 to 0.
INSTANTIATE_TEST_SUITE_P(
    Streams, SerialStreamTest,
    ::testing::Values(
        StreamCase{"noise_then_frame", noise() + plain(SP_M), {{'r', SP_M, 0}, {'r', {}, 0}}, {}},
        StreamCase{"cut_then_whole", cut(plain(SP_M), 10) + plain(SP_N), {{'r', SP_N, 0}, {'r', {}, 0}}, {}},
        StreamCase{"cut_in_header_then_whole", cut(plain(SP_M), 6) + plain(SP_N), {{'r', SP_N, 0}}, {}},
        StreamCase{"wrong_sum", flip_last(plain(SP_M)) + plain(SP_N), {{'r', SP_N, 0}, {'r', {}, 0}}, {}},
        StreamCase{"header_of_1026", plain_of_length(1026) + plain(SP_N), {{'r', SP_N, 0}, {'r', {}, 0}}, {}},
        StreamCase{
            "complete_1025_dropped", plain_of_length(1025) + plain(SP_N), {{'p', SP_N, 0}, {'r', SP_N, 0}, {'r', {}, 0}}, {}},
        StreamCase{"back_to_back", plain(SP_M) + plain(SP_N), {{'r', SP_M, 0}, {'r', SP_N, 0}, {'r', {}, 0}}, {}},
        StreamCase{"no_payload", plain(peer::message(0, 0, {})), {{'r', peer::message(0, 0, {}), 0}}, {}},
        StreamCase{"guaranteed_twice", guaranteed(0, SP_M) + guaranteed(0, SP_M), {{'r', SP_M, 1}, {'r', {}, 2}}, {0, 0}},
        StreamCase{"peek_then_read", guaranteed(0, SP_M), {{'p', SP_M, 0}, {'p', SP_M, 0}, {'r', SP_M, 1}, {'r', {}, 1}}, {0}},
        StreamCase{"in_order", guaranteed(0, SP_M) + guaranteed(1, SP_N), {{'r', SP_M, 1}, {'r', SP_N, 2}}, {0, 1}},
        StreamCase{"other_sequence_dropped", guaranteed(3, SP_M) + guaranteed(0, SP_N), {{'r', SP_N, 2}}, {3, 0}},
        StreamCase{"receive_wraps", guaranteed(255, SP_M) + guaranteed(0, SP_N), {{'r', SP_M, 1}, {'r', SP_N, 2}}, {255, 0}, 255},
        StreamCase{"ack_while_idle", peer::ack(0) + plain(SP_N), {{'r', SP_N, 0}}, {}},
        StreamCase{"too_small_stays", plain(SP_M), {{'s', {}, 0}, {'r', SP_M, 0}}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// Mode 1 asks for guaranteed delivery; with the peer not acknowledging, SendMessage blocks until
// it gives up.
TEST_F(SerialTest, AGuaranteedMessageToASilentLineGoesNineTimesAndFails)
{
    auto sp = make();
    // The peer finds each frame but sends nothing back.
    other->auto_ack = false;
    const uint64_t start = now();
    EXPECT_EQ(sp->SendMessage(1, SP_M.data(), 1), -1);
    EXPECT_TRUE(said("  WARNING network: SerialSP::SendMessage() delivery failure\n"));
    // The peer pumps during the provider's clock reads, so each frame's `at_ms` is the time it
    // went out; this poll only picks up what is left.
    other->poll();
    const auto frames = other->of(peer::GUARANTEED);
    // Nine sends of the same frame under the same sequence 0, each about 2.5 seconds after the one
    // before.
    ASSERT_EQ(frames.size(), 9u);
    for (size_t i = 0; i < frames.size(); ++i) {
        EXPECT_EQ(frames[i].message, SP_M);
        EXPECT_EQ(frames[i].sequence, 0);
        if (i > 0) {
            EXPECT_GT(frames[i].at_ms - frames[i - 1].at_ms, 2500u);
            EXPECT_LE(frames[i].at_ms - frames[i - 1].at_ms, 2520u);
        }
    }
    // Eight gaps of about 2500 ms make some 20000 ms; the wait after the ninth send, about 2500 ms
    // more, brings the total just past 22500.
    EXPECT_GT(now() - start, 22500u);
    EXPECT_LT(now() - start, 22800u);
    EXPECT_EQ(sp->awaiting_ack, 0u);
    // A failed send leaves the sequence where it was and nothing awaited.
    EXPECT_EQ(sp->send_sequence, 0);
}

// COM2's first write is exactly one acknowledgement long, so the receiver's first acknowledgement
// is lost whole and the sender must repeat the frame.
TEST_F(SerialTest, AGuaranteedMessageWhoseFirstAcknowledgementIsLostArrivesOnce)
{
    SerialLines::com2_loses = static_cast<int>(FRAME_ACK_SIZE);
    // COM1 is made first, so that it creates the pair; without a peer its far end is left for
    // COM2.
    auto sender = make(0, false, &nil_callback_table);
    auto receiver = make(1);
    // The receiving machine reads whenever the platform pumps, as its own
    // main loop would.
    static SerialSP* reading;
    reading = receiver.get();
    platform::Transport t{};
    t.pump = [](void*) {
        // Receive reads the clock, which runs the pumps again; the flag stops that from nesting a
        // second Receive.
        static bool busy = false;
        if (busy)
            return;
        busy = true;
        reading->Receive(RECEIVE_ALL);
        busy = false;
    };
    const int handle = platform::register_transport(t);
    const uint64_t start = now();
    EXPECT_EQ(sender->SendMessage(1, SP_M.data(), 1), 0);
    // Unregistered before the receiver can go away with the transport still pointing at it.
    platform::unregister_transport(handle);
    // Over 2500 ms: the frame was delivered again only after one repeat interval.
    EXPECT_GT(now() - start, 2500u); // on the repeat
    EXPECT_LT(now() - start, 5000u);
    // The repeated frame carries sequence 0 again and is dropped, so the message is handed on
    // once.
    EXPECT_EQ(calls.log, std::vector<std::string>{"data 1 9 s3"});
    EXPECT_EQ(sender->send_sequence, 1);
    EXPECT_EQ(receiver->receive_sequence, 1);
}

// The sequence is one byte: after 255 the next send uses 0.
TEST_F(SerialTest, TheSendSequenceWrapsFrom255To0)
{
    auto sp = make();
    sp->send_sequence = 255;
    EXPECT_EQ(sp->SendMessage(1, SP_M.data(), 1), 0);
    EXPECT_EQ(sp->send_sequence, 0);
    EXPECT_EQ(sp->SendMessage(1, SP_N.data(), 1), 0);
    EXPECT_EQ(sp->send_sequence, 1);
    other->poll();
    const auto frames = other->of(peer::GUARANTEED);
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0].sequence, 255);
    EXPECT_EQ(frames[0].message, SP_M);
    EXPECT_EQ(frames[1].sequence, 0);
    EXPECT_EQ(frames[1].message, SP_N);
}

// One send and what it must give.
struct SendCase {
    const char* name;
    // Payload bytes after the 4-byte header.
    uint32_t payload;
    // 0 plain, 1 guaranteed; any other value is refused.
    uint32_t mode;
    int result;
    const char* text; // said on refusal
};

class SerialSendTest : public SerialTest, public ::testing::WithParamInterface<SendCase> {};

TEST_P(SerialSendTest, SendsOrRefuses)
{
    const SendCase& c = GetParam();
    auto sp = make();
    // A message of type 7 whose payload is `payload` bytes of 'A'.
    const Bytes message = peer::message(7, 0, Bytes(c.payload, 0x41));
    EXPECT_EQ(sp->SendMessage(1, message.data(), c.mode), c.result);
    other->poll();
    // A refused send must leave the line untouched.
    if (c.result != 0) {
        EXPECT_TRUE(said(c.text));
        EXPECT_TRUE(other->frames.empty());
        return;
    }
    ASSERT_EQ(other->frames.size(), 1u);
    EXPECT_EQ(other->frames[0].kind, c.mode ? peer::GUARANTEED : peer::PLAIN);
    EXPECT_EQ(other->frames[0].message, message);
}

// Plain and guaranteed both take a 1024-byte payload; a guaranteed one of 1025 bytes is refused
// with a warning.
INSTANTIATE_TEST_SUITE_P(
    Messages, SerialSendTest,
    ::testing::Values(SendCase{"plain", 5, 0, 0, ""}, SendCase{"plain_1024", 1024, 0, 0, ""},
                      SendCase{"guaranteed_1024", 1024, 1, 0, ""},
                      SendCase{"guaranteed_1025", 1025, 1, -1,
                               "  WARNING network: SerialSP::SendMessage() deliveryBuffer is too small\n"},
                      SendCase{"mode_2", 5, 2, -1, "  WARNING network: SerialSP::SendMessage() invalid sendMode()\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SerialTest, AnAddPlayerDuringAGuaranteedSendIsTakenButNotAnsweredWithTheSameSequence)
{
    auto sp = make();
    ASSERT_EQ(sp->Start("S", "HOST", 2, nullptr), 0);
    other->auto_ack = false;
    // The peer withholds its acknowledgement for 100 ms and sends its own add-player in the
    // meantime, so the add-player arrives while the provider's guaranteed send still awaits its
    // acknowledgement.
    other->on_frame = [this](peer::SerialPeer& p, const peer::Frame& f) {
        if (f.kind != peer::GUARANTEED)
            return;
        p.send_guaranteed(peer::add_player(1, "JOAN"));
        // Scheduled on the virtual clock; the peer writes it once the clock reaches that time.
        p.write(peer::ack(f.sequence), now() + 100);
    };
    EXPECT_EQ(sp->SendMessage(1, SP_M.data(), 1), 0);
    other->poll();
    EXPECT_EQ(other->of(peer::GUARANTEED).size(), 1u);
    // The provider acknowledges the add-player and hands it on. Its answer would be a second
    // guaranteed frame while the first is unacknowledged, which it refuses with the warning, so
    // only one guaranteed frame reaches the peer.
    EXPECT_EQ(other->of(peer::ACK).size(), 1u); // the joiner's frame was taken
    EXPECT_TRUE(said("  WARNING network: SerialSP::SendMessage() a guaranteed frame is still unacknowledged\n"));
    EXPECT_EQ(calls.log, std::vector<std::string>{"add 1 JOAN u7"});
    // The delayed acknowledgement still completes the first send, moving the sequence to 1.
    EXPECT_EQ(sp->send_sequence, 1);
}

// Any count but two is refused, and the provider keeps no session and no players.
TEST_F(SerialTest, StartTakesExactlyTwoPlayers)
{
    for (uint32_t players : {1u, 3u, 4u}) {
        auto sp = make();
        EXPECT_EQ(sp->Start("S", "HOST", players, nullptr), -1) << players;
        EXPECT_TRUE(said("  WARNING network: SerialSP::Start() maxPlayers != 2\n"));
        EXPECT_EQ(sp->started, 0u);
        EXPECT_EQ(sp->player_count, 0u);
    }
    auto sp = make();
    // The session name keeps its first 31 characters.
    ASSERT_EQ(sp->Start("A SESSION NAME LONGER THAN 31 CHARS", "HOST", 2, nullptr), 0);
    EXPECT_STREQ(sp->session_name, "A SESSION NAME LONGER THAN 31 C");
    EXPECT_EQ(sp->started, 1u);
    EXPECT_EQ(sp->local_id, 0u);
    EXPECT_EQ(sp->peer_id, 1u);
    ASSERT_EQ(sp->player_count, 1u);
    // The unary plus promotes the narrow field to int, so a failure prints a number rather than a
    // character.
    EXPECT_EQ(+sp->players[0].id, 0u);
    EXPECT_STREQ(sp->players[0].name, "HOST");
    EXPECT_EQ(+sp->players[0].local, 1u);
    EXPECT_EQ(+sp->players[0].host, 1u);
    other->poll();
    // Start sends nothing; a host only writes once a joiner's add-player arrives.
    EXPECT_TRUE(other->frames.empty()); // the host waits for nobody
}

TEST_F(SerialTest, TheHostAnswersAJoiningMachineWithItsOwnPlayer)
{
    auto sp = make();
    ASSERT_EQ(sp->Start("S", "HOST", 2, nullptr), 0);
    // The peer's own sequence 0.
    other->send_guaranteed(peer::add_player(1, "JOAN"));
    EXPECT_EQ(sp->Receive(RECEIVE_ALL), 0);
    other->poll();
    ASSERT_EQ(other->frames.size(), 2u);
    // The add-player is acknowledged before the host's own add-player goes out as the answer.
    EXPECT_EQ(other->frames[0].kind, peer::ACK); // taken, then answered
    EXPECT_EQ(other->frames[0].sequence, 0);
    EXPECT_EQ(other->frames[1].kind, peer::GUARANTEED);
    EXPECT_EQ(other->frames[1].message, peer::add_player(0, "HOST"));
    // The answer went out with sequence 0; the peer's acknowledgement moved it on to 1.
    EXPECT_EQ(sp->send_sequence, 1);
    EXPECT_EQ(sp->receive_sequence, 1);
    ASSERT_EQ(sp->player_count, 2u);
    EXPECT_EQ(+sp->players[1].id, 1u);
    EXPECT_STREQ(sp->players[1].name, "JOAN");
    EXPECT_EQ(+sp->players[1].local, 0u);
    EXPECT_EQ(+sp->players[1].host, 0u);
    // "u7" is the 7 that make passes to Init, handed back with each callback.
    EXPECT_EQ(calls.log, std::vector<std::string>{"add 1 JOAN u7"});
}

TEST_F(SerialTest, AMessageThatArrivesWhileTheAnswerWaitsLeavesTheJoinerToBeAdded)
{
    auto sp = make();
    ASSERT_EQ(sp->Start("S", "HOST", 2, nullptr), 0);
    // The answer's acknowledgement comes after a record: the record is
    // taken inside the answer's wait, before the joiner's message has been
    // handed on.
    other->auto_ack = false;
    // When the host's answer arrives, the peer first sends a plain record and only then the
    // acknowledgement.
    other->on_frame = [](peer::SerialPeer& p, const peer::Frame& f) {
        if (f.kind == peer::GUARANTEED)
            p.write(peer::plain(SP_M) + peer::ack(f.sequence));
    };
    other->write(peer::guaranteed(0, peer::add_player(1, "JOAN")));
    EXPECT_EQ(sp->Receive(RECEIVE_ALL), 0);
    // The record comes in while the host waits for the acknowledgement of its answer, and is
    // handed on before the joiner's add-player.
    EXPECT_EQ(calls.log, (std::vector<std::string>{"data 1 9 s3", "add 1 JOAN u7"}));
    ASSERT_EQ(sp->player_count, 2u);
    EXPECT_STREQ(sp->players[1].name, "JOAN");
}

// With no session started the add-player is still acknowledged, but no answer follows.
TEST_F(SerialTest, AMachineWithoutASessionTakesAnAddPlayerButDoesNotAnswer)
{
    auto sp = make();
    other->send_guaranteed(peer::add_player(1, "JOAN"));
    EXPECT_EQ(sp->Receive(RECEIVE_ALL), 0);
    other->poll();
    ASSERT_EQ(other->frames.size(), 1u);
    EXPECT_EQ(other->frames[0].kind, peer::ACK);
}

// One host behaviour and the Join outcome and duration it must give.
struct JoinCase {
    const char* name;
    // Whether the peer acknowledges the joiner's guaranteed frames.
    bool acks;
    int64_t answer_after_ms; // -1: the host never answers
    int result;
    // Bounds on the virtual time Join takes.
    uint64_t least_ms, most_ms;
};

class SerialJoinTest : public SerialTest, public ::testing::WithParamInterface<JoinCase> {};

TEST_P(SerialJoinTest, WaitsTenSecondsForTheHost)
{
    const JoinCase& c = GetParam();
    auto sp = make();
    other->auto_ack = c.acks;
    // The host's answer is scheduled `answer_after_ms` after the joiner's add-player was found.
    other->on_frame = [this, &c](peer::SerialPeer& p, const peer::Frame& f) {
        if (f.kind == peer::GUARANTEED && f.type() == ADD_PLAYER_MSG && c.answer_after_ms >= 0)
            p.send_guaranteed(peer::add_player(0, "HOST"), now() + static_cast<uint64_t>(c.answer_after_ms));
    };
    const uint64_t start = now();
    EXPECT_EQ(sp->Join(nullptr, "JOAN", nullptr), c.result);
    // Join blocks on the virtual clock, so these bounds measure its waits exactly.
    EXPECT_GE(now() - start, c.least_ms);
    EXPECT_LE(now() - start, c.most_ms);
    other->poll();
    // The joiner's add-player went out under id 1 whatever followed; the silent host gets it nine
    // times.
    const auto sent = other->of(peer::GUARANTEED, ADD_PLAYER_MSG);
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent[0].message, peer::add_player(1, "JOAN"));
    // The ids are set by Join even when it fails.
    EXPECT_EQ(sp->local_id, 1u);
    EXPECT_EQ(sp->peer_id, 0u);
    if (c.result != 0) {
        EXPECT_EQ(sp->started, 0u);
        EXPECT_EQ(sp->player_count, 0u);
        return;
    }
    EXPECT_EQ(sp->started, 1u);
    ASSERT_EQ(sp->player_count, 2u);
    EXPECT_EQ(+sp->players[0].id, 0u);
    EXPECT_STREQ(sp->players[0].name, "HOST");
    EXPECT_EQ(sp->players[0].local + sp->players[0].host, 0u);
    EXPECT_EQ(+sp->players[1].id, 1u);
    EXPECT_STREQ(sp->players[1].name, "JOAN");
    EXPECT_EQ(+sp->players[1].local, 1u);
    EXPECT_EQ(+sp->players[1].host, 0u);
    // The joiner acknowledged the host's answer, and nothing else.
    EXPECT_EQ(other->of(peer::ACK).size(), 1u); // the host's answer
}

// Answers up to ten seconds are taken. An answer at 11 s or none fails at 10 s. A host that does
// not acknowledge fails after the nine sends of a guaranteed frame, 22.5 s or more.
INSTANTIATE_TEST_SUITE_P(Hosts, SerialJoinTest,
                         ::testing::Values(JoinCase{"answers", true, 0, 0, 0, 100},
                                           JoinCase{"answers_after_9s", true, 9000, 0, 9000, 9100},
                                           JoinCase{"answers_after_11s", true, 11000, -1, 10000, 10100},
                                           JoinCase{"never_answers", true, -1, -1, 10000, 10100},
                                           JoinCase{"silent", false, -1, -1, 22500, 22800}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SerialTest, JoinRefusesANameTooLongForItsMessage)
{
    auto sp = make();
    // A 32-character name is refused before anything is written, with the warning the provider
    // gives for it.
    EXPECT_EQ(sp->Join(nullptr, std::string(32, 'J').c_str(), nullptr), -1);
    EXPECT_TRUE(said("  WARNING network: SerialSP::Start() addPlayerBuffer is too small\n"));
    other->poll();
    EXPECT_TRUE(other->frames.empty());
}

// Host and joiner as the host's machine sees them after the joiner came.
struct SerialSessionTest : SerialTest {
    std::unique_ptr<SerialSP> sp;
    // The host's machine with a session and the joiner already added. The peer's frames and the
    // calls log are then cleared, so each test sees only its own.
    void SetUp() override
    {
        SerialTest::SetUp();
        sp = make();
        ASSERT_EQ(sp->Start("S", "HOST", 2, nullptr), 0);
        other->send_guaranteed(peer::add_player(1, "JOAN"));
        ASSERT_EQ(sp->Receive(RECEIVE_ALL), 0);
        ASSERT_EQ(sp->player_count, 2u);
        ASSERT_EQ(sp->send_sequence, 1);
        ASSERT_EQ(sp->receive_sequence, 1);
        other->poll();
        other->frames.clear();
        calls.log.clear();
    }
    void TearDown() override
    {
        // The provider goes before the base TearDown stops the network and clears the serial
        // state.
        sp.reset();
        SerialTest::TearDown();
    }
};

TEST_F(SerialSessionTest, StopTellsTheOtherMachineAndStartsTheSequencesAgain)
{
    // Stop sends the host's delete-player as a guaranteed frame with the next sequence, 1, after
    // the answer's 0.
    EXPECT_EQ(sp->Stop(), 0);
    other->poll();
    const auto sent = other->of(peer::GUARANTEED);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].message, peer::delete_player(0));
    EXPECT_EQ(sent[0].sequence, 1);
    EXPECT_EQ(sp->started, 0u);
    EXPECT_EQ(sp->player_count, 0u);
    // Both sequences start again from 0 for a next session.
    EXPECT_EQ(sp->send_sequence, 0);
    EXPECT_EQ(sp->receive_sequence, 0);
    EXPECT_EQ(sp->Stop(), -1);
    EXPECT_TRUE(said("  WARNING network: SerialSP::Stop() not connected to a session\n"));
}

TEST_F(SerialSessionTest, TheOtherMachinesDeletePlayerStartsTheSequencesAgain)
{
    // Sequence 1 is the peer's next after its add-player under 0.
    other->write(peer::guaranteed(1, peer::delete_player(1)));
    EXPECT_EQ(sp->Receive(RECEIVE_ALL), 0);
    other->poll();
    ASSERT_EQ(other->of(peer::ACK).size(), 1u);
    EXPECT_EQ(other->of(peer::ACK)[0].sequence, 1);
    EXPECT_EQ(sp->send_sequence, 0);
    EXPECT_EQ(sp->receive_sequence, 0);
    // Only the host's own player is left.
    EXPECT_EQ(sp->player_count, 1u);
    EXPECT_EQ(calls.log, std::vector<std::string>{"delete 1"});
    // Its next session's first guaranteed frame is taken, not dropped.
    other->write(peer::guaranteed(0, SP_M));
    // A guaranteed frame under 0 is delivered, because the receive sequence went back to 0 with
    // the delete.
    uint8_t buffer[MAX_MESSAGE_SIZE];
    uint32_t size = sizeof buffer;
    uint32_t sender = 0;
    EXPECT_EQ(sp->ReadMessage(&sender, buffer, &size), 1);
    EXPECT_EQ(Bytes(buffer, buffer + size), SP_M);
}

TEST_F(SerialSessionTest, ReleaseStopsListensForASecondAndClosesThePort)
{
    const uint64_t start = now();
    // Release stops the session, listens for about a second and closes the port.
    EXPECT_EQ(sp->Release(), 0);
    EXPECT_GE(now() - start, 1000u);
    EXPECT_LT(now() - start, 1100u);
    EXPECT_TRUE(said("  GaNETWORK : Releasing SerialSP\n"));
    other->poll();
    EXPECT_EQ(other->of(peer::GUARANTEED, DELETE_PLAYER_MSG).size(), 1u);
    // With no handler and not initialised, a second Release is refused.
    EXPECT_EQ(sp->comm_handler, nullptr);
    EXPECT_EQ(sp->initialised, 0u);
    EXPECT_EQ(serial_handler().Port(0).open, 0);
    EXPECT_EQ(sp->Release(), -1);
    EXPECT_TRUE(said("  WARNING network: SerialSP::Release() not initialised\n"));
}

TEST_F(SerialTest, EnumerationsShowTheOneSessionAndThePlayers)
{
    auto sp = make();
    // Static, because the callbacks are captureless lambdas converted to function pointers.
    static std::vector<std::string> seen;
    seen.clear();
    EXPECT_EQ(sp->EnumerateSessions(
                  [](SessionEntry* s, uint32_t user) {
                      seen.push_back(std::string(s->name) + " " + std::to_string(s->id) + " " +
                                     std::to_string(s->in_use) + " u" + std::to_string(user));
                  },
                  5),
              0);
    const PlayerCallback player = [](PlayerEntry* p, uint32_t) {
        seen.push_back(std::string(p->name) + " " + std::to_string(p->id) + " " + std::to_string(p->local) +
                       std::to_string(p->host));
    };
    // Before any session the one player listed is a remote placeholder with id 0, neither local
    // nor host.
    EXPECT_EQ(sp->EnumeratePlayers(nullptr, player, 0), 0);
    ASSERT_EQ(sp->Start("S", "HOST", 2, nullptr), 0);
    EXPECT_EQ(sp->EnumeratePlayers(nullptr, player, 0), 0);
    // The 5 given to EnumerateSessions comes back as the callback's user value; after Start the
    // host is listed as local and host.
    EXPECT_EQ(seen, (std::vector<std::string>{"SERIAL_SESSION 0 1 u5", "REMOTE_PLAYER 0 00", "HOST 0 11"}));
}

TEST_F(SerialTest, AProviderWhosePortDoesNotOpenRefusesEverything)
{
    // The line factory opens only COM1 and, once COM1 is open, COM2; index 3 gets no line, so Init
    // fails.
    SerialDev dev{3, 9600, -1, 0, nullptr, nullptr, nullptr, nullptr}; // COM4 has no line
    auto sp = std::unique_ptr<SerialSP>(new SerialSP(&dev));
    EXPECT_EQ(sp->Init(SERIAL_APP, 0, &table, 0), -1);
    EXPECT_TRUE(said("  WARNING network: SerialSP::SerialSP() failure on CommHandler::Init\n"));
    EXPECT_EQ(sp->Start("S", "HOST", 2, nullptr), -1);
    EXPECT_TRUE(said("  WARNING network: SerialSP::Start() not initialised\n"));
    EXPECT_EQ(sp->Join(nullptr, "JOAN", nullptr), -1);
    EXPECT_EQ(sp->Stop(), -1);
    EXPECT_TRUE(said("  WARNING network: SerialSP::Stop() not initialised\n"));
    EXPECT_EQ(sp->EnumerateSessions(nullptr, 0), -1);
    EXPECT_EQ(sp->EnumeratePlayers(nullptr, nullptr, 0), -1);
    EXPECT_TRUE(said("  WARNING network: SerialSP::Enumerate() not initialised\n"));
    EXPECT_EQ(sp->Receive(RECEIVE_ALL), -1);
    EXPECT_EQ(sp->Release(), -1);
}

// make gives the record 19200 baud, which Init sets on the line, together with DTR and RTS.
TEST_F(SerialTest, InitOpensThePortAtTheRecordsBaudRateWithDtrAndRts)
{
    auto sp = make();
    EXPECT_TRUE(said("SERIAL SP INIT SUCCESS\n"));
    ASSERT_NE(serial_handler().Port(0).line, nullptr);
    // Reaches the memory line's settings through the port the serial handler keeps open.
    const platform::MemoryLineControl* control = platform::memory_line_control(*serial_handler().Port(0).line);
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->baud, 19200u);
    EXPECT_TRUE(control->dtr);
    EXPECT_TRUE(control->rts);
}

const NetAppId LIBRARY_APP{{1, 2, 3, 4}};

TEST_F(SerialTest, TheLibraryMakesTheSerialProviderAndTheJoinerFillsSlotOne)
{
    SerialDev dev{0, 9600, -1, 0, nullptr, nullptr, nullptr, nullptr};
    NetPlayerInfo info[2] = {};
    // Service type 3 with a device record makes the serial provider and marks the record as a
    // cable.
    ASSERT_EQ(GaNetwork_InitByServiceType(3, LIBRARY_APP, 2, nullptr, 0, info, &dev), 0);
    ServiceProvider* provider = network_state().provider;
    ASSERT_NE(dynamic_cast<SerialSP*>(provider), nullptr);
    EXPECT_EQ(dynamic_cast<ModemSP*>(provider), nullptr);
    EXPECT_EQ(dev.kind, static_cast<uint32_t>(SERIAL_KIND_CABLE));
    EXPECT_EQ(network_state().two_player, 1u);
    // The peer is made only now, because Init opened COM1, and that created the far end.
    other = std::make_unique<peer::SerialPeer>(std::move(SerialLines::far));
    uint32_t index = 9;
    ASSERT_EQ(GaNetwork_Create("S", "HOST", &index, nullptr), 0);
    EXPECT_EQ(index, 0u);
    EXPECT_STREQ(info[0].name, "HOST");
    EXPECT_EQ(info[0].active, 1u);
    EXPECT_EQ(info[1].active, 0u);
    other->send_guaranteed(peer::add_player(1, "JOAN"));
    // The add-player fills slot 1 of the player info, and the player map points slot 1 at id 1.
    EXPECT_EQ(provider->Receive(RECEIVE_ALL), 0);
    EXPECT_STREQ(info[1].name, "JOAN");
    EXPECT_EQ(info[1].active, 1u);
    EXPECT_EQ(network_state().player_map[1].id, 1u);
}

// A joiner whose add-player already waits on the line when the host
// creates its session (the joiner was quicker than the host's button):
// the host still takes slot 0 and the joiner slot 1, the slots the joiner
// gives them, and the joiner is answered.
TEST_F(SerialTest, AJoinerWaitingBeforeTheSessionExistsTakesSlotOneOnTheHost)
{
    SerialDev dev{0, 9600, -1, 0, nullptr, nullptr, nullptr, nullptr};
    NetPlayerInfo info[2] = {};
    ASSERT_EQ(GaNetwork_InitByServiceType(3, LIBRARY_APP, 2, nullptr, 0, info, &dev), 0);
    other = std::make_unique<peer::SerialPeer>(std::move(SerialLines::far));
    // Sent before the session exists; Create picks it up when it next reads the line.
    other->send_guaranteed(peer::add_player(1, "JOAN"));
    uint32_t index = 9;
    ASSERT_EQ(GaNetwork_Create("S", "HOST", &index, nullptr), 0);
    EXPECT_EQ(index, 0u);
    EXPECT_EQ(network_state().local_index, 0u);
    EXPECT_STREQ(info[0].name, "HOST");
    EXPECT_EQ(info[0].active, 1u);
    EXPECT_EQ(network_state().player_map[0].id, 0u);
    EXPECT_STREQ(info[1].name, "JOAN");
    EXPECT_EQ(info[1].active, 1u);
    EXPECT_EQ(network_state().player_map[1].id, 1u);
    other->poll();
    // The waiting joiner is still answered with the host's add-player.
    const std::vector<peer::Frame> answers = other->of(peer::GUARANTEED, 1);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].message, peer::add_player(0, "HOST"));
}

TEST_F(SerialTest, TheLibraryJoinsAsPlayerOneBesideTheHostInSlotZero)
{
    SerialDev dev{0, 9600, -1, 0, nullptr, nullptr, nullptr, nullptr};
    NetPlayerInfo info[2] = {};
    ASSERT_EQ(GaNetwork_InitByServiceType(3, LIBRARY_APP, 2, nullptr, 0, info, &dev), 0);
    other = std::make_unique<peer::SerialPeer>(std::move(SerialLines::far));
    // The peer answers the joiner's add-player as a host whose session runs.
    peer::answer_joiners(*other, "HOST");
    uint32_t index = 9;
    ASSERT_EQ(GaNetwork_Join(nullptr, "JOAN", &index, nullptr), 0);
    EXPECT_EQ(index, 1u);
    // After the join the library's sequence is 15.
    EXPECT_EQ(network_state().sequence, 15u);
    EXPECT_STREQ(info[0].name, "HOST");
    EXPECT_EQ(info[0].active, 1u);
    EXPECT_STREQ(info[1].name, "JOAN");
    EXPECT_EQ(info[1].active, 1u);
}

TEST_F(SerialTest, TheLibraryMakesTheModemProviderForTheModem)
{
    SerialDev dev{0, 9600, -1, 0, nullptr, nullptr, nullptr, nullptr};
    NetPlayerInfo info[2] = {};
    // Service type 2 makes the modem provider and marks the record as a modem.
    ASSERT_EQ(GaNetwork_InitByServiceType(2, LIBRARY_APP, 2, nullptr, 0, info, &dev), 0);
    EXPECT_NE(dynamic_cast<ModemSP*>(network_state().provider), nullptr);
    EXPECT_EQ(dev.kind, static_cast<uint32_t>(SERIAL_KIND_MODEM));
}

TEST_F(SerialTest, EachSerialAndModemServiceTypeMakesItsProvider)
{
    const struct {
        uint32_t service_type;
        bool modem;
    } cases[] = {{2, true}, {3, false}, {4, false}, {5, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.service_type);
        SerialDev dev{0, 9600, -1, 0, nullptr, nullptr, nullptr, nullptr};
        NetPlayerInfo info[2] = {};
        ASSERT_EQ(GaNetwork_InitByServiceType(c.service_type, LIBRARY_APP, 2, nullptr, 0, info, &dev), 0);
        ServiceProvider* provider = network_state().provider;
        // Every case yields a SerialSP, the modem ones included; only the modem ones are also a
        // ModemSP.
        EXPECT_NE(dynamic_cast<SerialSP*>(provider), nullptr);
        EXPECT_EQ(dynamic_cast<ModemSP*>(provider) != nullptr, c.modem);
        EXPECT_EQ(dev.kind, static_cast<uint32_t>(c.modem ? SERIAL_KIND_MODEM : SERIAL_KIND_CABLE));
        EXPECT_EQ(network_state().two_player, 1u);
        // Each type installs the same two-player callbacks.
        EXPECT_EQ(network_state().callbacks.user_data, &TwoPlayerCallback);
        EXPECT_EQ(network_state().callbacks.request_exchange_data, &TwoPlayerReqExDataMsgCallback);
        // Stopped each time, so that the next type's Init starts without a provider.
        EXPECT_EQ(GaNetwork_Stop(), 0);
    }
}

} // namespace
