/*
 * These tests exercise a first-fit allocator that carves blocks, each with a header, out of one
 * byte area the caller supplies; with a 20-byte header, a request of 80 bytes takes a 100-byte
 * block. Free blocks form a list linked by offsets and sorted by address, holding each block's
 * size in link and ending at POOL_NONE. Used blocks form a second list running from oldest to
 * newest, which touching reorders. Eviction frees the oldest unlocked block and hands back its
 * nonzero owner. The fixture walks both lists and checks their invariants after the operations.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

#include "game/sound/block_pool.h"

namespace {

struct BlockPoolTest : ::testing::Test {
    std::vector<uint8_t> area;
    BlockPool pool{};

    // pool_init must run again after every assign, since assign may move the bytes the pool points
    // into.
    void make(uint32_t size)
    {
        area.assign(size, 0);
        ASSERT_EQ(pool_init(pool, area.data(), size), 1);
    }

    // at turns a header pointer into its offset within the area, and block turns an offset back
    // into a pointer, with POOL_NONE mapping to null.
    uint32_t at(const PoolBlock* b) const { return static_cast<uint32_t>(reinterpret_cast<const uint8_t*>(b) - area.data()); }
    PoolBlock* block(uint32_t offset) { return offset == POOL_NONE ? nullptr : reinterpret_cast<PoolBlock*>(area.data() + offset); }

    // (offset, size) of every free block, in list order.
    std::vector<std::pair<uint32_t, uint32_t>> free_blocks()
    {
        std::vector<std::pair<uint32_t, uint32_t>> out;
        // A list can hold no more blocks than the area has bytes, so this bound ends the walk even
        // if a list links back on itself.
        for (PoolBlock* f = pool.first_free; f && out.size() <= area.size(); f = block(f->next))
            out.emplace_back(at(f), uint32_t{f->link});
        return out;
    }

    // The used blocks from least to most recently used.
    std::vector<PoolBlock*> use_order()
    {
        std::vector<PoolBlock*> out;
        for (PoolBlock* b = pool.oldest; b && out.size() <= area.size(); b = block(b->next))
            out.push_back(b);
        return out;
    }

    // The pool's invariants: the free list is sorted, the use list holds
    // the used blocks both ways round, and no two blocks share a byte.
    void expect_consistent()
    {
        const auto frees = free_blocks();
        const auto used = use_order();
        EXPECT_EQ(used.size(), pool.used_count);
        std::vector<std::pair<uint32_t, uint32_t>> spans = frees;
        PoolBlock* newer = nullptr;
        // Walking the used list backwards checks that each block's next names the newer one and
        // that the newest one ends in POOL_NONE.
        for (auto it = used.rbegin(); it != used.rend(); ++it) {
            EXPECT_EQ(block((*it)->next), newer);
            newer = *it;
            spans.emplace_back(at(*it), uint32_t{(*it)->size});
        }
        EXPECT_EQ(pool.newest, used.empty() ? nullptr : used.back());
        EXPECT_TRUE(std::is_sorted(frees.begin(), frees.end()));
        // Once free and used spans are sorted by offset, each must end within the area and before
        // the next one begins.
        std::sort(spans.begin(), spans.end());
        for (size_t i = 0; i < spans.size(); ++i) {
            EXPECT_LE(spans[i].first + spans[i].second, area.size());
            if (i + 1 < spans.size()) {
                EXPECT_LE(spans[i].first + spans[i].second, spans[i + 1].first) << "blocks overlap at " << spans[i].first;
            }
        }
        if (pool.used_count == 0) {
            // With nothing in use, the whole area must be one free block again, including any
            // slack left earlier.
            EXPECT_EQ(frees, (std::vector<std::pair<uint32_t, uint32_t>>{{0, uint32_t(area.size())}}));
        }
    }
};

TEST_F(BlockPoolTest, AnAreaOfTwentyBytesOrLessIsRefusedAndThePoolLeftUntouched)
{
    struct Case {
        uint32_t size;
        int result;
    };
    // Twenty bytes are refused and 21 accepted. A refusal leaves used_count at 7 and base still
    // null, as value-initialisation left them.
    for (const Case c : {Case{0, 0}, Case{19, 0}, Case{20, 0}, Case{21, 1}}) {
        SCOPED_TRACE(c.size);
        std::vector<uint8_t> bytes(64);
        BlockPool p{};
        p.used_count = 7;
        EXPECT_EQ(pool_init(p, bytes.data(), c.size), c.result);
        if (c.result) {
            EXPECT_EQ(p.used_count, 0u);
            EXPECT_EQ(p.first_free, reinterpret_cast<PoolBlock*>(bytes.data()));
            EXPECT_EQ(uint32_t{p.first_free->link}, c.size);
            EXPECT_EQ(uint32_t{p.first_free->next}, POOL_NONE);
            EXPECT_EQ(p.end, bytes.data() + c.size);
        } else {
            EXPECT_EQ(p.used_count, 7u);
            EXPECT_EQ(p.base, nullptr);
        }
    }
}

TEST_F(BlockPoolTest, AFreeBlockIsSplitOnlyWhenItExceedsTheRequestByMoreThanAHeader)
{
    // A request of 100 bytes needs 120 with its header; the area is one free
    // block of 120 + extra bytes.
    struct Case {
        uint32_t extra;
        bool split;
    };
    // A remainder is split off as a new free block only when it exceeds the 20-byte header. With
    // extra of 20 or less, the block keeps size 120 and the spare bytes lie in neither list.
    for (const Case c : {Case{0, false}, Case{1, false}, Case{20, false}, Case{21, true}, Case{500, true}}) {
        SCOPED_TRACE(c.extra);
        make(120 + c.extra);
        PoolBlock* b = pool_alloc(pool, 100, 5);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(at(b), 0u);
        EXPECT_EQ(uint32_t{b->size}, 120u);
        EXPECT_EQ(int32_t{b->owner}, 5);
        EXPECT_EQ(uint32_t{b->locked}, 0u);
        EXPECT_EQ(pool_block_data(b), area.data() + POOL_HEADER_SIZE);
        if (c.split) {
            EXPECT_EQ(free_blocks(), (std::vector<std::pair<uint32_t, uint32_t>>{{120, c.extra}}));
        } else {
            EXPECT_TRUE(free_blocks().empty());
        }
        expect_consistent();
    }
}

TEST_F(BlockPoolTest, ARequestThatFitsNoFreeBlockGetsNoneAndChangesNothing)
{
    make(1000);
    PoolBlock* a = pool_alloc(pool, 400, 2);
    ASSERT_NE(a, nullptr);
    const auto frees = free_blocks();
    // The 400-byte request took 420 bytes and left 580 free. A request of 561 needs 581, so it
    // fails, while 560 fits exactly. Sizes near 0xFFFFFFFF, which would wrap in 32 bits once the
    // header is added, must fail as well.
    for (uint32_t size : {561u, 980u, 1000u, 0xFFFFFFF0u, 0xFFFFFFFFu}) {
        SCOPED_TRACE(size);
        EXPECT_EQ(pool_alloc(pool, size, 3), nullptr);
        EXPECT_EQ(free_blocks(), frees);
        EXPECT_EQ(pool.used_count, 1u);
    }
    EXPECT_NE(pool_alloc(pool, 560, 3), nullptr);
    expect_consistent();
}

TEST_F(BlockPoolTest, AllocationTakesTheFirstFreeBlockThatFitsInAddressOrder)
{
    make(1000);
    std::array<PoolBlock*, 4> b{};
    for (int i = 0; i < 4; ++i)
        b[i] = pool_alloc(pool, 80, i + 2); // 100 bytes each
    pool_free(pool, b[0]);
    pool_free(pool, b[2]);
    // Free: 0 (100), 200 (100), 400 (600). 150 bytes fit only the last.
    PoolBlock* big = pool_alloc(pool, 130, 9);
    EXPECT_EQ(at(big), 400u);
    PoolBlock* small = pool_alloc(pool, 60, 10);
    EXPECT_EQ(at(small), 0u);
    expect_consistent();
}

TEST_F(BlockPoolTest, FreeingEveryBlockInAnyOrderLeavesOneFreeBlockOverTheArea)
{
    // A request of 0 still takes a block the size of a header. Trying all 120 freeing orders
    // covers merging with neighbours on the left, the right and both sides.
    const std::array<uint32_t, 5> sizes = {40, 13, 77, 0, 120};
    std::array<int, 5> order = {0, 1, 2, 3, 4};
    do {
        make(600);
        std::array<PoolBlock*, 5> b{};
        for (size_t i = 0; i < sizes.size(); ++i) {
            b[i] = pool_alloc(pool, sizes[i], int32_t(i) + 2);
            ASSERT_NE(b[i], nullptr);
        }
        for (int i : order) {
            pool_free(pool, b[i]);
            expect_consistent();
        }
        EXPECT_EQ(pool.used_count, 0u);
    } while (std::next_permutation(order.begin(), order.end()) && !HasFailure());
}

TEST_F(BlockPoolTest, FreeNeighboursMergeUnlessSlackOfEightBytesOrMoreLiesBetween)
{
    // Three 100-byte blocks A, B, C; B is given back and retaken whole by a
    // smaller block D, which leaves `slack` bytes behind it. Freeing D and C
    // then leaves two free blocks unless the slack is under 8 bytes.
    struct Case {
        uint32_t slack;
        bool merged;
    };
    for (const Case c : {Case{0, true}, Case{7, true}, Case{8, false}, Case{20, false}}) {
        SCOPED_TRACE(c.slack);
        make(1000);
        PoolBlock* a = pool_alloc(pool, 80, 2);
        PoolBlock* b = pool_alloc(pool, 80, 3);
        PoolBlock* cblock = pool_alloc(pool, 80, 4);
        pool_free(pool, b);
        // With slack of 20 or less no split happens, so D takes B's whole 100-byte hole at offset
        // 100 while its own size is 100 − slack.
        PoolBlock* d = pool_alloc(pool, 80 - c.slack, 5);
        ASSERT_EQ(at(d), 100u);
        pool_free(pool, d);
        pool_free(pool, cblock);
        if (c.merged) {
            EXPECT_EQ(free_blocks(), (std::vector<std::pair<uint32_t, uint32_t>>{{100, 900}}));
        } else {
            // At 8 bytes of slack or more, D's block of 100 − slack and the merged C and tail stay
            // apart, with the slack between them.
            EXPECT_EQ(free_blocks(), (std::vector<std::pair<uint32_t, uint32_t>>{{100, 100 - c.slack}, {200, 800}}));
        }
        expect_consistent();
        // Emptying the pool recovers the slack.
        pool_free(pool, a);
        expect_consistent();
    }
}

TEST_F(BlockPoolTest, FreeingTheOnlyUsedBlockResetsThePoolEvenWithSlackLeft)
{
    // The 10 spare bytes are fewer than a header, so the block covers the area unsplit and keeps
    // size 120.
    make(130); // a 100-byte request takes the whole area and leaves 10 bytes
    PoolBlock* b = pool_alloc(pool, 100, 2);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(uint32_t{b->size}, 120u);
    pool_free(pool, b);
    EXPECT_EQ(free_blocks(), (std::vector<std::pair<uint32_t, uint32_t>>{{0, 130}}));
    EXPECT_EQ(pool.oldest, nullptr);
    EXPECT_EQ(pool.newest, nullptr);
}

TEST_F(BlockPoolTest, TheUseListRunsFromLeastToMostRecentlyUsed)
{
    make(1000);
    PoolBlock* a = pool_alloc(pool, 10, 2);
    PoolBlock* b = pool_alloc(pool, 10, 3);
    PoolBlock* c = pool_alloc(pool, 10, 4);
    EXPECT_EQ(use_order(), (std::vector<PoolBlock*>{a, b, c}));
    // Touching moves a block to the newest end, while touching the newest block changes nothing.
    pool_touch(pool, a);
    EXPECT_EQ(use_order(), (std::vector<PoolBlock*>{b, c, a}));
    pool_touch(pool, a); // already the newest
    EXPECT_EQ(use_order(), (std::vector<PoolBlock*>{b, c, a}));
    pool_touch(pool, c);
    EXPECT_EQ(use_order(), (std::vector<PoolBlock*>{b, a, c}));
    // Freeing a block from the middle relinks its neighbours in the use list.
    pool_free(pool, a);
    EXPECT_EQ(use_order(), (std::vector<PoolBlock*>{b, c}));
    expect_consistent();
}

TEST_F(BlockPoolTest, EvictionFreesTheLeastRecentlyUsedUnlockedBlockAndHandsBackItsOwner)
{
    make(1000);
    PoolBlock* a = pool_alloc(pool, 10, 2);
    PoolBlock* b = pool_alloc(pool, 10, 3);
    pool_touch(pool, a);
    // B is now the oldest; locked, it is skipped and A goes.
    pool_lock(b);
    // A result of 0 means nothing was freed, which is why every owner in these tests is nonzero.
    EXPECT_EQ(pool_evict_oldest(pool), 2);
    EXPECT_EQ(use_order(), (std::vector<PoolBlock*>{b}));
    // Everything locked: nothing is evicted.
    EXPECT_EQ(pool_evict_oldest(pool), 0);
    EXPECT_EQ(pool.used_count, 1u);
    pool_unlock(b);
    EXPECT_EQ(pool_evict_oldest(pool), 3);
    // The pool is empty.
    EXPECT_EQ(pool_evict_oldest(pool), 0);
    expect_consistent();
}

TEST_F(BlockPoolTest, WithTwoBlocksTouchingTheOlderMakesTheOtherTheCandidateAndLockingItStopsEviction)
{
    make(1000);
    PoolBlock* a = pool_alloc(pool, 10, 2);
    PoolBlock* b = pool_alloc(pool, 10, 3);
    pool_touch(pool, a);
    pool_lock(b);
    pool_lock(a);
    EXPECT_EQ(pool_evict_oldest(pool), 0);
    EXPECT_EQ(pool.used_count, 2u);
    // pool_unlock_all clears the lock on every used block, so B, still the oldest, becomes the
    // next to go.
    pool_unlock_all(pool);
    EXPECT_EQ(uint32_t{a->locked}, 0u);
    EXPECT_EQ(uint32_t{b->locked}, 0u);
    EXPECT_EQ(pool_evict_oldest(pool), 3);
}

TEST_F(BlockPoolTest, ACacheThatEvictsAndRetriesFillsThePoolAgainAndAgain)
{
    // The way the sample cache uses the pool: take, and when nothing fits
    // evict the oldest and try again.
    make(4096);
    uint32_t seed = 12345;
    std::vector<int32_t> evicted;
    for (int i = 0; i < 400; ++i) {
        // Each 32-bit step of this LCG wraps, and sizes are drawn from 0 to 899 out of the bits
        // above the lowest eight.
        seed = seed * 1103515245u + 12345u;
        const uint32_t size = (seed >> 8) % 900;
        PoolBlock* b;
        // Nothing is locked and even the largest request of 919 bytes with its header fits into an
        // emptied 4096-byte area, so the evictions always end with the request placed.
        while (!(b = pool_alloc(pool, size, i + 2))) {
            const int32_t owner = pool_evict_oldest(pool);
            ASSERT_NE(owner, 0);
            evicted.push_back(owner);
        }
        // Touching the oldest block every third round keeps the eviction order from simply
        // following allocation order.
        if (i % 3 == 0)
            pool_touch(pool, pool.oldest);
        expect_consistent();
        if (HasFailure())
            return;
    }
    // 400 requests averaging about 470 bytes cannot all fit in 4096 bytes, so at least one
    // eviction must have happened.
    EXPECT_FALSE(evicted.empty());
}

} // namespace
