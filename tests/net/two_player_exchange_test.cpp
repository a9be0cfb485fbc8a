// The two-player exchange over the serial provider on an in-memory line,
// with the test playing the other machine and the virtual clock timing it:
// sequences taken and overtaken, resends served from the kept records, the
// time-outs before the other player is dropped, and the measured base.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "net/network.h"
#include "net/service_provider.h"
#include "net/two_player_exchange.h"
#include "serial_sp_fixture.h"

namespace {

using peer::Bytes;
using peer::operator+;

constexpr uint32_t RECORD = 15;
const NetAppId EXCHANGE_APP{{7, 7, 7, 7}};

// The other machine's record of a sequence: its bytes say which.
Bytes their_record(uint32_t sequence) { return peer::record(sequence, RECORD, static_cast<uint8_t>(0xA0 + sequence)); }

struct TwoPlayerTest : SerialTest {
    uint8_t composite[2 * RECORD] = {};
    NetPlayerInfo info[2] = {};
    uint8_t own[RECORD] = {};

    void init()
    {
        SerialDev dev{0, 9600, -1, 0, nullptr, nullptr, nullptr, nullptr};
        ASSERT_EQ(GaNetwork_InitByServiceType(3, EXCHANGE_APP, 2, composite, RECORD, info, &dev), 0);
        other = std::make_unique<peer::SerialPeer>(std::move(SerialLines::far));
    }
    // The library hosts; the peer joins.
    void host()
    {
        init();
        uint32_t index = 9;
        ASSERT_EQ(GaNetwork_Create("S", "HOST", &index, nullptr), 0);
        other->send_guaranteed(peer::add_player(1, "JOAN"));
        ASSERT_EQ(network_state().provider->Receive(RECEIVE_ALL), 0);
        ASSERT_EQ(info[1].active, 1u);
        settle();
    }
    // The library joins; the peer hosts.
    void join()
    {
        init();
        peer::answer_joiners(*other, "HOST");
        uint32_t index = 9;
        ASSERT_EQ(GaNetwork_Join(nullptr, "JOAN", &index, nullptr), 0);
        ASSERT_EQ(index, 1u);
        settle();
    }
    void settle()
    {
        other->poll();
        other->frames.clear();
        other->on_frame = nullptr;
    }
    int exchange(uint8_t fill)
    {
        std::memset(own, fill, sizeof own);
        const int started = StartTwoPlayerExchange(own);
        return started != 0 ? started : CompleteTwoPlayerExchange(own);
    }
    // On each record from the library, the peer's own after `delay` ms: a
    // host's with its own running sequence, a joiner's with the record's.
    void answer_records(uint64_t delay, int host_sequence = -1)
    {
        static int next;
        next = host_sequence;
        other->on_frame = [this, delay](peer::SerialPeer& p, const peer::Frame& f) {
            if (f.kind != peer::PLAIN || f.type() != USER_DATA_MSG)
                return;
            uint32_t sequence = f.field();
            if (next >= 0) {
                sequence = static_cast<uint32_t>(next);
                next = (next + 1) % 15;
            }
            p.write(peer::plain(their_record(sequence)), now() + delay);
        };
    }
    std::vector<peer::Frame> records() { return other->of(peer::PLAIN, USER_DATA_MSG); }
    std::vector<peer::Frame> requests() { return other->of(peer::PLAIN, REQUEST_EXCHANGE_DATA_MSG); }
    Bytes slot(uint32_t index) { return Bytes(composite + index * RECORD, composite + (index + 1) * RECORD); }
};

TEST_F(TwoPlayerTest, TheJoinersFirstRecordCarries15AndItTakesTheHostsSequence)
{
    join();
    EXPECT_EQ(network_state().sequence, 15u);
    answer_records(20, 6);
    ASSERT_EQ(exchange(1), 0);
    other->poll();
    ASSERT_EQ(records().size(), 1u);
    EXPECT_EQ(records()[0].field(), 15u);
    EXPECT_EQ(network_state().sequence, 7u);
    EXPECT_EQ(slot(0), their_record(6));
    EXPECT_EQ(slot(1), Bytes(RECORD, 1)); // the own record as the caller gave it
    // The kept record now says 6, so that a resend of it is taken.
    EXPECT_EQ((read_le32(two_player_exchange().last_record) >> 20) & 0xF, 6u);
    ASSERT_EQ(exchange(2), 0);
    other->poll();
    EXPECT_EQ(records()[1].field(), 7u);
    EXPECT_EQ(network_state().sequence, 8u);
    EXPECT_EQ(slot(0), their_record(7));
}

TEST_F(TwoPlayerTest, TheHostTakesTheJoinersFifteenAndItsOwnSequence)
{
    host();
    other->on_frame = [this](peer::SerialPeer& p, const peer::Frame& f) {
        if (f.kind == peer::PLAIN && f.type() == USER_DATA_MSG)
            p.write(peer::plain(their_record(f.field() == 0 ? 15 : f.field())), now() + 10);
    };
    for (uint8_t i = 0; i < 3; ++i) {
        ASSERT_EQ(exchange(i), 0) << int{i};
        EXPECT_EQ(slot(0), Bytes(RECORD, i));
        EXPECT_EQ(slot(1), their_record(i == 0 ? 15 : i));
    }
    other->poll();
    ASSERT_EQ(records().size(), 3u);
    for (uint32_t i = 0; i < 3; ++i)
        EXPECT_EQ(records()[i].field(), i);
    EXPECT_EQ(network_state().sequence, 3u);
}

// How the game runs an exchange: in one call, or in its two halves with
// frame work between them.
enum class Entry { WHOLE, HALVES };

struct EntryCase {
    const char* name;
    bool hosting;
    Entry entry;
};

class TwoPlayerEntryTest : public TwoPlayerTest, public ::testing::WithParamInterface<EntryCase> {};

TEST_P(TwoPlayerEntryTest, TheLibrarysExchangeRunsTheTwoPlayerExchange)
{
    const EntryCase& c = GetParam();
    if (c.hosting)
        host();
    else
        join();
    // A host answering from its own sequence 3 on; a joiner with the
    // sequence of each record it receives.
    answer_records(10, c.hosting ? -1 : 3);
    const uint32_t mine = c.hosting ? 0 : 1;
    for (uint8_t i = 0; i < 4; ++i) {
        std::memset(own, 0x30 + i, sizeof own);
        if (c.entry == Entry::WHOLE) {
            ASSERT_EQ(GaNetwork_Exchange(own), 0) << int{i};
        } else {
            ASSERT_EQ(GaNetwork_StartExchange(own), 0) << int{i};
            ASSERT_EQ(GaNetwork_CompleteExchange(own), 0) << int{i};
        }
        EXPECT_EQ(slot(mine), Bytes(RECORD, static_cast<uint8_t>(0x30 + i))) << int{i};
        EXPECT_EQ(slot(1 - mine), their_record(c.hosting ? i : 3u + i)) << int{i};
    }
    // Each record went straight to the other machine, unguaranteed, with
    // the exchange's sequence: 15 until a joiner has taken the host's.
    other->poll();
    const auto sent = records();
    ASSERT_EQ(sent.size(), 4u);
    for (uint32_t i = 0; i < 4; ++i) {
        const uint32_t sequence = c.hosting ? i : (i == 0 ? 15u : 3u + i);
        EXPECT_EQ(sent[i].message,
                  peer::message(USER_DATA_MSG, sequence, Bytes(RECORD - 4, static_cast<uint8_t>(0x30 + i))))
            << i;
    }
    EXPECT_TRUE(other->of(peer::GUARANTEED, USER_DATA_MSG).empty());
    EXPECT_EQ(network_state().sequence, c.hosting ? 4u : 7u);
}

INSTANTIATE_TEST_SUITE_P(Entries, TwoPlayerEntryTest,
                         ::testing::Values(EntryCase{"host_whole", true, Entry::WHOLE},
                                           EntryCase{"host_halves", true, Entry::HALVES},
                                           EntryCase{"joiner_whole", false, Entry::WHOLE},
                                           EntryCase{"joiner_halves", false, Entry::HALVES}),
                         [](const auto& info) { return std::string(info.param.name); });

struct OvertakeCase {
    const char* name;
    int host_first;   // the host's sequence in the first exchange
    uint32_t waiting; // the joiner's sequence then
    uint32_t early;   // what the host sends in its place
};

class TwoPlayerOvertakeTest : public TwoPlayerTest, public ::testing::WithParamInterface<OvertakeCase> {};

TEST_P(TwoPlayerOvertakeTest, TheNextRecordAsksForTheMissingOne)
{
    const OvertakeCase& c = GetParam();
    join();
    answer_records(10, c.host_first);
    ASSERT_EQ(exchange(1), 0);
    ASSERT_EQ(network_state().sequence, c.waiting);
    // The host's record for `waiting` is lost; its next one comes first.
    // Asked, it sends both again, as a host does.
    other->on_frame = [this, &c](peer::SerialPeer& p, const peer::Frame& f) {
        if (f.kind != peer::PLAIN)
            return;
        if (f.type() == USER_DATA_MSG)
            p.write(peer::plain(their_record(c.early)), now() + 10);
        if (f.type() == REQUEST_EXCHANGE_DATA_MSG)
            p.write(peer::plain(their_record(c.waiting)) + peer::plain(their_record(c.early)), now() + 10);
    };
    other->frames.clear();
    const uint64_t sent = now();
    ASSERT_EQ(exchange(2), 0);
    other->poll();
    ASSERT_EQ(requests().size(), 1u);
    EXPECT_EQ(requests()[0].field(), c.waiting);
    EXPECT_EQ(requests()[0].message, peer::request(1, c.waiting));
    EXPECT_LT(requests()[0].at_ms - sent, 250u); // at once, not after a time-out
    EXPECT_EQ(slot(0), their_record(c.waiting));
    EXPECT_EQ(network_state().sequence, c.early);
    EXPECT_TRUE(said("Requesting resend of seq " + std::to_string(c.waiting) + " because we received the next one\n"));
}

INSTANTIATE_TEST_SUITE_P(Sequences, TwoPlayerOvertakeTest,
                         ::testing::Values(OvertakeCase{"six_while_waiting_for_five", 4, 5, 6},
                                           OvertakeCase{"zero_while_waiting_for_fourteen", 13, 14, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TwoPlayerTest, TheHostResendsItsPreviousRecordAndThenItsLast)
{
    host();
    answer_records(10);
    for (uint8_t i = 0; i < 6; ++i)
        ASSERT_EQ(exchange(static_cast<uint8_t>(0x10 + i)), 0);
    ASSERT_EQ(network_state().sequence, 6u);
    // The joiner missed record 5: it asks for it when 6 comes, and answers
    // once 6 has come again.
    static int sixes;
    sixes = 0;
    other->on_frame = [this](peer::SerialPeer& p, const peer::Frame& f) {
        if (f.kind != peer::PLAIN || f.type() != USER_DATA_MSG || f.field() != 6)
            return;
        if (++sixes == 1)
            p.write(peer::plain(peer::request(1, 5)), now() + 10);
        else
            p.write(peer::plain(their_record(6)), now() + 10);
    };
    other->frames.clear();
    ASSERT_EQ(exchange(0x16), 0);
    other->poll();
    const auto sent = records();
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[1].field(), 5u);
    EXPECT_EQ(sent[1].message, peer::message(0, 5, Bytes(RECORD - 4, 0x15)));
    EXPECT_EQ(sent[2].field(), 6u);
    EXPECT_EQ(sent[2].message, peer::message(0, 6, Bytes(RECORD - 4, 0x16)));
    EXPECT_TRUE(said("Resending lastMessage for seq no 6 as well\n"));
    EXPECT_EQ(network_state().sequence, 7u);
}

TEST_F(TwoPlayerTest, ARequestForASequenceNeitherRecordCarriesSendsNothingButRestartsTheWait)
{
    host();
    answer_records(10);
    ASSERT_EQ(exchange(0x10), 0);
    other->frames.clear();
    // Silent but for a request for 9, 200 ms after the record; then it
    // answers the library's own request.
    other->on_frame = [this](peer::SerialPeer& p, const peer::Frame& f) {
        if (f.kind == peer::PLAIN && f.type() == USER_DATA_MSG)
            p.write(peer::plain(peer::request(1, 9)), now() + 200);
        if (f.kind == peer::PLAIN && f.type() == REQUEST_EXCHANGE_DATA_MSG)
            p.write(peer::plain(their_record(1)), now() + 10);
    };
    const uint64_t sent = now();
    ASSERT_EQ(exchange(0x11), 0);
    other->poll();
    EXPECT_EQ(records().size(), 1u); // the record itself, nothing resent
    EXPECT_TRUE(said("  WARNING network: TwoPlayerReqExDataMsgCallback() could not find requested message()\n"));
    ASSERT_EQ(requests().size(), 1u);
    EXPECT_GT(requests()[0].at_ms - sent, 200u + 250u);
    EXPECT_LE(requests()[0].at_ms - sent, 200u + 250u + 20u);
}

TEST_F(TwoPlayerTest, ARequestNamingThisMachineIsRefused)
{
    host();
    answer_records(10);
    ASSERT_EQ(exchange(0x10), 0);
    other->frames.clear();
    // A request carrying the host's own id would send the record to the
    // host itself, into the other player's slot.
    other->write(peer::plain(peer::request(0, 0)));
    network_state().provider->Receive(RECEIVE_ALL);
    other->poll();
    EXPECT_TRUE(records().empty());
    EXPECT_TRUE(said("  WARNING network: TwoPlayerReqExDataMsgCallback() request from 0 refused\n"));
    EXPECT_EQ(slot(1), their_record(0));
}

TEST_F(TwoPlayerTest, AnExchangeWithoutRoomForBothRecordsIsRefused)
{
    host();
    static uint8_t large[2 * 1029];
    ASSERT_EQ(GaNetwork_ChangeExchangeBuffer(large, 1029), 0); // more than a message holds
    uint8_t record[1029] = {};
    EXPECT_EQ(StartTwoPlayerExchange(record), -1);
    EXPECT_EQ(CompleteTwoPlayerExchange(record), -1);
    EXPECT_TRUE(said("  WARNING network: StartTwoPlayerExchange() no exchange of two players is set up\n"));
    ASSERT_EQ(GaNetwork_ChangeExchangeBuffer(nullptr, RECORD), 0);
    EXPECT_EQ(StartTwoPlayerExchange(own), -1);
    other->poll();
    EXPECT_TRUE(records().empty());
}

struct SilenceCase {
    const char* name;
    uint32_t override_seconds;
    std::vector<uint32_t> requests_ms; // after the record, each + 10 ms per wait for the clock's steps
    uint32_t dropped_ms;
};

class TwoPlayerSilenceTest : public TwoPlayerTest, public ::testing::WithParamInterface<SilenceCase> {};

TEST_P(TwoPlayerSilenceTest, TheOtherPlayerIsDroppedAtTheEleventhTimeOut)
{
    const SilenceCase& c = GetParam();
    host();
    GaNetwork_SetTimeout(c.override_seconds);
    const uint64_t sent = now();
    EXPECT_EQ(exchange(0x10), -1);
    const uint64_t dropped = now() - sent;
    EXPECT_GE(dropped, c.dropped_ms);
    EXPECT_LE(dropped, c.dropped_ms + 11 * 10);
    other->poll();
    const auto asked = requests();
    ASSERT_EQ(asked.size(), c.requests_ms.size());
    for (size_t i = 0; i < asked.size(); ++i) {
        EXPECT_GE(asked[i].at_ms - sent, c.requests_ms[i]) << i;
        EXPECT_LE(asked[i].at_ms - sent, c.requests_ms[i] + 10 * (i + 1)) << i;
        EXPECT_EQ(asked[i].message, peer::request(0, 0));
    }
    EXPECT_TRUE(said("Sent delete player message\n"));
    EXPECT_EQ(info[1].active, 0u);
    EXPECT_EQ(network_state().player_map[1].active, 0u);
    EXPECT_EQ(network_state().sequence, 0u);
    // From now on each exchange ends at once with the own record alone.
    const uint64_t before = now();
    other->frames.clear();
    EXPECT_EQ(exchange(0x11), 0);
    EXPECT_EQ(now(), before);
    EXPECT_EQ(slot(0), Bytes(RECORD, 0x11));
    EXPECT_EQ(network_state().sequence, 0u);
    other->poll();
    EXPECT_TRUE(records().empty());
}

std::vector<uint32_t> times_of(std::vector<uint32_t> waits)
{
    uint32_t total = 0;
    for (uint32_t& w : waits)
        w = total += w;
    return waits;
}

INSTANTIATE_TEST_SUITE_P(
    Waits, TwoPlayerSilenceTest,
    ::testing::Values(SilenceCase{"base_250", 0, times_of({250, 250, 250, 500, 1000, 2000, 3000, 4000, 5000, 6000}),
                                  117 * 250},
                      SilenceCase{"override_30s", 30, times_of(std::vector<uint32_t>(10, 30000)), 11 * 30000}),
    [](const auto& info) { return std::string(info.param.name); });

struct MeasureCase {
    const char* name;
    uint64_t reply_ms;
    uint32_t base_ms;
};

class TwoPlayerMeasureTest : public TwoPlayerTest, public ::testing::WithParamInterface<MeasureCase> {};

TEST_P(TwoPlayerMeasureTest, FiftyCleanExchangesSetTheBaseToThreeTimesTheLongestReply)
{
    const MeasureCase& c = GetParam();
    host();
    answer_records(c.reply_ms);
    for (int i = 0; i < 49; ++i)
        ASSERT_EQ(exchange(static_cast<uint8_t>(i)), 0);
    EXPECT_EQ(network_state().base_timeout_ms, 250u);
    EXPECT_EQ(two_player_exchange().longest_reply, c.reply_ms);
    ASSERT_EQ(exchange(49), 0);
    EXPECT_EQ(network_state().base_timeout_ms, c.base_ms);
    EXPECT_EQ(network_state().exchange_count, 0u);
}

INSTANTIATE_TEST_SUITE_P(Replies, TwoPlayerMeasureTest,
                         ::testing::Values(MeasureCase{"reply_60", 60, 250}, MeasureCase{"reply_100", 100, 300},
                                           MeasureCase{"reply_120", 120, 360}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
