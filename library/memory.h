// The library's memory: a pool of up to 100 blocks from the runtime or from
// DOS conventional memory, and the game heap, a first-fit sub-allocator over
// one arena taken from the pool at start-up. Heap blocks carry no headers;
// their bookkeeping is 200 records shared by free and allocated blocks.
#pragma once
#include <cstddef>
#include <cstdint>

constexpr int GA_POOL_RECORDS = 100;
constexpr int GA_HEAP_RECORDS = 200;

constexpr uint32_t GA_HEAP_FULL_SIZE = 5658400;
constexpr uint32_t GA_HEAP_MIN_SIZE = 4900000;
constexpr uint32_t GA_HEAP_PROBE_STEP = 153600;

struct GaPoolRecord {
    GaPoolRecord* next;
    uint8_t* address;
    uint32_t size;     // as asked for, not rounded
    uint16_t selector; // DPMI selector of a conventional-memory block, else 0
};

struct GaMemoryPool {
    GaPoolRecord records[GA_POOL_RECORDS];
    GaPoolRecord* free_head;
    GaPoolRecord* used_head;
};

struct GaHeapBlock {
    uint32_t size;
    uint8_t* address; // null: the record is vacant
    GaHeapBlock* next;
};

struct GaHeap {
    GaHeapBlock blocks[GA_HEAP_RECORDS];
    GaHeapBlock* allocated;
    GaHeapBlock* free_list;
    int32_t allocated_total;
    int32_t allocated_count;
    uint32_t info_trace;
    uint32_t error_trace;
};

// The runtime's allocator as the pool sees it; tests replace it to make
// large requests fail.
struct GaRuntimeAllocator {
    void* (*allocate)(size_t size); // zeroed memory, or null
    void (*release)(void* address);
};

struct GaMemoryState {
    GaMemoryPool pool;
    GaHeap heap;
    GaRuntimeAllocator runtime;
    int32_t memory_level;    // 0, 1 or 2, by the arena's size
    int32_t sound_heap_size; // bytes the game reserves for sound at that level
    uint32_t arena_size;
};

GaMemoryState& ga_memory_state();
// Releases every pool block and constructs pool and heap afresh (tests).
void GaMemoryStateReset();
void GaMemorySetRuntimeAllocator(const GaRuntimeAllocator& runtime);
GaRuntimeAllocator GaMemoryDefaultRuntimeAllocator();

// Pool and heap records, usable on their own (the global state uses them).
void ga_pool_init(GaMemoryPool& pool);
// conventional: from DOS memory below 640 KB.
uint8_t* ga_pool_allocate(GaMemoryPool& pool, const GaRuntimeAllocator& runtime, uint32_t size, bool conventional);
// 1 released (null always succeeds), 0 when the address is not in the pool.
int ga_pool_release(GaMemoryPool& pool, const GaRuntimeAllocator& runtime, void* address);

void ga_heap_init(GaHeap& heap);
// Starts the heap as one free block over the arena.
void ga_heap_set_arena(GaHeap& heap, uint8_t* arena, uint32_t size);
uint8_t* ga_heap_allocate(GaHeap& heap, uint32_t size);
void ga_heap_release(GaHeap& heap, void* address);
void ga_heap_repack(GaHeap& heap);
int ga_heap_free_count(const GaHeap& heap);

// The memory level and sound heap size that an arena of this size gives.
void ga_memory_classify(uint32_t arena_size, int32_t& memory_level, int32_t& sound_heap_size);

int GaMemorySetup();
int GaMemoryReset();
void* GaMemoryAlloc(uint32_t size);
void* GaMemoryAllocLow(uint32_t size);
int GaMemoryFree(void* address);
void GaMemoryRepack();
int GaMemoryGrow(void* address, uint32_t size);
int GaMemoryShrink(void* address, uint32_t size);
void* GaMemoryCopy(void* destination, const void* source, uint32_t n);
uint32_t GaMemoryCopyCounted(void* destination, const void* source, uint32_t n);
void GaMemorySet(void* address, uint8_t value, uint32_t n);
void GaHeapSetInfoTrace(GaHeap& heap, uint32_t on);
void GaHeapSetErrorTrace(GaHeap& heap, uint32_t on);

// Objects that the game itself makes with `new` take this class's operators,
// so they live in the game heap; a failed allocation gives null. Heap blocks
// start at any byte, so the object is placed at the next address aligned for
// any type.
struct GaHeapObject {
    static void* operator new(size_t size) noexcept;
    static void operator delete(void* address) noexcept;
};
