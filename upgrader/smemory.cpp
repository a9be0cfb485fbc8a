/*
 * Runs the installer's allocator over one shared state. GaMemoryInit links every record into the
 * free list; GaMemoryAlloc takes a free record for each block it gets from the current heap;
 * GaMemoryFree finds the block in the used list, releases it and frees its record;
 * GaMemoryCloseCheck asserts when any block is still recorded. The state starts with both lists
 * null, so GaMemoryInit must run first, or every allocation fails as "Too many allocations".
 */
#include "upgrader/smemory.h"

#include <cstdlib>
#include <cstring>

#include "library/assert.h"
#include "library/record_lists.h"

namespace smemory {

namespace {

constexpr char SOURCE[] = "smemory";
// The lines the assertions name, as users have always seen them reported.
constexpr uint32_t LINE_LEFT_AT_CLOSE = 129;
constexpr uint32_t LINE_ZERO_BYTES = 140;
constexpr uint32_t LINE_TOO_MANY = 145;
constexpr uint32_t LINE_NO_MEMORY = 175;
constexpr uint32_t LINE_NOT_FOUND = 226;

} // namespace

SmemoryState& smemory_state()
{
    // Built on first use with the malloc and free pair; set_runtime_heap swaps it for all later
    // allocations and releases.
    static SmemoryState s{{}, nullptr, nullptr, default_runtime_heap()};
    return s;
}

RuntimeHeap default_runtime_heap() { return {std::malloc, std::free}; }

void set_runtime_heap(const RuntimeHeap& heap) { smemory_state().heap = heap; }

void GaMemoryInit()
{
    SmemoryState& s = smemory_state();
    link_free_records(s.records, RECORDS, s.free_head, s.used_head);
}

void* GaMemoryAlloc(uint32_t size)
{
    SmemoryState& s = smemory_state();
    if (size == 0) {
        GaAssert("Memory Alloc failed, asked for zero bytes.", SOURCE, LINE_ZERO_BYTES);
        return nullptr;
    }
    // The table is checked before the heap is asked, so no block is taken that could not be
    // recorded.
    if (!s.free_head) {
        GaAssert("Memory Alloc failed, Too many allocations.", SOURCE, LINE_TOO_MANY);
        return nullptr;
    }
    // Rounded in 64 bits: a size near 4 GB must not wrap round to a tiny
    // block.
    const size_t rounded = (size_t{size} + BLOCK_ROUNDING - 1) / BLOCK_ROUNDING * BLOCK_ROUNDING;
    // For example, a request of 33 bytes takes 64 and one of 64 stays 64, while the record keeps
    // the 33 or 64 asked for.
    uint8_t* block = static_cast<uint8_t*>(s.heap.allocate(rounded));
    if (!block) {
        GaAssert("Memory Alloc failed, could not find any free memory", SOURCE, LINE_NO_MEMORY);
        return nullptr;
    }
    // The whole rounded block is cleared, not just the bytes asked for.
    std::memset(block, 0, rounded);
    AllocationRecord* r = take_free_record(s.free_head, s.used_head);
    r->address = block;
    r->size = size;
    r->selector = 0;
    return block;
}

int GaMemoryFree(void* address)
{
    if (!address)
        return 1;
    SmemoryState& s = smemory_state();
    AllocationRecord** link = find_used_record(s.used_head, address);
    // An unknown address releases nothing and leaves both lists as they were.
    if (!link) {
        GaAssert("Low Memory Free failed, Could not find allocation information.", SOURCE, LINE_NOT_FOUND);
        return -1;
    }
    s.heap.release((*link)->address);
    return_used_record(link, s.free_head);
    return 1;
}

void GaMemoryCloseCheck()
{
    if (smemory_state().used_head)
        GaAssert("Memory left allocted at close down!", SOURCE, LINE_LEFT_AT_CLOSE);
}

} // namespace smemory
