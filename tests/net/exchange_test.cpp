// The lock-step exchange with the library as the host: composites of every
// player's record, the time-out series and the drop of a silent player, the
// adaptive base time-out, requests for composites, and records refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/net/exchange_fixture.h"

namespace {

// The exchange's waits before the n-th time-out (n from 1) with base b:
// b, 2b, 3(b + 100), 4(b + 200), ..., the base growing no higher than its
// ceiling (none before any reply was measured).
uint32_t wait_before(uint32_t n, uint32_t b, uint32_t ceiling = UINT32_MAX)
{
    return n == 1 ? b : n * std::min(b + 100 * (n - 2), ceiling);
}

// The ten requests came after the waits of the series from `began`, each
// within the clock's two steps of 10 ms; the time of the last.
uint64_t expect_series(const std::vector<uint64_t>& requests, uint64_t began, uint32_t b, uint32_t ceiling = UINT32_MAX)
{
    EXPECT_EQ(requests.size(), EXCHANGE_REQUESTS);
    uint64_t from = began;
    for (uint32_t n = 1; n <= EXCHANGE_REQUESTS && n <= requests.size(); ++n) {
        const uint64_t waited = requests[n - 1] - from;
        EXPECT_GE(waited, wait_before(n, b, ceiling)) << n;
        EXPECT_LT(waited, wait_before(n, b, ceiling) + 20) << n;
        from = requests[n - 1];
    }
    return from;
}

TEST_F(ExchangeTest, EveryCompositeHoldsEachPlayersRecordOfThatFrameAndTheSequenceWraps)
{
    host_session(3);
    clients_start();
    std::vector<uint32_t> sequences;
    for (uint32_t f = 0; f < 32; ++f) {
        std::vector<uint8_t> own = own_record(f);
        ASSERT_EQ(GaNetwork_Exchange(own.data()), 0) << f;
        sequences.push_back(sequence_of(composite));
        EXPECT_EQ(composite[4], 0xEE);
        EXPECT_EQ(frame_in(composite, 0), f);
        for (uint32_t k = 1; k <= 3; ++k) {
            EXPECT_EQ(composite[k * RECORD + 4], k) << f;
            EXPECT_EQ(frame_in(composite, k), f) << f;
        }
    }
    run_ms(10);
    // Every client got every composite, the same bytes as the host's.
    for (const Player& p : players) {
        ASSERT_EQ(p.composites.size(), 32u);
        EXPECT_EQ(std::vector<uint8_t>(composite, composite + COMPOSITE), p.composites.back());
        EXPECT_TRUE(p.requests_at.empty());
    }
    for (uint32_t f = 0; f < 32; ++f)
        EXPECT_EQ(sequences[f], f % 15) << f;
    EXPECT_EQ(network_state().sequence, 32u % 15);
    EXPECT_EQ(network_state().current_record, nullptr);
}

TEST_F(ExchangeTest, ASilentClientIsAskedAgainOnTheSeriesAndDroppedAtTheEleventhTimeOut)
{
    // Before any reply was measured the series is the whole one, its base
    // growing by 100 at each time-out. After replies of 5 ms the base stays
    // at its ceiling, the least base (10 x 5 ms is less): the eleventh
    // time-out comes 66 x 100 ms after the exchange began.
    const struct {
        uint32_t clean_exchanges; // answered by both clients in 5 ms first
        uint32_t base_ms;
        uint32_t ceiling_ms;
        uint32_t last_base_ms; // after the eleventh time-out
    } cases[] = {
        {0, BASE_EXCHANGE_TIMEOUT_MS, UINT32_MAX, BASE_EXCHANGE_TIMEOUT_MS + 11 * EXCHANGE_TIMEOUT_GROWTH_MS},
        {3, LEAST_EXCHANGE_BASE_MS, LEAST_EXCHANGE_BASE_MS, LEAST_EXCHANGE_BASE_MS},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.clean_exchanges);
        host_session(2);
        Player& silent = players[1];
        run_ms(static_cast<uint32_t>(10 - now_ms() % 10));
        for (Player& p : players)
            p.delay_ms = 5;
        clients_start();
        uint32_t frame = 0;
        for (; frame < c.clean_exchanges; ++frame) {
            std::vector<uint8_t> own = own_record(frame);
            ASSERT_EQ(GaNetwork_Exchange(own.data()), 0);
        }
        silent.sends = false;
        silent.answers = false;
        silent.send_at = NEVER;
        silent.peer->due_ms = NEVER;
        const uint32_t b = network_state().base_timeout_ms;
        ASSERT_EQ(b, c.base_ms);
        const uint64_t began = now_ms();
        std::vector<uint8_t> own = own_record(frame);
        ASSERT_EQ(GaNetwork_Exchange(own.data()), 0);
        const uint64_t from = expect_series(silent.requests_at, began, b, c.ceiling_ms);
        // At the eleventh the other client and the host drop it; the
        // composite goes to the one left.
        ASSERT_EQ(players[0].deleted, std::vector<uint32_t>{2});
        const uint64_t dropped = now_ms() - from;
        EXPECT_GE(dropped, wait_before(11, b, c.ceiling_ms));
        EXPECT_LT(dropped, wait_before(11, b, c.ceiling_ms) + 20);
        EXPECT_EQ(+network_state().player_map[2].active, 0u);
        EXPECT_EQ(info[2].active, 0u);
        EXPECT_TRUE(silent.deleted.empty());
        run_ms(10);
        EXPECT_EQ(players[0].composites.size(), c.clean_exchanges + 1);
        EXPECT_EQ(silent.composites.size(), c.clean_exchanges);
        // The base grew by 100 at each time-out up to its ceiling, and the
        // next exchange runs without the dropped player.
        EXPECT_EQ(network_state().base_timeout_ms, c.last_base_ms);
        ++frame;
        own = own_record(frame);
        ASSERT_EQ(GaNetwork_Exchange(own.data()), 0);
        EXPECT_EQ(frame_in(composite, 1), frame);
        EXPECT_EQ(silent.requests_at.size(), EXCHANGE_REQUESTS);
        GaNetwork_Stop();
        players.clear();
        peers.clear();
    }
}

