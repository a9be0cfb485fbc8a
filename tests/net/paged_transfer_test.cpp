// Paged transfer between the library and a scripted player on the bus:
// the commands and windows of a block, the refusals, the limits of time,
// and the forms the library refuses although a sender could send them.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "net/paged_transfer.h"
#include "tests/net/exchange_fixture.h"

namespace {

// Fills a test block whose bytes differ from page to page as well as within one: byte 0 is 0,
// while byte 512 is (512*31 + 1) mod 256 = 1. Without the i / 512 term, pages 0 and 1 would match,
// because i * 31 repeats every 256 bytes, so a page put at the wrong offset would go unnoticed.
std::vector<uint8_t> block_of(uint32_t size)
{
    std::vector<uint8_t> b(size);
    for (uint32_t i = 0; i < size; ++i)
        b[i] = static_cast<uint8_t>(i * 31 + i / 512);
    return b;
}

// A transfer command as it travels: type 7, the command and its words,
// then any bytes.
std::vector<uint8_t> command(uint32_t c, std::initializer_list<uint32_t> words, const uint8_t* bytes = nullptr,
                             uint32_t count = 0)
{
    std::vector<uint8_t> payload;
    append_le32(payload, c);
    for (uint32_t w : words)
        append_le32(payload, w);
    // With the defaults (null bytes and count 0), the inserted range is empty and the payload
    // holds only the command and its words.
    payload.insert(payload.end(), bytes, bytes + count);
    return message(UNIDIRECTIONAL_MSG, 0, payload);
}

// One command the library sent, as the partner decoded it: RTS carries three words, CTS two, DATA
// one, and any other command none.
struct SeenCommand {
    uint32_t command;
    std::vector<uint32_t> words; // the words after the command (a page's number)
    std::vector<uint8_t> bytes;  // a page's bytes
};

// The scripted end of a transfer: it takes the library's commands in
// order and answers through `answer`.
struct Partner {
    ScriptedPeer* peer = nullptr;
    IpxAddress library{};
    // Both counters go up by one on each send, so every packet from the partner carries its own
    // numbers.
    uint8_t send_sequence = 0;
    uint8_t counter = 100;
    std::vector<SeenCommand> seen;
    // Runs once for each decoded command, after it is stored in `seen`, so a reply can look back
    // at earlier commands.
    std::function<void(Partner&, const SeenCommand&)> answer;

    void send(const std::vector<uint8_t>& m)
    {
        peer->send(library, peer->data(TAG_GNDG, m, send_sequence++, counter++));
    }
    // Keeps the client script that behave_as_client installed and wraps it. A command is decoded
    // only when that script has just delivered a new GNDG packet, so a packet it refused is never
    // treated as a command.
    void attach()
    {
        peer->behave_as_client("PARTNER");
        auto base = peer->script;
        peer->script = [this, base](ScriptedPeer& self, const PeerPacket& p) {
            const size_t delivered = self.delivered.size();
            base(self, p);
            if (p.tag() != TAG_GNDG || self.delivered.size() == delivered)
                return;
            const IpxDataPacket d = p.as<IpxDataPacket>();
            // The low 20 bits of the first word give the payload length, counted from the command
            // word.
            const uint32_t payload = read_le32(d.message) & 0xFFFFF;
            if (type_of(d.message) != UNIDIRECTIONAL_MSG || payload < 4)
                return;
            SeenCommand s;
            s.command = read_le32(d.message + 4);
            const uint32_t words = s.command == RTS ? 3 : s.command == CTS ? 2 : s.command == DATA ? 1 : 0;
            for (uint32_t w = 0; w < words; ++w)
                s.words.push_back(read_le32(d.message + 8 + 4 * w));
            // Bytes run from after the words to the payload's end. For DATA with 512 bytes the
            // payload is 4 + 4 + 512 = 520, so the bytes span offsets 12 to 524.
            s.bytes.assign(d.message + 8 + 4 * words, d.message + 4 + payload);
            seen.push_back(s);
            if (answer)
                answer(*this, seen.back());
        };
    }
    std::vector<uint32_t> commands() const
    {
        std::vector<uint32_t> out;
        for (const SeenCommand& s : seen)
            out.push_back(s.command);
        return out;
    }
};

struct TransferTest : ExchangeTest {
    Partner partner;

