/*
 * Tests the library memory layer at three levels. The first is GaHeap, a first-fit allocator that
 * keeps its block records apart from the arena. The second is the setup that probes the runtime
 * for an arena size and picks a memory level. The third is the pool of runtime blocks and
 * conventional memory, alongside the copy and set helpers. Heap tests use a 100-byte local arena
 * and inspect the free and allocated lists directly. Setup tests swap in a runtime allocator that
 * refuses sizes above a limit and logs every request.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <utility>
#include <vector>

#include "library/memory.h"
#include "platform/dosmem.h"

namespace {

using Span = std::pair<uint32_t, uint32_t>; // offset, size

// The heap manages a 100-byte member arena; free_blocks and allocated_blocks walk its two lists
// and report each block as an offset into the arena and a size.
struct HeapTest : ::testing::Test {
    uint8_t arena[100];
    GaHeap heap;

    void SetUp() override
    {
        ga_heap_init(heap);
        ga_heap_set_arena(heap, arena, sizeof arena);
    }

    std::vector<Span> free_blocks() const
    {
        std::vector<Span> out;
        for (const GaHeapBlock* b = heap.free_list; b; b = b->next)
            out.emplace_back(static_cast<uint32_t>(b->address - arena), b->size);
        return out;
    }

    std::vector<Span> allocated_blocks() const
    {
        std::vector<Span> out;
        for (const GaHeapBlock* b = heap.allocated; b; b = b->next)
            out.emplace_back(static_cast<uint32_t>(b->address - arena), b->size);
        return out;
    }
};

// Blocks carry no header in the arena, so 60 and 40 bytes sit back to back and fill all 100.
TEST_F(HeapTest, FirstFitWithoutHeadersUsesTheArenaToTheByte)
{
    uint8_t* a = ga_heap_allocate(heap, 60);
    uint8_t* b = ga_heap_allocate(heap, 40);
    ASSERT_EQ(a, arena);
    ASSERT_EQ(b, arena + 60);
    EXPECT_EQ(free_blocks(), (std::vector<Span>{{100, 0}})); // empty block stays listed
    EXPECT_EQ(ga_heap_allocate(heap, 1), nullptr);
    EXPECT_EQ(heap.allocated_total, 100);
    EXPECT_EQ(heap.allocated_count, 2);
}

TEST_F(HeapTest, ExactFitLeavesAnEmptyBlockThatRejoinsOnRelease)
{
    uint8_t* all = ga_heap_allocate(heap, 100);
    ASSERT_EQ(all, arena);
    // Releasing the whole block brings the free list back to one 100-byte block at offset 0, in
    // place of the zero-size block at 100.
    EXPECT_EQ(free_blocks(), (std::vector<Span>{{100, 0}}));
    ga_heap_release(heap, all);
    EXPECT_EQ(free_blocks(), (std::vector<Span>{{0, 100}}));
    EXPECT_TRUE(allocated_blocks().empty());
    EXPECT_EQ(heap.allocated_total, 0);
}

TEST_F(HeapTest, ReleaseJoinsOneNeighbourAndRepackJoinsTheRest)
{
    // Three 10-byte blocks at 0, 10 and 20 leave the free block {30, 70}.
    uint8_t* a = ga_heap_allocate(heap, 10);
    uint8_t* b = ga_heap_allocate(heap, 10);
    uint8_t* c = ga_heap_allocate(heap, 10);
    ga_heap_release(heap, a); // no free neighbour: goes to the head
    EXPECT_EQ(free_blocks(), (std::vector<Span>{{0, 10}, {30, 70}}));
    ga_heap_release(heap, c); // joins the tail block, which moves down
    EXPECT_EQ(free_blocks(), (std::vector<Span>{{0, 10}, {20, 80}}));
    ga_heap_release(heap, b); // joins only the first neighbour met: A
    EXPECT_EQ(free_blocks(), (std::vector<Span>{{0, 20}, {20, 80}}));
    // Repack merges the adjacent free blocks {0, 20} and {20, 80} into one block.
    ga_heap_repack(heap);
    EXPECT_EQ(free_blocks(), (std::vector<Span>{{0, 100}}));
}

TEST_F(HeapTest, RepackDropsEmptyFreeBlocks)
{
    uint8_t* a = ga_heap_allocate(heap, 100); // leaves {100, 0}
    (void)a;
    // Repack removes the zero-size block, leaving no free block, so even a 0-byte request fails.
    ga_heap_repack(heap);
    EXPECT_TRUE(free_blocks().empty());
    EXPECT_EQ(ga_heap_allocate(heap, 0), nullptr); // no free block at all now
}

TEST_F(HeapTest, TheTwoHundredRecordsCountFreeBlocksToo)
{
    // The free block holds one record; 199 allocations fill the rest.
    for (int i = 0; i < GA_HEAP_RECORDS - 1; ++i)
        ASSERT_NE(ga_heap_allocate(heap, 0), nullptr) << i;
    const auto free_before = free_blocks();
    const auto allocated_before = allocated_blocks();
    // The new block would need a 201st record, so the request is refused, and both lists must stay
    // exactly as they were.
    EXPECT_EQ(ga_heap_allocate(heap, 1), nullptr);
    EXPECT_EQ(free_blocks(), free_before);
    EXPECT_EQ(allocated_blocks(), allocated_before);
    EXPECT_EQ(heap.allocated_count, GA_HEAP_RECORDS - 1);
}

TEST_F(HeapTest, ReleasingWhatWasNotHandedOutChangesNothing)
{
    uint8_t* a = ga_heap_allocate(heap, 10);
    ga_heap_release(heap, a);
    const auto before = free_blocks();
    ga_heap_release(heap, a);         // already free
    ga_heap_release(heap, arena + 5); // never a block's start
    ga_heap_release(heap, nullptr);
    EXPECT_EQ(free_blocks(), before);
    EXPECT_EQ(heap.allocated_count, 0);
}

TEST_F(HeapTest, FailedAllocationKeepsTheRecordVacant)
{
    // 101 bytes exceed the 100-byte arena: nothing is counted, and the free block keeps its whole
    // size.
    EXPECT_EQ(ga_heap_allocate(heap, 101), nullptr);
    EXPECT_EQ(heap.allocated_count, 0);
    EXPECT_EQ(free_blocks(), (std::vector<Span>{{0, 100}}));
}

TEST(MemoryLevel, BoundariesAreExact)
{
    // Thresholds: 5258400 and up is level 2 with 819200 for sound, 5053600 to 5258399 is level 1
    // with 614400, and anything lower is level 0 with 460800.
    struct Case {
        uint32_t arena;
        int32_t level;
        int32_t sound;
    } cases[] = {
        {5658400, 2, 819200}, {5258400, 2, 819200}, {5258399, 1, 614400},
        {5053600, 1, 614400}, {5053599, 0, 460800}, {4900000, 0, 460800},
    };
    for (const Case& c : cases) {
        int32_t level = -1, sound = -1;
        ga_memory_classify(c.arena, level, sound);
        EXPECT_EQ(level, c.level) << c.arena;
        EXPECT_EQ(sound, c.sound) << c.arena;
    }
}

// A runtime allocator that refuses anything above a limit and notes every
// request.
struct LimitedRuntime {
    // Static so that the plain function pointers passed to GaMemorySetRuntimeAllocator can reach
    // them.
    static inline size_t limit = 0;
    static inline std::vector<size_t> requests;
    static void* allocate(size_t size)
    {
        requests.push_back(size);
        return size <= limit ? std::calloc(1, size) : nullptr;
    }
    static void release(void* p) { std::free(p); }
};

struct MemorySetupTest : ::testing::Test {
    void SetUp() override
    {
        GaMemoryStateReset();
        LimitedRuntime::requests.clear();
        // Every test gets the limited runtime, and TearDown restores the default so later tests
        // allocate normally.
        GaMemorySetRuntimeAllocator({LimitedRuntime::allocate, LimitedRuntime::release});
    }
    void TearDown() override
    {
        GaMemoryStateReset();
        GaMemorySetRuntimeAllocator(GaMemoryDefaultRuntimeAllocator());
    }
};

TEST_F(MemorySetupTest, ProbingStopsAtTheFirstFailedSize)
{
    // Setup first asks for 5658400. When that fails it starts at 4900000 and climbs in steps of
    // 153600 until a request fails, then asks again for the last size before the failure. With a
    // limit of 5400000, 5514400 fails, so 5360800 is asked for again and kept. With 4000000 even
    // 4900000 fails, the repeat fails too, and setup returns -1.
    struct Case {
        size_t limit;
        int result;
        uint32_t arena;
        int32_t level;
        std::vector<size_t> requests;
    } cases[] = {
        {6000000, 1, 5658400, 2, {5658400}},
        {5400000, 1, 5360800, 2, {5658400, 4900000, 5053600, 5207200, 5360800, 5514400, 5360800}},
        {5100000, 1, 5053600, 1, {5658400, 4900000, 5053600, 5207200, 5053600}},
        {4950000, 1, 4900000, 0, {5658400, 4900000, 5053600, 4900000}},
        {4000000, -1, 0, 0, {5658400, 4900000, 4900000}},
    };
    for (const Case& c : cases) {
        // SetUp runs again for every case so that the state and the request log start empty;
        // TearDown at the end of the loop undoes it.
        SetUp();
        LimitedRuntime::limit = c.limit;
        EXPECT_EQ(GaMemorySetup(), c.result) << c.limit;
        EXPECT_EQ(LimitedRuntime::requests, c.requests) << c.limit;
        if (c.result == 1) {
            EXPECT_EQ(ga_memory_state().arena_size, c.arena);
            EXPECT_EQ(ga_memory_state().memory_level, c.level);
            // The heap is one free block over the arena.
            const GaHeap& heap = ga_memory_state().heap;
            ASSERT_NE(heap.free_list, nullptr);
            EXPECT_EQ(heap.free_list->size, c.arena);
            EXPECT_EQ(heap.free_list->next, nullptr);
        }
        TearDown();
    }
}

TEST_F(MemorySetupTest, ArenaIsZeroedAndServesTheHeap)
{
    LimitedRuntime::limit = SIZE_MAX;
    ASSERT_EQ(GaMemorySetup(), 1);
    // The whole 5658400-byte arena comes back as one zeroed block, after which even 1 byte fails
    // until that block is freed.
    auto* p = static_cast<uint8_t*>(GaMemoryAlloc(5658400));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p[0], 0);
    EXPECT_EQ(p[5658399], 0);
    EXPECT_EQ(GaMemoryAlloc(1), nullptr);
    EXPECT_EQ(GaMemoryFree(p), 1);
    EXPECT_NE(GaMemoryAlloc(1), nullptr);
}

// An object of the heap whatever the byte its block starts at: aligned,
// built, and its block given back on delete.
TEST_F(MemorySetupTest, HeapObjectsAreAlignedAndGoBack)
{
    struct Probe : GaHeapObject {
        double value = 2.5;
        void* pointer = nullptr;
    };
    LimitedRuntime::limit = SIZE_MAX;
    ASSERT_EQ(GaMemorySetup(), 1);
    // Pads of 1 to 17 bytes shift where the Probe's block starts, so the alignment must come from
    // GaHeapObject's own allocation rather than from the block's position.
    for (uint32_t offset = 1; offset <= 17; ++offset) {
        void* pad = GaMemoryAlloc(offset);
        ASSERT_NE(pad, nullptr);
        Probe* p = new Probe;
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % alignof(std::max_align_t), 0u) << offset;
        EXPECT_EQ(p->value, 2.5);
        // The pad and the Probe are the two allocated blocks; delete must give back only the
        // Probe's block.
        EXPECT_EQ(ga_memory_state().heap.allocated_count, 2);
        delete p;
        EXPECT_EQ(ga_memory_state().heap.allocated_count, 1);
        GaMemoryFree(pad);
    }
    // A full heap gives null and builds nothing.
    void* all = GaMemoryAlloc(5658400 - 8);
    ASSERT_NE(all, nullptr);
    EXPECT_EQ(new Probe, nullptr);
}

TEST_F(MemorySetupTest, ConventionalMemoryHasItsOwnLimitAndOnlyResetFreesIt)
{
    // 655360 bytes and 0 bytes are both refused. A single byte succeeds, comes zeroed, and is
    // listed in the pool's used records with a non-zero selector.
    EXPECT_EQ(GaMemoryAllocLow(655360), nullptr);
    EXPECT_EQ(GaMemoryAllocLow(0), nullptr);
    auto* low = static_cast<uint8_t*>(GaMemoryAllocLow(1));
    ASSERT_NE(low, nullptr);
    EXPECT_EQ(low[0], 0);
    const GaPoolRecord* used = ga_memory_state().pool.used_head;
    ASSERT_NE(used, nullptr);
    EXPECT_NE(used->selector, 0);
    EXPECT_EQ(used->size, 1u);

    EXPECT_EQ(GaMemoryFree(low), 1); // ignored: not a heap block
    EXPECT_EQ(ga_memory_state().pool.used_head, used);
    // Only the reset empties the used list.
    GaMemoryReset();
    EXPECT_EQ(ga_memory_state().pool.used_head, nullptr);
    // The paragraphs are back: the same block can be had again.
    EXPECT_NE(GaMemoryAllocLow(1), nullptr);
}

TEST_F(MemorySetupTest, PoolHoldsAHundredBlocks)
{
    LimitedRuntime::limit = SIZE_MAX;
    GaMemoryState& s = ga_memory_state();
    std::vector<uint8_t*> blocks;
    // GA_POOL_RECORDS blocks fill every record, so one more is refused even though the runtime has
    // no limit.
    for (int i = 0; i < GA_POOL_RECORDS; ++i) {
        blocks.push_back(ga_pool_allocate(s.pool, s.runtime, 7, false));
        ASSERT_NE(blocks.back(), nullptr);
    }
    EXPECT_EQ(ga_pool_allocate(s.pool, s.runtime, 7, false), nullptr);
    // The runtime was asked for the size rounded up to 32.
    EXPECT_EQ(LimitedRuntime::requests.front(), 32u);
    int dummy;
    // A pointer the pool never handed out returns 0, and null returns 1. A real block returns 1
    // and frees a record for the next allocation.
    EXPECT_EQ(ga_pool_release(s.pool, s.runtime, &dummy), 0);
    EXPECT_EQ(ga_pool_release(s.pool, s.runtime, nullptr), 1);
    EXPECT_EQ(ga_pool_release(s.pool, s.runtime, blocks[3]), 1);
    EXPECT_NE(ga_pool_allocate(s.pool, s.runtime, 7, false), nullptr);
}

// The default runtime's blocks come zeroed without the pool clearing them:
// a block taken where a written one was given back reads 0 throughout.
TEST(MemoryPool, OrdinaryBlocksComeZeroedFromTheDefaultRuntime)
{
    GaMemoryPool pool{};
    ga_pool_init(pool);
    const GaRuntimeAllocator runtime = GaMemoryDefaultRuntimeAllocator();
    // One small and one large size. Each block is dirtied with 0xA5, released and allocated again,
    // and its whole rounded size must then read 0.
    for (const uint32_t size : {100u, 70000u}) {
        uint8_t* written = ga_pool_allocate(pool, runtime, size, false);
        ASSERT_NE(written, nullptr);
        std::memset(written, 0xA5, size);
        ASSERT_EQ(ga_pool_release(pool, runtime, written), 1);
        const uint8_t* fresh = ga_pool_allocate(pool, runtime, size, false);
        ASSERT_NE(fresh, nullptr);
        // Rounds up to a multiple of 32: 100 becomes 128 and 70000 becomes 70016.
        const uint32_t rounded = (size + 31) & ~31u;
        EXPECT_EQ(std::count(fresh, fresh + rounded, 0), static_cast<std::ptrdiff_t>(rounded)) << size;
        ga_pool_release(pool, runtime, const_cast<uint8_t*>(fresh));
    }
}

TEST(MemoryCopy, CopiesForwardsSoALowerOverlappingDestinationWorks)
{
    uint8_t buf[11] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    // Copying 9 bytes from buf + 2 moves values 2 to 10 down to indexes 0 to 8. Forward order
    // reads each source byte before it is overwritten, and indexes 9 and 10 keep 9 and 10.
    EXPECT_EQ(GaMemoryCopyCounted(buf, buf + 2, 9), 9u);
    const uint8_t want[11] = {2, 3, 4, 5, 6, 7, 8, 9, 10, 9, 10};
    EXPECT_EQ(std::memcmp(buf, want, sizeof want), 0);
    // Sets indexes 0 to 2; index 3 keeps the 5 the copy put there.
    GaMemorySet(buf, 0xAB, 3);
    EXPECT_EQ(buf[2], 0xAB);
    EXPECT_EQ(buf[3], 5);
    // Grow and shrink return -1 for this block.
    EXPECT_EQ(GaMemoryGrow(buf, 1), -1);
    EXPECT_EQ(GaMemoryShrink(buf, 1), -1);
}

} // namespace