TEST_F(ExchangeTest, FiftyCleanExchangesSetTheBaseFromTheLongestReply)
{
    const struct {
        uint32_t longest_ms;
        uint32_t base_ms;
    } cases[] = {
        {40, 4 * 40},
        {100, 4 * 100},
        // A reply that waited for another machine's recovery raises the
        // base no higher than 10 x the typical reply.
        {240, EXCHANGE_CEILING_FACTOR * 40},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.longest_ms);
        Player& client = client_answering_in(40);
        for (uint32_t f = 0; f < EXCHANGE_MEASURE_WINDOW; ++f) {
            if (f == 20)
                client.delay_ms = c.longest_ms;
            if (f == 21)
                client.delay_ms = 40;
            std::vector<uint8_t> own = own_record(f);
            ASSERT_EQ(GaNetwork_Exchange(own.data()), 0);
            EXPECT_EQ(network_state().exchange_count, (f + 1) % EXCHANGE_MEASURE_WINDOW) << f;
        }
        EXPECT_EQ(network_state().base_timeout_ms, c.base_ms);
        EXPECT_TRUE(client.requests_at.empty());
        GaNetwork_Stop();
        players.clear();
        peers.clear();
    }
}

// Under steady loss some exchanges wait for a loss's recovery elsewhere:
// none of their own time-outs, but a reply of nearly the base. Here every
// tenth reply takes the base less 10 ms, the others 20 ms: the base stays
// at 10 x the typical reply instead of growing fourfold window by window.
TEST_F(ExchangeTest, RepliesThatWaitedForARecoveryElsewhereDoNotDriveTheBaseUp)
{
    Player& client = client_answering_in(20);
    for (uint32_t f = 0; f < 4 * EXCHANGE_MEASURE_WINDOW; ++f) {
        // The delay of the record that this exchange's composite asks for.
        client.delay_ms = f % 10 == 9 ? network_state().base_timeout_ms - 10 : 20;
        std::vector<uint8_t> own = own_record(f);
        ASSERT_EQ(GaNetwork_Exchange(own.data()), 0);
        ASSERT_LE(network_state().base_timeout_ms, EXCHANGE_CEILING_FACTOR * 20) << f;
    }
    EXPECT_TRUE(client.requests_at.empty());
}

