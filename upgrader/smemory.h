// The installer's own allocator: every block straight from the runtime heap,
// rounded up to 32 bytes and zero-filled, recorded in a table of 256
// records (a free list and a used list, the most recent block first). Each
// misuse goes through the library assertion, naming the source "smemory".
//
// The functions keep the library's names but live in their own namespace:
// the upgrader links none of the game heap, and a program that links both
// (the tests) gets no clash.
#pragma once
#include <cstddef>
#include <cstdint>

namespace smemory {

constexpr int RECORDS = 256;
constexpr uint32_t BLOCK_ROUNDING = 32;

struct AllocationRecord {
    AllocationRecord* next; // in the free list or the used list
    uint8_t* address;
    uint32_t size;          // as asked for
    uint16_t selector;      // of a DOS conventional block; 0 for a heap block
};

// Where blocks come from: the runtime's malloc and free unless a test has
// put in an allocator that fails.
struct RuntimeHeap {
    void* (*allocate)(size_t size);
    void (*release)(void* address);
};

struct SmemoryState {
    AllocationRecord records[RECORDS];
    AllocationRecord* free_head;
    AllocationRecord* used_head;
    RuntimeHeap heap;
};
SmemoryState& smemory_state();
void set_runtime_heap(const RuntimeHeap& heap);
RuntimeHeap default_runtime_heap();

// Links every record into the free list and empties the used list. Blocks
// still live are forgotten, not released: the program runs it once, before
// anything is allocated.
void GaMemoryInit();
// A zero-filled block of at least `size` bytes, or null (after the
// assertion) for a size of 0, a full table or an exhausted heap.
void* GaMemoryAlloc(uint32_t size);
// 1 when the block was released (and for null, which releases nothing); -1,
// after the assertion, when the address is not a live block.
int GaMemoryFree(void* address);
// At the end of the run: the assertion when a block is still live.
void GaMemoryCloseCheck();

} // namespace smemory
