// The paged repair of the synchronised regions: the page checksum against
// sums worked by hand, and a receiver and a sender on two threads over an
// in-memory link that counts what travels, with regions that agree, differ
// in one byte, or differ on a short last page; and page requests that no
// honest receiver sends.
#include <gtest/gtest.h>

#include <chrono>
#include <cstddef>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "game/files/save_regions.h"
#include "game/session/page_transfer.h"
#include "game/world/map.h"
#include "platform/byte_order.h"

namespace {

TEST(PageChecksum, AgreesWithSumsWorkedByHand)
{
    // The checksum adds up little-endian 16-bit words, folds the carries back in and complements
    // the result. For example {0x01,0x02} is the word 0x0201, and its complement is 0xFDFE.
    // {0xFF,0xFF,0x02,0x00} sums to 0x10001, which folds to 0x0002 and gives 0xFFFD.
    const struct {
        const char* what;
        std::vector<uint8_t> bytes;
        uint16_t sum;
    } cases[] = {
        {"nothing", {}, 0xFFFF},
        {"one word, little-endian", {0x01, 0x02}, 0xFDFE},
        {"an odd last byte as 0..255", {0x01, 0x02, 0x03}, 0xFDFB},
        {"a single byte", {0x80}, 0xFF7F},
        {"one carry folded", {0xFF, 0xFF, 0x02, 0x00}, 0xFFFD},
        {"a fold that carries again", {0xFF, 0xFF, 0xFF, 0xFF, 0x01, 0x00}, 0xFFFE},
        {"all ones", {0xFF, 0xFF, 0xFF, 0xFF}, 0x0000},
        // RFC 1071's example, whose big-endian sum is 0xDDF2: swapped.
        {"the RFC's bytes", {0x00, 0x01, 0xF2, 0x03, 0xF4, 0xF5, 0xF6, 0xF7}, static_cast<uint16_t>(~0xF2DD)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(page_checksum(c.bytes.data(), static_cast<uint32_t>(c.bytes.size())), c.sum) << c.what;
    // Over many words the sum folds its carries many times.
    const std::vector<uint8_t> ones(1024, 0xFF);
    // 512 words of 0xFFFF fold to 0xFFFF, and its complement is 0.
    EXPECT_EQ(page_checksum(ones.data(), 1024), 0x0000);
}

// One direction of the link: blocks in order, a receive waiting up to a
// few seconds of real time for the next.
struct Pipe {
    // Guards blocks; the ready condition is notified after each push.
    std::mutex mutex;
    std::condition_variable ready;
    std::deque<std::vector<uint8_t>> blocks;
};

// out is the pipe this end's sends go into, and in is the one its receives take from.
struct End {
    Pipe* out;
    Pipe* in;
    std::vector<std::vector<uint8_t>> sent; // every block this end sent

    // Logs the block in sent, then queues a copy for the other end. The peer argument is ignored,
    // and the send always succeeds.
    static bool send(void* context, int, const void* data, uint32_t size)
    {
        auto* e = static_cast<End*>(context);
        const auto* bytes = static_cast<const uint8_t*>(data);
        e->sent.emplace_back(bytes, bytes + size);
        {
            // The lock covers only the push, and the notify comes after it is released.
            std::lock_guard<std::mutex> lock(e->out->mutex);
            e->out->blocks.emplace_back(bytes, bytes + size);
        }
        e->out->ready.notify_one();
        return true;
    }
    static bool receive(void* context, int, void* buffer, uint32_t size)
    {
        auto* e = static_cast<End*>(context);
        std::unique_lock<std::mutex> lock(e->in->mutex);
        // Waits up to 20 seconds. If nothing arrives, the receive fails, so a stalled transfer
        // ends instead of hanging the test.
        if (!e->in->ready.wait_for(lock, std::chrono::seconds(20), [e] { return !e->in->blocks.empty(); }))
            return false;
        std::vector<uint8_t> block = std::move(e->in->blocks.front());
        e->in->blocks.pop_front();
        // A block whose size differs from the size asked for fails the receive, and that block has
        // already been taken off the queue.
        if (block.size() != size)
            return false;
        std::memcpy(buffer, block.data(), size);
        return true;
    }
    // The End itself is the callbacks' context, together with the peer number.
    PageLink link(int peer) { return PageLink{this, peer, send, receive}; }
};

struct Transfer {
    // The two pipes are crossed: the host sends into to_player and reads from to_host, and the
    // player does the opposite.
    Pipe to_host, to_player;
    End host{&to_player, &to_host, {}};
    End player{&to_host, &to_player, {}};
    uint16_t table[RESYNC_TABLE_ENTRIES] = {};
    // The two sides keep separate states. Only the receiver is given the checksum table.
    PageTransfer receiving{};
    PageTransfer sending{};
    std::vector<int> progress;

    // The host's table over its regions, as compute_page_checksums makes it.
    void checksums(const std::vector<std::vector<uint8_t>*>& regions)
    {
        // at carries the table index from one region to the next, so the second region's pages
        // follow the first's in the table.
        uint32_t at = 0;
        for (auto* r : regions)
            at = checksum_pages(r->data(), static_cast<uint32_t>(r->size()), table, at, receiving.clear_local);
        receiving.table = table;
    }

    // Each region in turn: the host serves, the player repairs.
    bool run(const std::vector<std::vector<uint8_t>*>& on_host, const std::vector<std::vector<uint8_t>*>& on_player)
    {
        // The table is filled before the host thread starts, because the receiver compares against
        // it.
        checksums(on_host);
        bool served = true;
        // Once a region fails, the && skips serving the regions after it.
        std::thread host_side([&] {
            for (auto* r : on_host)
                served =
                    served && send_changed_pages(sending, host.link(1), r->data(), static_cast<uint32_t>(r->size()));
        });
        bool repaired = true;
        // The player repairs on the test's own thread, region by region in the host's order.
        for (auto* r : on_player)
            repaired = repaired &&
                       receive_changed_pages(receiving, player.link(0), r->data(), static_cast<uint32_t>(r->size()));
        // Joined before served is read, so the host's result is final.
        host_side.join();
        return served && repaired;
    }

    // Every block the host sends is a page, so the count of sent blocks is the count of pages.
    size_t pages_sent() const { return host.sent.size(); }
};

// A request's first four bytes, read as a little-endian signed offset.
int32_t offset_of(const std::vector<uint8_t>& block) { return static_cast<int32_t>(read_le32(block.data())); }

TEST(PageTransfer, OnlyThePagesThatDifferTravel)
{
    // Pages are 1024 bytes. The 5001-byte region has pages at 0, 1024, 2048, 3072 and 4096, and
    // the last is 905 bytes long. So byte 3000 asks for 2048 and byte 5000 asks for 4096. Each
    // region ends with a -1 request.
    const struct {
        const char* what;
        std::vector<uint32_t> changed; // byte offsets into the second region
        std::vector<int32_t> requests; // the player's offsets, the ends included
        std::vector<size_t> page_sizes;
    } cases[] = {
        {"identical regions: the end offsets alone", {}, {-1, -1}, {}},
        {"one byte of a full page", {3000}, {-1, 2048, -1}, {1024}},
        {"two bytes of one page", {1024, 2047}, {-1, 1024, -1}, {1024}},
        {"the short last page", {5000}, {-1, 4096, -1}, {5001 - 4096}},
        {"the first and the last", {0, 5000}, {-1, 0, 4096, -1}, {1024, 5001 - 4096}},
    };
    for (const auto& c : cases) {
        std::vector<uint8_t> a_host(100), b_host(5001);
        for (size_t i = 0; i < b_host.size(); ++i)
            b_host[i] = static_cast<uint8_t>(i * 7);
        for (size_t i = 0; i < a_host.size(); ++i)
            a_host[i] = static_cast<uint8_t>(i ^ 0x5A);
        std::vector<uint8_t> a_player = a_host, b_player = b_host;
        for (uint32_t at : c.changed)
            b_player[at] ^= 0x40;
        Transfer t;
        ASSERT_TRUE(t.run({&a_host, &b_host}, {&a_player, &b_player})) << c.what;
        EXPECT_EQ(b_player, b_host) << c.what;
        std::vector<int32_t> requests;
        for (const auto& block : t.player.sent)
            requests.push_back(block.size() == 4 ? offset_of(block) : -99);
        EXPECT_EQ(requests, c.requests) << c.what;
        std::vector<size_t> sizes;
        for (const auto& block : t.host.sent)
            sizes.push_back(block.size());
        EXPECT_EQ(sizes, c.page_sizes) << c.what;
        // One page from the 100-byte region plus five from the 5001-byte one.
        EXPECT_EQ(t.receiving.page_index, 1u + 5u) << c.what << ": pages counted through both regions";
        // 100 + 5001 bytes, counted on both sides whether or not pages travelled.
        EXPECT_EQ(t.receiving.bytes_done, 5101u) << c.what;
        EXPECT_EQ(t.sending.bytes_done, 5101u) << c.what;
    }
}

// Two machines' maps, each with its own placement highlight in the cells'
// flags: the highlight counts in no checksum and never travels, and a page
// that comes across for a real difference keeps the receiver's own
// highlight.
TEST(PageTransfer, EachMachinesPlacementHighlightNeitherCountsNorTravels)
{
    const ClearLocalBytes clear = local_bytes_clearer(ROW_MAP);
    ASSERT_NE(clear, nullptr);
    // Gives a reference to the flags byte of a cell, at cell times the size of MapCell plus the
    // offset of flags.
    const auto flags = [](std::vector<uint8_t>& map, int cell) -> uint8_t& {
        return map[static_cast<size_t>(cell) * sizeof(MapCell) + offsetof(MapCell, flags)];
    };
    constexpr int LIT_ON_BOTH = 300, LIT_ON_PLAYER = 301, LIT_ON_HOST = 9000, LIT_ON_PLAYER_ELSEWHERE = 5000;
    const struct {
        const char* what;
        int drifted; // a cell whose real flag bit differs on the player; -1 none
        std::vector<int32_t> requests;
    } cases[] = {
        {"only the highlights differ", -1, {-1}},
        {"a real bit under both highlights", LIT_ON_BOTH, {2048, -1}},
        {"a real bit beside the player's highlight", LIT_ON_PLAYER + 1, {2048, -1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> world(SAVE_ROW_LENGTH[ROW_MAP]);
        for (size_t i = 0; i < world.size(); ++i)
            world[i] = static_cast<uint8_t>(i * 7 + i / 1024);
        // Cleared first, so both maps start with no local bits set anywhere.
        clear(world.data(), 0, static_cast<uint32_t>(world.size()));
        std::vector<uint8_t> on_host = world, on_player = world;
        flags(on_host, LIT_ON_BOTH) |= CELL_HIGHLIGHT_TAKEN;
        flags(on_host, LIT_ON_HOST) |= CELL_HIGHLIGHT_FREE;
        flags(on_player, LIT_ON_BOTH) |= CELL_HIGHLIGHT_FREE;
        flags(on_player, LIT_ON_PLAYER) |= CELL_HIGHLIGHT_BITS;
        flags(on_player, LIT_ON_PLAYER_ELSEWHERE) |= CELL_HIGHLIGHT_TAKEN;
        // What the player should end with: the shared bits as on the host, with the player's own
        // highlights.
        std::vector<uint8_t> expected = on_player;
        if (c.drifted >= 0)
            flags(on_player, c.drifted) ^= CELL_OBJECT_USE;

        Transfer t;
        // Both sides exclude the local bits, so the checksums and the sent pages leave them out.
        t.receiving.clear_local = t.sending.clear_local = clear;
        ASSERT_TRUE(t.run({&on_host}, {&on_player}));
        std::vector<int32_t> requests;
        for (const auto& block : t.player.sent)
            requests.push_back(block.size() == 4 ? offset_of(block) : -99);
        EXPECT_EQ(requests, c.requests);
        EXPECT_TRUE(on_player == expected) << "the host's real bits with the player's own highlight";
        for (const auto& page : t.host.sent) {
            std::vector<uint8_t> shared = page;
            // 2048 is the only page offset asked for in these cases. Clearing the sent page
            // changes nothing, which means the host cleared its highlight bits before sending.
            clear(shared.data(), 2048, static_cast<uint32_t>(shared.size()));
            EXPECT_TRUE(shared == page) << "the host's highlight travelled";
        }
    }
}

TEST(PageTransfer, AReceiverAsksForEveryPageTheHostsTableSaysDiffers)
{
    // Two identical pages, so the bytes alone would need no repair.
    std::vector<uint8_t> host(2048, 1), player(2048, 1);
    Transfer t;
    t.checksums({&host});
    // Flipping a bit in entry 1 makes page 1's checksum disagree with the player's.
    t.table[1] ^= 1; // the host's table says the second page differs
    bool served = false;
    // The host serves on its own thread while the player requests on this one.
    std::thread host_side([&] { served = send_changed_pages(t.sending, t.host.link(1), host.data(), 2048); });
    // The receiver's index starts at the table entry for the first page of the one region
    // checksummed.
    t.receiving.page_index = 0;
    EXPECT_TRUE(receive_changed_pages(t.receiving, t.player.link(0), player.data(), 2048));
    host_side.join();
    EXPECT_TRUE(served);
    // Page 1 travels because the table says it differs, even though the bytes agree.
    EXPECT_EQ(t.pages_sent(), 1u);
}

TEST(PageTransfer, ProgressEverySixteenthPageAndAtTheEnd)
{
    // Static, so the captureless lambda below can reach it and still convert to a plain function.
    static std::vector<int> shown;
    shown.clear();
    std::vector<uint8_t> host(40 * 1024, 0), player(40 * 1024, 0);
    // The first byte of every page differs, so all 40 pages travel.
    for (size_t page = 0; page < 40; ++page)
        player[page * 1024] = 1;
    Transfer t;
    t.receiving.total = t.sending.total = 40 * 1024;
    t.sending.progress = [](int percent) { shown.push_back(percent); };
    ASSERT_TRUE(t.run({&host}, {&player}));
    EXPECT_EQ(player, host);
    EXPECT_EQ(t.pages_sent(), 40u);
    // Progress is reported after 16 pages (16384 of 40960 bytes is 40), after 32 pages (80), and
    // at the end (100).
    EXPECT_EQ(shown, (std::vector<int>{40, 80, 100}));
}

TEST(PageTransfer, RequestsNoHonestReceiverSendsEndTheTransferWithoutReading)
{
    const struct {
        const char* what;
        std::vector<int32_t> offsets;
        // The region is 3073 bytes, with pages at 0, 1024, 2048 and 3072. -1 is the end marker, so
        // every other negative offset is bad, as is 1000, which is not a multiple of 1024.
        size_t pages; // answered before the bad request
    } cases[] = {
        {"past the region", {4096}, 0},
        {"far past it", {0x7FFFFF00}, 0},
        {"negative other than -1", {-2}, 0},
        {"the most negative", {static_cast<int32_t>(0x80000000u)}, 0},
        {"off a page boundary", {1000}, 0},
        {"a good one first", {1024, 3073}, 1},
        {"the last page then past it", {3072, 4096}, 1},
    };
    for (const auto& c : cases) {
        // A region exactly 3 pages and 1 byte long: its own allocation,
        // so that a read past it is caught.
        std::vector<uint8_t> region(3 * 1024 + 1, 9);
        Transfer t;
        for (int32_t offset : c.offsets) {
            std::vector<uint8_t> word(4);
            write_le32(word.data(), static_cast<uint32_t>(offset));
            // The requests are put straight into the host's incoming pipe, with no receiver thread
            // running.
            t.to_host.blocks.push_back(word);
        }
        EXPECT_FALSE(send_changed_pages(t.sending, t.host.link(1), region.data(), static_cast<uint32_t>(region.size())))
            << c.what;
        // Only the good requests before the bad one are answered.
        EXPECT_EQ(t.pages_sent(), c.pages) << c.what;
    }
}

TEST(PageTransfer, AnExhaustedLinkFailsAfterItsAttempts)
{
    // Static counters, so the captureless callbacks can count their calls.
    static int sends = 0;
    static int receives = 0;
    sends = receives = 0;
    const PageLink dead{nullptr, 0,
                        [](void*, int, const void*, uint32_t) {
                            ++sends;
                            return false;
                        },
                        [](void*, int, void*, uint32_t) {
                            ++receives;
                            return false;
                        }};
    std::vector<uint8_t> region(1024, 0);
    uint16_t table[RESYNC_TABLE_ENTRIES] = {};
    PageTransfer t{};
    t.table = table; // every page differs
    EXPECT_FALSE(receive_changed_pages(t, dead, region.data(), 1024));
    // The receiver retries its failing request send RESYNC_ATTEMPTS times before giving up.
    EXPECT_EQ(sends, RESYNC_ATTEMPTS);
    EXPECT_FALSE(send_changed_pages(t, dead, region.data(), 1024));
    // The sender likewise retries its failing receive RESYNC_ATTEMPTS times.
    EXPECT_EQ(receives, RESYNC_ATTEMPTS);
}

} // namespace