TEST_F(ExchangeTest, AnExchangeThatNeededARequestIsNeitherMeasuredNorCounted)
{
    Player& client = client_answering_in(30);
    for (uint32_t f = 0; f < 5; ++f) {
        std::vector<uint8_t> own = own_record(f);
        ASSERT_EQ(GaNetwork_Exchange(own.data()), 0);
    }
    EXPECT_EQ(network_state().exchange_count, 5u);
    EXPECT_EQ(network_state().longest_reply_ms, 30u);
    // The next record waits for the host's request.
    client.sends = false;
    client.send_at = NEVER;
    client.peer->due_ms = NEVER;
    std::vector<uint8_t> own = own_record(5);
    ASSERT_EQ(GaNetwork_Exchange(own.data()), 0);
    EXPECT_EQ(client.requests_at.size(), 1u);
    EXPECT_EQ(network_state().exchange_count, 5u);
    EXPECT_EQ(network_state().longest_reply_ms, 30u);
    // The base grew by 100, up to its ceiling of 10 x the typical reply.
    EXPECT_EQ(network_state().base_timeout_ms,
              std::min(BASE_EXCHANGE_TIMEOUT_MS + EXCHANGE_TIMEOUT_GROWTH_MS, EXCHANGE_CEILING_FACTOR * 30));
    EXPECT_EQ(frame_in(composite, 1), 5u);
}

TEST_F(ExchangeTest, AHostAnswersCompositeRequestsOfTheCurrentAndThePreviousSequenceFromItsCopy)
{
    host_session(1);
    Player& client = players[0];
    // Before the first broadcast there is nothing to send.
    client.peer->send(
        provider->game_socket,
        client.peer->data(TAG_GNDN, message(REQUEST_COMPOSITE_EXCHANGE_DATA_MSG, 0, {1, 0, 0, 0}), 0, 99));
    serve(50);
    EXPECT_TRUE(client.composites.empty());
    EXPECT_TRUE(said("no composite sent yet"));

    clients_start();
    for (uint32_t f = 0; f < 15; ++f) {
        std::vector<uint8_t> own = own_record(f);
        ASSERT_EQ(GaNetwork_Exchange(own.data()), 0);
    }
    ASSERT_EQ(network_state().sequence, 0u);
    run_ms(10);
    const size_t before = client.composites.size();
    client.sends = false;
    const struct {
        uint32_t asked;
        bool answered;
    } cases[] = {{14, true}, {0, true}, {15, true}, {13, false}, {5, false}};
    for (const auto& c : cases) {
        const size_t had = client.composites.size();
        client.peer->send(provider->game_socket,
                          client.peer->data(TAG_GNDN,
                                            message(REQUEST_COMPOSITE_EXCHANGE_DATA_MSG, c.asked, {1, 0, 0, 0}), 0,
                                            static_cast<uint8_t>(50 + c.asked)));
        serve(50);
        ASSERT_EQ(client.composites.size(), had + (c.answered ? 1 : 0)) << c.asked;
        if (c.answered) {
            // The stored composite, with its own header: sequence 14.
            EXPECT_EQ(sequence_of(client.composites.back().data()), 14u);
            EXPECT_EQ(client.composites.back(), client.composites[before - 1]);
        }
    }
}

