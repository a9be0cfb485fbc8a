// The lock-step exchange with the library as the host: composites of every
// player's record, the time-out series and the drop of a silent player, the
// adaptive base time-out, requests for composites, and records refused.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/net/exchange_fixture.h"

namespace {

// The exchange's waits before the n-th time-out (n from 1) with base b:
// b, 2b, 3(b + 100), 4(b + 200), ...
uint32_t wait_before(uint32_t n, uint32_t b) { return n == 1 ? b : n * (b + 100 * (n - 2)); }

// The ten requests came after the waits of the series from `began`, each
// within the clock's two steps of 10 ms; the time of the last.
uint64_t expect_series(const std::vector<uint64_t>& requests, uint64_t began, uint32_t b)
{
    EXPECT_EQ(requests.size(), EXCHANGE_REQUESTS);
    uint64_t from = began;
    for (uint32_t n = 1; n <= EXCHANGE_REQUESTS && n <= requests.size(); ++n) {
        const uint64_t waited = requests[n - 1] - from;
        EXPECT_GE(waited, wait_before(n, b)) << n;
        EXPECT_LT(waited, wait_before(n, b) + 20) << n;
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
    host_session(2);
    Player& silent = players[1];
    silent.sends = false;
    silent.answers = false;
    clients_start();
    const uint32_t b = network_state().base_timeout_ms;
    ASSERT_EQ(b, BASE_EXCHANGE_TIMEOUT_MS);
    const uint64_t began = now_ms();
    std::vector<uint8_t> own = own_record(0);
    ASSERT_EQ(GaNetwork_Exchange(own.data()), 0);
    const uint64_t from = expect_series(silent.requests_at, began, b);
    // At the eleventh the other client and the host drop it; the composite
    // goes to the one left.
    ASSERT_EQ(players[0].deleted, std::vector<uint32_t>{2});
    const uint64_t dropped = now_ms() - from;
    EXPECT_GE(dropped, wait_before(11, b));
    EXPECT_LT(dropped, wait_before(11, b) + 20);
    EXPECT_EQ(+network_state().player_map[2].active, 0u);
    EXPECT_EQ(info[2].active, 0u);
    EXPECT_TRUE(silent.deleted.empty());
    run_ms(10);
    EXPECT_EQ(players[0].composites.size(), 1u);
    EXPECT_TRUE(silent.composites.empty());
    // The base grew by 100 at each time-out, and the next exchange runs
    // without the dropped player.
    EXPECT_EQ(network_state().base_timeout_ms, b + 11 * EXCHANGE_TIMEOUT_GROWTH_MS);
    own = own_record(1);
    ASSERT_EQ(GaNetwork_Exchange(own.data()), 0);
    EXPECT_EQ(frame_in(composite, 1), 1u);
    EXPECT_EQ(silent.requests_at.size(), EXCHANGE_REQUESTS);
}

TEST_F(ExchangeTest, FiftyCleanExchangesSetTheBaseFromTheLongestReply)
{
    const struct {
        uint32_t longest_ms;
        uint32_t base_ms;
    } cases[] = {{40, 250}, {100, 400}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.longest_ms);
        host_session(1);
        Player& client = players[0];
        // Waits of whole clock steps: the replies measure exactly.
        run_ms(static_cast<uint32_t>(10 - now_ms() % 10));
        client.delay_ms = 40;
        client.schedule(now_ms() + 40);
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

TEST_F(ExchangeTest, AnExchangeThatNeededARequestIsNeitherMeasuredNorCounted)
{
    host_session(1);
    Player& client = players[0];
    run_ms(static_cast<uint32_t>(10 - now_ms() % 10));
    client.delay_ms = 30;
    client.schedule(now_ms() + 30);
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
    EXPECT_EQ(network_state().base_timeout_ms, BASE_EXCHANGE_TIMEOUT_MS + EXCHANGE_TIMEOUT_GROWTH_MS);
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
    } cases[] = {{14, true}, {0, true}, {13, false}, {5, false}};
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

} // namespace