    // Hosts a one-player session and points the partner at player 0's peer and the library's game
    // socket.
    void SetUp() override
    {
        ExchangeTest::SetUp();
        host_session(1);
        partner.peer = players[0].peer;
        partner.library = provider->game_socket;
        partner.attach();
    }
    // A receiver that asks for the windows the library's receiver would,
    // and collects the pages.
    void receive_as_library_would(std::vector<uint8_t>* into)
    {
        // The static state is shared by every call of this lambda, and each RTS resets it, so the
        // tests can reuse it case after case. For 5000 bytes, last_page is 4999 / 512 = 9, giving
        // the windows 0-3, 4-7 and 8-9; after page 9, next becomes 10 and END goes out.
        partner.answer = [into](Partner& p, const SeenCommand& s) {
            static uint32_t total, next, last_page, window_end, got;
            if (s.command == RTS) {
                total = s.words[0];
                into->assign(total, 0);
                next = 0;
                last_page = (total - 1) / 512;
            }
            if (s.command == DATA) {
                std::copy(s.bytes.begin(), s.bytes.end(), into->begin() + s.words[0] * 512);
                // `got` counts the pages of the current window. With window 0-3, window_end - next
                // is 3, so the first three pages return here and the fourth moves the window on.
                if (++got <= window_end - next)
                    return;
                next = window_end + 1;
                if (next > last_page) {
                    p.send(command(END, {}));
                    return;
                }
            }
            if (s.command == RTS || s.command == DATA) {
                // A window covers at most four pages, matching the 3 in the library's RTS; an RTS
                // of w asks for pages next to next + w.
                window_end = std::min(next + 3, last_page);
                got = 0;
                p.send(command(CTS, {next, window_end}));
            }
        };
    }
    // A sender that sends the pages of `block` a CTS asks for; `page_bytes`
    // may change what a page carries.
    void send_as_library_would(const std::vector<uint8_t>& block,
                               std::function<uint32_t(uint32_t page, uint32_t bytes)> page_bytes = nullptr)
    {
        // Answers only CTS, sending every page from the first asked-for page to the last, in
        // order.
        partner.answer = [this, block, page_bytes](Partner& p, const SeenCommand& s) {
            if (s.command != CTS)
                return;
            for (uint32_t page = s.words[0]; page <= s.words[1]; ++page) {
                const uint32_t offset = page * 512;
                // The last page of a block is shorter: for 5000 bytes, page 9 carries 5000 - 4608
                // = 392 bytes.
                uint32_t bytes = std::min<uint32_t>(512, static_cast<uint32_t>(block.size()) - offset);
                if (page_bytes)
                    bytes = page_bytes(page, bytes);
                const uint32_t held = static_cast<uint32_t>(block.size()) - offset;
                // Copies no more than the block holds from the offset on. Any bytes `page_bytes`
                // adds past that are filled with 0x77, so a long last page of 393 bytes ends with
                // a single 0x77.
                std::vector<uint8_t> data(block.begin() + offset, block.begin() + offset + std::min(bytes, held));
                data.resize(bytes, 0x77);
                p.send(command(DATA, {page}, data.data(), bytes));
            }
        };
    }
};

TEST_F(TransferTest, ABlockGoesInPagesOfAWindowAtATime)
{
    // `commands` lists only what the library sends while it sends. For 5000 bytes that is one RTS,
    // then ten DATA pages in three windows.
    const struct {
        uint32_t size;
        std::vector<uint32_t> commands;                   // what the receiving partner sees
        std::vector<std::pair<uint32_t, uint32_t>> pages; // page, bytes
    } cases[] = {
        {512, {RTS, DATA}, {{0, 512}}},
        {513, {RTS, DATA, DATA}, {{0, 512}, {1, 1}}},
        {5000,
         {RTS, DATA, DATA, DATA, DATA, DATA, DATA, DATA, DATA, DATA, DATA},
         {{0, 512}, {1, 512}, {2, 512}, {3, 512}, {4, 512}, {5, 512}, {6, 512}, {7, 512}, {8, 512}, {9, 392}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        partner.seen.clear();
        std::vector<uint8_t> got;
        receive_as_library_would(&got);
        const std::vector<uint8_t> block = block_of(c.size);
        // The partner answers during the send, so by the time Send returns, every command and page
        // is in `seen`.
        ASSERT_EQ(GaNetwork_Send(1, block.data(), c.size), 0);
        EXPECT_EQ(partner.commands(), c.commands);
        // The library's RTS always carries the block size, a page size of 512 and a window word of
        // 3.
        EXPECT_EQ(partner.seen[0].words, (std::vector<uint32_t>{c.size, 512, 3}));
        std::vector<std::pair<uint32_t, uint32_t>> pages;
        for (const SeenCommand& s : partner.seen)
            if (s.command == DATA)
                pages.emplace_back(s.words[0], static_cast<uint32_t>(s.bytes.size()));
        EXPECT_EQ(pages, c.pages);
        EXPECT_EQ(got, block);
    }
}

TEST_F(TransferTest, AReceiverAsksForTheWindowsOfTheBlockAndConfirmsIt)
{
    const struct {
        uint32_t size;
        std::vector<std::vector<uint32_t>> windows;
    } cases[] = {
        {512, {{0, 0}}},
        {513, {{0, 1}}},
        {5000, {{0, 3}, {4, 7}, {8, 9}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        partner.seen.clear();
        const std::vector<uint8_t> block = block_of(c.size);
        send_as_library_would(block);
        partner.send(command(RTS, {c.size, 512, 3}));
        // The buffer is larger than any case, so its size never limits the transfer.
        std::vector<uint8_t> buffer(8000, 0);
        ASSERT_EQ(GaNetwork_Receive(1, buffer.data(), 8000), c.size);
        EXPECT_TRUE(std::equal(block.begin(), block.end(), buffer.begin()));
        // Gives the library time to send its END after Receive returns, since END is checked after
        // this.
        run_ms(10);
        std::vector<std::vector<uint32_t>> windows;
        for (const SeenCommand& s : partner.seen)
            if (s.command == CTS)
                windows.push_back(s.words);
        EXPECT_EQ(windows, c.windows);
        EXPECT_EQ(partner.commands().back(), static_cast<uint32_t>(END));
    }
}

TEST_F(TransferTest, AReceiverRefusesWhatItCannotTakeWithAnAbort)
{
    const struct {
        const char* what;
        std::vector<uint32_t> rts;
        uint32_t buffer;
    } cases[] = {
        {"more than the buffer", {10000, 512, 3}, 8000},
        {"pages larger than 512", {1000, 513, 3}, 8000},
        {"no bytes", {0, 512, 3}, 8000},
        {"pages of no bytes", {1000, 0, 3}, 8000},
        {"a window above 16", {1000, 512, 17}, 8000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        partner.seen.clear();
        // With no answer set, the partner only records commands, so anything after the ABORT would
        // show up in the check below.
        partner.answer = nullptr;
        partner.send(command(RTS, {c.rts[0], c.rts[1], c.rts[2]}));
        std::vector<uint8_t> buffer(c.buffer, 0);
        EXPECT_EQ(GaNetwork_Receive(1, buffer.data(), c.buffer), 0u);
        run_ms(10);
        EXPECT_EQ(partner.commands(), std::vector<uint32_t>{ABORT});
    }
    // A window of 16 is taken: one request covers 17 pages.
    partner.seen.clear();
    const std::vector<uint8_t> block = block_of(17 * 512);
    send_as_library_would(block);
    // 17 * 512 = 8704 bytes fit the 8704-byte buffer exactly, so only the window of 16 is being
    // tested; the first CTS asks for pages 0 to 16.
    partner.send(command(RTS, {17 * 512, 512, 16}));
    std::vector<uint8_t> buffer(17 * 512);
    EXPECT_EQ(GaNetwork_Receive(1, buffer.data(), 17 * 512), 17u * 512);
    EXPECT_EQ(partner.seen[0].words, (std::vector<uint32_t>{0, 16}));
}

TEST_F(TransferTest, APageOutsideTheWindowOrOfTheWrongLengthAbortsTheTransfer)
{
    const struct {
        const char* what;
        std::function<uint32_t(uint32_t, uint32_t)> bytes;
        bool page_four_first;
        const char* note;
    } cases[] = {
        {"page 4 during the window 0-3", nullptr, true, "unexpected page 4 instead of 0 to 3"},
        {"a short page", [](uint32_t page, uint32_t b) { return page == 2 ? b - 1 : b; }, false,
         "page 2 carries 511 bytes, not 512"},
        {"a long last page", [](uint32_t page, uint32_t b) { return page == 9 ? b + 1 : b; }, false,
         "page 9 carries 393 bytes, not 392"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        partner.seen.clear();
        const std::vector<uint8_t> block = block_of(5000);
        if (c.page_four_first) {
            // Answers the first CTS with page 4 while pages 0 to 3 are awaited.
            partner.answer = [&block](Partner& p, const SeenCommand& s) {
                if (s.command == CTS)
                    p.send(command(DATA, {4}, block.data() + 4 * 512, 512));
            };
        } else {
            send_as_library_would(block, c.bytes);
        }
        partner.send(command(RTS, {5000, 512, 3}));
        std::vector<uint8_t> buffer(5000);
        EXPECT_EQ(GaNetwork_Receive(1, buffer.data(), 5000), 0u);
        run_ms(10);
        EXPECT_EQ(partner.commands().back(), static_cast<uint32_t>(ABORT));
        // The note the library logs names the page, or its expected and actual lengths.
        EXPECT_TRUE(said(c.note));
    }
}

TEST_F(TransferTest, ASenderFailsOnAnAbortAndOnARequestBeyondItsBlockWithoutSending)
{
    const struct {
        const char* what;
        std::vector<uint8_t> reply;
    } cases[] = {
        {"an abort", command(ABORT, {})},
        {"page 12 of a 10-page block", command(CTS, {12, 12})},
        {"pages 8 to 12", command(CTS, {8, 12})},
    };
    const std::vector<uint8_t> block = block_of(5000);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        partner.seen.clear();
        const std::vector<uint8_t> reply = c.reply;
        partner.answer = [reply](Partner& p, const SeenCommand& s) {
            if (s.command == RTS)
                p.send(reply);
        };
        EXPECT_EQ(GaNetwork_Send(1, block.data(), 5000), -1);
        // Only the RTS goes out: the sender stops before sending any DATA.
        EXPECT_EQ(partner.commands(), std::vector<uint32_t>{RTS});
    }
    EXPECT_TRUE(said("requested page numbers 12 to 12 are out of range"));
    // Nothing to send, or nobody to send it to.
    EXPECT_EQ(GaNetwork_Send(1, block.data(), 0), -1);
    // Only one player was hosted, so index 2 has nobody behind it and index 4 is rejected by the
    // range check.
    EXPECT_EQ(GaNetwork_Send(2, block.data(), 10), -1);
    EXPECT_EQ(GaNetwork_Send(4, block.data(), 10), -1);
    EXPECT_TRUE(said("player index 4 is out of range (max = 4)"));
    std::vector<uint8_t> buffer(10);
    EXPECT_EQ(GaNetwork_Receive(7, buffer.data(), 10), 0u);
}

TEST_F(TransferTest, CommandsFromAThirdPlayerAreIgnored)
{
    ScriptedPeer& third = peer(0x5300);
    join_peer(third, "THIRD");
    settle(3);
    Partner stranger;
    stranger.peer = &third;
    stranger.library = provider->game_socket;
    const std::vector<uint8_t> block = block_of(1500);
    // The junk page has the right number and length but the wrong sender, so only the sender check
    // can turn it away.
    std::vector<uint8_t> junk(512, 0xEE);
    // The partner's RTS; the third player's page 0 comes first.
    send_as_library_would(block);
    bool sent_junk = false;
    auto inner = partner.answer;
    // The third player's page 0 and END reach the library before the partner's own pages, which
    // `inner` sends next.
    partner.answer = [&](Partner& p, const SeenCommand& s) {
        if (s.command == CTS && !sent_junk) {
            sent_junk = true;
            stranger.send(command(DATA, {0}, junk.data(), 512));
            stranger.send(command(END, {}));
        }
        inner(p, s);
    };
    partner.send(command(RTS, {1500, 512, 3}));
    std::vector<uint8_t> buffer(1500);
    EXPECT_EQ(GaNetwork_Receive(1, buffer.data(), 1500), 1500u);
    // The block arrives whole despite the junk page and the early END, so the library dropped
    // both.
    EXPECT_EQ(buffer, block);
    EXPECT_TRUE(said("not from the partner"));
}

TEST_F(TransferTest, EachSideGivesUpAfterItsTime)
{
    // With no answer set, the library's commands are only recorded, so each wait can run out.
    partner.answer = nullptr;
    // No RTS for 30 s: nothing received and nothing sent.
    std::vector<uint8_t> buffer(1000);
    uint64_t began = now_ms();
    EXPECT_EQ(GaNetwork_Receive(1, buffer.data(), 1000), 0u);
    EXPECT_GE(now_ms() - began, TRANSFER_RTS_WAIT_MS);
    // Each wait must end within 100 ms of its limit.
    EXPECT_LT(now_ms() - began, TRANSFER_RTS_WAIT_MS + 100);
    EXPECT_TRUE(partner.seen.empty());
    // No page for 15 s after the request: an abort.
    partner.send(command(RTS, {1000, 512, 3}));
    began = now_ms();
    EXPECT_EQ(GaNetwork_Receive(1, buffer.data(), 1000), 0u);
    EXPECT_GE(now_ms() - began, TRANSFER_WINDOW_WAIT_MS);
    EXPECT_LT(now_ms() - began, TRANSFER_WINDOW_WAIT_MS + 100);
    // The library asks for the first window, then gives up with ABORT when no page arrives.
    EXPECT_EQ(partner.commands(), (std::vector<uint32_t>{CTS, ABORT}));
    // No answer to an RTS for 30 s: the sender fails.
    began = now_ms();
    // The RTS goes unanswered, so neither CTS nor END ever arrives.
    EXPECT_EQ(GaNetwork_Send(1, buffer.data(), 1000), -1);
    EXPECT_GE(now_ms() - began, TRANSFER_SENDER_WAIT_MS);
    EXPECT_TRUE(said("timeout on CTS or END"));
}

TEST_F(TransferTest, WithoutAProviderThereIsNoTransfer)
{
    GaNetwork_Stop();
    uint8_t b[10] = {};
    EXPECT_EQ(GaNetwork_Send(1, b, 10), -1);
    EXPECT_EQ(GaNetwork_Receive(1, b, 10), 0u);
    // Even after Stop, the callback still hands out a buffer for a message of up to
    // TRANSFER_BUFFER_SIZE bytes and returns null for anything larger.
    EXPECT_EQ(UnidirectionalMsgCallback(1, TRANSFER_BUFFER_SIZE + 1, 0), nullptr);
    EXPECT_NE(UnidirectionalMsgCallback(1, TRANSFER_BUFFER_SIZE, 0), nullptr);
}

} // namespace