TEST_F(ExchangeTest, RecordsOfAWrongSizeOrSequenceAreRefusedAndRecoveredByTheNextRequest)
{
    const struct {
        const char* what;
        uint32_t size;
        uint32_t sequence;
        const char* note;
    } cases[] = {
        {"a short record", RECORD - 1, 0, "invalid length: 14"},
        {"a long record", RECORD + 1, 0, "invalid length: 16"},
        {"another sequence", RECORD, 3, "Unexpected sequence number: Got 3, expected 0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        host_session(1);
        Player& client = players[0];
        client.sends = false;
        std::vector<uint8_t> payload(c.size - 4, 0);
        payload[0] = 1;
        client.peer->send(provider->game_socket,
                          client.peer->data(TAG_GNDN, message(USER_DATA_MSG, c.sequence, payload), 0, 77));
        std::vector<uint8_t> own = own_record(0);
        ASSERT_EQ(GaNetwork_Exchange(own.data()), 0);
        EXPECT_TRUE(said(c.note));
        EXPECT_EQ(client.requests_at.size(), 1u);
        EXPECT_EQ(composite[RECORD + 4], 1);
        GaNetwork_Stop();
        players.clear();
        peers.clear();
        texts.clear();
    }
}

TEST_F(ExchangeTest, RecordsFromPlayersOutsideTheMapOrFromTheHostItselfAreRefused)
{
    host_session(1);
    EXPECT_EQ(UserDataMsgCallback(7, RECORD, 0, 0), nullptr);
    EXPECT_TRUE(said("invalid id: 7"));
    EXPECT_EQ(UserDataMsgCallback(0, RECORD, 0, 0), nullptr);
    EXPECT_TRUE(said("host got data from itself"));
    EXPECT_EQ(UserDataMsgCallback(1, RECORD, 15, 0), composite + RECORD); // a newcomer's first record
    EXPECT_EQ(UserDataMsgCallback(1, RECORD, 0, 0), composite + RECORD);
}

TEST_F(ExchangeTest, WithoutAProviderOrABufferNothingIsExchanged)
{
    uint8_t own[RECORD] = {};
    EXPECT_EQ(GaNetwork_Exchange(own), -1);
    EXPECT_EQ(GaNetwork_StartExchange(own), -1);
    EXPECT_EQ(GaNetwork_CompleteExchange(own), -1);
    host_session(0);
    GaNetwork_ChangeExchangeBuffer(nullptr, RECORD);
    EXPECT_EQ(GaNetwork_Exchange(own), -1);
    GaNetwork_ChangeExchangeBuffer(composite, 3); // no room for the header
    EXPECT_EQ(GaNetwork_Exchange(own), -1);
    // Alone in its session, the host's exchange ends at once.
    GaNetwork_ChangeExchangeBuffer(composite, RECORD);
    EXPECT_EQ(GaNetwork_Exchange(own), 0);
    EXPECT_EQ(network_state().sequence, 1u);
}

TEST_F(ExchangeTest, TheTestHookTakesTheExchangesPlace)
{
    host_session(1);
    static int called;
    called = 0;
    network_seam().exchange = [](void* buffer, int size, const void*) {
        ++called;
        static_cast<uint8_t*>(buffer)[size] = 0x42;
    };
    uint8_t own[RECORD] = {};
    EXPECT_EQ(GaNetwork_Exchange(own), 0);
    EXPECT_EQ(called, 1);
    EXPECT_EQ(composite[RECORD], 0x42);
    EXPECT_EQ(network_seam().exchanges, 1u);
    EXPECT_EQ(network_state().sequence, 0u);
    network_seam().exchange = nullptr;
}

TEST_F(ExchangeTest, AThousandExchangesTakeNothingFromTheHeap)
{
    host_session(3);
    clients_start();
    std::vector<uint8_t> own = own_record(0);
    ASSERT_EQ(GaNetwork_Exchange(own.data()), 0);
    // The heap notes every block it hands out while its trace is on.
    GaHeapSetInfoTrace(ga_memory_state().heap, 1);
    const int32_t blocks = ga_memory_state().heap.allocated_count;
    testing::internal::CaptureStdout();
    for (uint32_t f = 1; f <= 1000; ++f) {
        own = own_record(f);
        GaNetwork_Exchange(own.data());
    }
    const std::string trace = testing::internal::GetCapturedStdout();
    GaHeapSetInfoTrace(ga_memory_state().heap, 0);
    EXPECT_EQ(trace.find("Allocated block"), std::string::npos) << trace.substr(0, 400);
    EXPECT_EQ(ga_memory_state().heap.allocated_count, blocks);
    EXPECT_EQ(frame_in(composite, 3), 1000u);
}

// The library as a client.

TEST_F(ExchangeTest, AJoinerSendsSequenceFifteenFirstAndTakesTheHostsSequence)
{
    HostPlayer host;
    join_host(host, 0);
    EXPECT_EQ(network_state().sequence, SEQUENCE_UNKNOWN);
    host.sequence = 7;
    std::vector<uint8_t> own = own_record(0);
    ASSERT_EQ(GaNetwork_Exchange(own.data()), 0);
    ASSERT_EQ(host.records.size(), 1u);
    EXPECT_EQ(sequence_of(host.records[0].data()), 15u);
    EXPECT_EQ(read_le32(host.records[0].data()) & 0xFFFFF, RECORD - 4);
    EXPECT_EQ(network_state().sequence, 8u);
    host.sequence = 8;
    own = own_record(1);
    ASSERT_EQ(GaNetwork_Exchange(own.data()), 0);
    EXPECT_EQ(sequence_of(host.records[1].data()), 8u);
    EXPECT_EQ(frame_in(composite, 1), 1u);
    EXPECT_EQ(network_state().sequence, 9u);
}

// The host took the joiner's first record into exchange 7, and that
// composite was lost on the way; collecting 8, it asks for the joiner's
// record. Sent again under 8, the record would go into a second exchange
// and the joiner would never see composite 7: it goes again as a first
// record (15), and the joiner takes the composite its own request brings.
TEST_F(ExchangeTest, AJoinerAskedForItsRecordBeforeItsFirstCompositeSendsItAgainAsItsFirst)
{
    HostPlayer host;
    join_host(host, 0);
    host.sequence = 7;
    host.broadcasts = false;
    const uint64_t ask_at = now_ms() + 100;
    host.peer->tick = [&, asked = false](ScriptedPeer& self) mutable {
        if (!asked && now_ms() >= ask_at && !host.records.empty()) {
            asked = true;
            self.send(host.library, self.data(TAG_GNDN, message(REQUEST_EXCHANGE_DATA_MSG, 8, {0, 0, 0, 0}), 0, 90));
        }
        self.due_ms = asked ? platform::NO_DELIVERY : ask_at;
    };
    host.peer->due_ms = ask_at;
    std::vector<uint8_t> own = own_record(0);
    ASSERT_EQ(GaNetwork_Exchange(own.data()), 0);
    ASSERT_EQ(host.records.size(), 2u);
    for (const std::vector<uint8_t>& r : host.records)
        EXPECT_EQ(sequence_of(r.data()), 15u) << "the record went under another exchange's number";
    EXPECT_FALSE(host.composite_asks.empty());
    EXPECT_EQ(sequence_of(composite), 7u);
    EXPECT_EQ(network_state().sequence, 8u);
}

TEST_F(ExchangeTest, ACompositeFromAnotherPlayerIsRefusedAndTheNextRequestBringsTheHosts)
{
    HostPlayer host;
    join_host(host, 1);
    host.broadcasts = false;
    Player& other = players[0];
    other.sends = false;
    // The other player sends a composite-sized message of its own.
    std::vector<uint8_t> fake(COMPOSITE - 4, 0xAB);
    other.peer->send(provider->game_socket, other.peer->data(TAG_GNDN, message(USER_DATA_MSG, 15, fake), 0, 1));
    const uint64_t began = now_ms();
    std::vector<uint8_t> own = own_record(0);
    ASSERT_EQ(GaNetwork_Exchange(own.data()), 0);
    EXPECT_TRUE(said("data is not from host"));
    ASSERT_EQ(host.composite_asks.size(), 1u);
    EXPECT_GE(host.composite_asks[0] - began, BASE_EXCHANGE_TIMEOUT_MS);
    EXPECT_NE(composite[2 * RECORD + 5], 0xAB);
    EXPECT_EQ(frame_in(composite, 1), 0u);
}

TEST_F(ExchangeTest, AClientDropsASilentHostAtItsEleventhTimeOutAndTheLowestIdLeftTakesOver)
{
    HostPlayer host;
    join_host(host, 1);
    host.broadcasts = false;
    host.answers = false;
    // The other player already takes the library for the new host.
    Player& other = players[0];
    other.host = provider->game_socket;
    other.schedule(now_ms());
    const uint32_t b = network_state().base_timeout_ms;
    const uint64_t began = now_ms();
    std::vector<uint8_t> own = own_record(0);
    ASSERT_EQ(GaNetwork_Exchange(own.data()), 0);
    const uint64_t from = expect_series(host.composite_asks, began, b);
    EXPECT_GE(now_ms() - from, wait_before(11, b));
    // The library is host now, the old host's slot inactive; it broadcast
    // the composite of the two left.
    EXPECT_EQ(network_state().host_id, 1u);
    EXPECT_EQ(+network_state().player_map[0].active, 0u);
    EXPECT_EQ(info[0].active, 0u);
    run_ms(10);
    ASSERT_EQ(other.composites.size(), 1u);
    EXPECT_EQ(other.composites[0][RECORD + 4], 0xEE);
    EXPECT_EQ(other.composites[0][2 * RECORD + 4], 2);
    // Nobody else heard of the drop from this machine.
    EXPECT_TRUE(other.deleted.empty());
    // The next exchange runs with the library as host.
    other.schedule(now_ms());
    own = own_record(1);
    ASSERT_EQ(GaNetwork_Exchange(own.data()), 0);
    EXPECT_EQ(frame_in(composite, 1), 1u);
}

// The waits of a whole series: the n-th time-out comes this long after the
// series began (base b at its start, and at its ceiling: the exchange
// before was measured, its reply under 10 ms).
uint64_t series_until(uint32_t timeouts, uint32_t b)
{
    uint64_t sum = 0;
    for (uint32_t n = 1; n <= timeouts; ++n)
        sum += wait_before(n, b, b);
    return sum;
}

// The library joins as a client beside a silent third player and runs one
// exchange with the host; in the next the host collects (waiting for the
// silent player), and its copy, the previous composite, answers the
// library's requests.
struct CollectingHostTest : ExchangeTest {
    HostPlayer host;
    uint32_t b = 0;
    uint64_t began = 0;

    void start_collecting()
    {
        join_host(host, 1);
        players[0].sends = false;
        players[0].answers = false;
        std::vector<uint8_t> own = own_record(0);
        ASSERT_EQ(GaNetwork_Exchange(own.data()), 0);
        ASSERT_EQ(network_state().sequence, 1u);
        host.broadcasts = false;
        b = network_state().base_timeout_ms;
        ASSERT_EQ(b, LEAST_EXCHANGE_BASE_MS);
        began = now_ms();
    }
    // The host broadcasts this exchange's composite at `at`.
    void broadcast_at(uint64_t at)
    {
        host.peer->tick = [this, at, sent = false](ScriptedPeer& self) mutable {
            if (!sent && now_ms() >= at) {
                sent = true;
                host.sequence = 1;
                host.send_composite();
            }
            self.due_ms = sent ? platform::NO_DELIVERY : at;
        };
        host.peer->due_ms = at;
    }
};

TEST_F(CollectingHostTest, AClientKeepsAHostWhileItAnswersAndDropsItTwoTimeOutsAfterItsLastAnswer)
{
    const struct {
        const char* what;
        size_t answered;        // requests the host answers with its previous composite
        bool broadcasts;        // after the client's eleventh time-out
        uint32_t dropped_at;    // the time-out that drops the host; 0: kept
    } cases[] = {
        {"it never answers", 0, false, 11},
        {"it answers every request and broadcasts late", SIZE_MAX, true, 0},
        {"it answers ten requests, then falls silent", 10, false, 13},
        {"it answers thirteen requests, then falls silent", 13, false, 16},
        {"it answers every request but never broadcasts", SIZE_MAX, false, EXCHANGE_LONGEST_SERIES},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        start_collecting();
        host.answer_limit = c.answered;
        const uint64_t late = began + series_until(EXCHANGE_REQUESTS + 1, b) + 1000;
        if (c.broadcasts)
            broadcast_at(late);
        std::vector<uint8_t> own = own_record(1);
        ASSERT_EQ(GaNetwork_Exchange(own.data()), 0);
        if (c.dropped_at == 0) {
            EXPECT_GE(now_ms(), late);
            EXPECT_EQ(network_state().host_id, 0u) << "the host is kept";
            EXPECT_EQ(+network_state().player_map[0].active, 1u);
            EXPECT_EQ(network_state().sequence, 2u);
            EXPECT_EQ(frame_in(composite, 1), 1u);
            EXPECT_EQ(host.composite_asks.size(), EXCHANGE_REQUESTS + 1);
        } else {
            // A request at every time-out before the one that dropped it.
            EXPECT_EQ(host.composite_asks.size(), c.dropped_at - 1);
            EXPECT_EQ(network_state().host_id, 1u);
            EXPECT_EQ(+network_state().player_map[0].active, 0u);
            EXPECT_GE(now_ms() - began, series_until(c.dropped_at, b));
        }
        if (c.answered > 0) {
            EXPECT_TRUE(said("Unexpected sequence number: Got 0, expected 1"));
        }
        GaNetwork_Stop();
        players.clear();
        peers.clear();
        texts.clear();
        host = HostPlayer{};
    }
}

TEST_F(CollectingHostTest, AClientAnswersARequestForTheRecordOfTheRoundBeforeWithItsKeptComposite)
{
    start_collecting();
    const std::vector<uint8_t> kept(composite, composite + COMPOSITE);
    ASSERT_EQ(sequence_of(kept.data()), 0u);
    // The other player, host now on its side and a round behind, asks the
    // library for its record of sequence 0 while the library waits for 1.
    Player& other = players[0];
    const uint64_t ask_at = now_ms() + 100;
    other.peer->tick = [&, asked = false](ScriptedPeer& self) mutable {
        if (!asked && now_ms() >= ask_at) {
            asked = true;
            for (uint32_t asked_for : {0u, 7u})
                self.send(provider->game_socket,
                          self.data(TAG_GNDN, message(REQUEST_EXCHANGE_DATA_MSG, asked_for, {2, 0, 0, 0}), 0,
                                    static_cast<uint8_t>(80 + asked_for)));
        }
        self.due_ms = asked ? platform::NO_DELIVERY : ask_at;
    };
    other.peer->due_ms = ask_at;
    broadcast_at(ask_at + 500);
    std::vector<uint8_t> own = own_record(1);
    ASSERT_EQ(GaNetwork_Exchange(own.data()), 0);
    // The kept composite went, once: the request for 7 is of no round it has.
    ASSERT_EQ(other.composites.size(), 1u);
    EXPECT_EQ(other.composites[0], kept);
    EXPECT_TRUE(said("unexpected sequence number, got 7, expected 1"));
}

// The library (id 2) waits for a host that died; player 1, next in the
// host order, has dropped it already and sends the composite it made.
TEST_F(ExchangeTest, AClientWhoseHostFellSilentTakesTheNextHostsCompositeAndDropsTheHostAtOnce)
{
    HostPlayer host;
    join_host(host, 1, 2);
    Player& next = players[0];
    ASSERT_EQ(next.peer->id, 1u);
    next.sends = false;
    next.answers = false;
    std::vector<uint8_t> own = own_record(0);
    ASSERT_EQ(GaNetwork_Exchange(own.data()), 0);
    ASSERT_EQ(network_state().sequence, 1u);
    host.broadcasts = false;
    host.answers = false;
    const uint32_t b = network_state().base_timeout_ms;
    ASSERT_EQ(b, LEAST_EXCHANGE_BASE_MS);
    const uint64_t began = now_ms();
    const uint64_t at = began + series_until(3, b) + 50;
    next.peer->tick = [&, sent = false](ScriptedPeer& self) mutable {
        if (!sent && now_ms() >= at) {
            sent = true;
            std::vector<uint8_t> made(COMPOSITE, 0);
            write_le32(made.data(), header(COMPOSITE - 4, USER_DATA_MSG, 1));
            made[RECORD + 4] = 1;
            write_le32(&made[RECORD + 11], 7);
            std::vector<uint8_t> mine = own_record(1);
            std::memcpy(&made[2 * RECORD], mine.data(), RECORD);
            self.send(provider->game_socket, self.data(TAG_GNDN, made, 0, 60));
        }
        self.due_ms = sent ? platform::NO_DELIVERY : at;
    };
    next.peer->due_ms = at;
    own = own_record(1);
    ASSERT_EQ(GaNetwork_Exchange(own.data()), 0);
    EXPECT_EQ(network_state().host_id, 1u);
    EXPECT_EQ(+network_state().player_map[0].active, 0u);
    EXPECT_EQ(info[0].active, 0u);
    EXPECT_EQ(network_state().sequence, 2u);
    EXPECT_EQ(frame_in(composite, 1), 7u);
    EXPECT_EQ(host.composite_asks.size(), 3u);
    EXPECT_LT(now_ms() - began, series_until(4, b)) << "it waited out its series";
}

// The rules by which an arriving record or composite is taken, on a
// library state set by hand: four players, ids 0 to 3 in slots 0 to 3,
// exchange sequence 5.
struct ArrivalRuleTest : testing::Test {
    uint8_t buffer[COMPOSITE] = {};
    uint8_t own[RECORD] = {};

    void SetUp() override { network_state_reset(); }
    void TearDown() override { network_state_reset(); }
    void set_up(uint32_t local, uint32_t host, bool in_exchange, bool host_silent)
    {
        network_state_reset();
        NetworkState& n = network_state();
        n.max_players = PLAYERS;
        n.record_size = RECORD;
        n.composite_buffer = buffer;
        for (uint32_t i = 0; i < PLAYERS; ++i) {
            n.player_map[i].id = i;
            n.player_map[i].active = 1;
        }
        n.local_id = local;
        n.local_index = local;
        n.host_id = host;
        n.sequence = 5;
        n.current_record = in_exchange ? own : nullptr;
        n.host_silent = host_silent ? 1 : 0;
        n.adopted_host = NO_PLAYER_ID;
    }
};

TEST_F(ArrivalRuleTest, RecordsAndCompositesAreTakenOnlyFromTheRightSenderForTheRunningExchange)
{
    constexpr int REFUSED = -1;
    constexpr int WHOLE = -2;
    const struct {
        const char* what;
        uint32_t local, host, sender, size, sequence;
        bool in_exchange, host_silent;
        int target; // the slot read into, WHOLE for the composite buffer, or REFUSED
        bool adopted, answered;
        bool sender_record_taken = false; // a record of the sender's was taken before
    } cases[] = {
        // A client (id 2) of host 0; player 1 is next in the host order.
        {"the host's composite of this exchange", 2, 0, 0, COMPOSITE, 5, true, false, WHOLE, false, false},
        {"the host's previous composite: it lives", 2, 0, 0, COMPOSITE, 4, true, false, REFUSED, false, true},
        {"the host's previous composite between exchanges", 2, 0, 0, COMPOSITE, 4, false, false, REFUSED, false,
         false},
        {"a stale composite of the host's", 2, 0, 0, COMPOSITE, 9, true, false, REFUSED, false, false},
        {"the next host's composite, the host silent", 2, 0, 1, COMPOSITE, 5, true, true, WHOLE, true, false},
        {"the next host's composite, the host still answering", 2, 0, 1, COMPOSITE, 5, true, false, REFUSED, false,
         false},
        {"the next host's stale composite", 2, 0, 1, COMPOSITE, 4, true, true, REFUSED, false, false},
        {"the next host's composite between exchanges", 2, 0, 1, COMPOSITE, 5, false, true, REFUSED, false, false},
        {"a composite from one not next in the host order", 2, 0, 3, COMPOSITE, 5, true, true, REFUSED, false,
         false},
        // A client (id 1) that another already takes for the new host.
        {"a record of this exchange", 1, 0, 2, RECORD, 5, true, true, 2, false, false},
        {"a newcomer's first record", 1, 0, 3, RECORD, 15, true, true, 3, false, false},
        {"a stale record of the round before", 1, 0, 2, RECORD, 4, true, true, REFUSED, false, false},
        {"a record of a round to come", 1, 0, 2, RECORD, 6, true, true, REFUSED, false, false},
        // The host (id 0).
        {"a record of this exchange to the host", 0, 0, 3, RECORD, 5, true, false, 3, false, false},
        {"a newcomer's first record to the host", 0, 0, 3, RECORD, 15, true, false, 3, false, false},
        {"a newcomer's first record sent again after the host took it", 0, 0, 3, RECORD, 15, true, false, REFUSED,
         false, false, true},
        {"a later record after the first was taken", 0, 0, 3, RECORD, 5, true, false, 3, false, false, true},
        {"a stale record to the host", 0, 0, 3, RECORD, 4, true, false, REFUSED, false, false},
        {"this exchange's composite from a player a round ahead", 0, 0, 2, COMPOSITE, 5, true, false, WHOLE, false,
         false},
        {"a stale composite from a player", 0, 0, 2, COMPOSITE, 4, true, false, REFUSED, false, false},
        {"a composite from a player between exchanges", 0, 0, 2, COMPOSITE, 5, false, false, REFUSED, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        set_up(c.local, c.host, c.in_exchange, c.host_silent);
        network_state().record_taken[c.sender % PLAYERS] = c.sender_record_taken ? 1 : 0;
        void* target = UserDataMsgCallback(c.sender, c.size, c.sequence, 0);
        const NetworkState& n = network_state();
        if (c.target == REFUSED)
            EXPECT_EQ(target, nullptr);
        else if (c.target == WHOLE)
            EXPECT_EQ(target, buffer);
        else
            EXPECT_EQ(target, buffer + c.target * RECORD);
        EXPECT_EQ(n.adopted_host, c.adopted ? c.sender : NO_PLAYER_ID);
        EXPECT_EQ(n.host_answered, c.answered ? 1u : 0u);
        EXPECT_EQ(n.composite_arrived, c.target == WHOLE ? 1u : 0u);
        if (c.target >= 0) {
            EXPECT_EQ(n.player_map[c.target].received, 1u);
            EXPECT_EQ(n.record_taken[c.target], 1u);
        }
        EXPECT_EQ(n.sequence, 5u) << "an arrival never moves the sequence";
    }
}

} // namespace
