/*
 * Runs two allocators from one shared state. The pool hands out whole blocks, from the runtime
 * allocator or from DOS conventional memory, and records each one so it can be released singly or
 * swept up by GaMemoryReset. The heap cuts one arena, taken from the pool by GaMemorySetup, into
 * pieces by first fit, tracked by a fixed array of block records on an allocated list and a free
 * list. Until setup the free list is empty, so every GaMemoryAlloc fails. GaHeapObject's operators
 * place objects on that heap.
 */
#include "library/memory.h"

#include <cstdarg>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "library/record_lists.h"
#include "platform/dosmem.h"

namespace {

// Zeroed by the runtime: a large block comes as fresh pages the system
// zeroes when they are first touched, so the arena's pages that the game
// never uses cost nothing at start-up.
void* runtime_allocate(size_t size) { return std::calloc(1, size); }
void runtime_release(void* address) { std::free(address); }

GaMemoryState& state_storage()
{
    // Constructed before first use; the pool before the heap, as members.
    static GaMemoryState s = [] {
        GaMemoryState init{};
        ga_pool_init(init.pool);
        ga_heap_init(init.heap);
        init.runtime = GaMemoryDefaultRuntimeAllocator();
        return init;
    }();
    return s;
}

// kind is itself a printf format with one %s. The formatted text, cut to 511 characters, therefore
// goes in as data, and a % inside it prints as it is.
void trace(uint32_t on, const char* kind, const char* format, ...)
{
    if (!on)
        return;
    char line[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    std::printf(kind, line);
}

#define HEAP_INFO(heap, ...) trace((heap).info_trace, "Dos Heap -- %s\n", __VA_ARGS__)
#define HEAP_ERROR(heap, ...) trace((heap).error_trace, "Dos Heap Error : %s\n", __VA_ARGS__)

// The first free block that touches [address, address + size): one that
// begins where it ends, or ends where it begins. `self` may match itself only
// when it is empty.
GaHeapBlock* find_neighbour(GaHeap& heap, const GaHeapBlock* self, uint8_t* address, uint32_t size)
{
    for (GaHeapBlock* b = heap.free_list; b; b = b->next) {
        if (b == self && size != 0)
            continue;
        if (b->address == address + size || b->address + b->size == address)
            return b;
    }
    return nullptr;
}

// Joins [address, address + size) into neighbour `into`.
void join_into(GaHeapBlock* into, uint8_t* address, uint32_t size)
{
    // Example: into [100, 150) taking [150, 170) keeps address 100 and grows to 70 bytes. Taking
    // [80, 100) instead moves its address to 80, also 70 bytes.
    if (into->address != address && into->address == address + size)
        into->address = address;
    into->size += size;
}

} // namespace

GaRuntimeAllocator GaMemoryDefaultRuntimeAllocator() { return GaRuntimeAllocator{runtime_allocate, runtime_release}; }

GaMemoryState& ga_memory_state() { return state_storage(); }

// Memory is released while the pool records still list it. The runtime allocator is carried across
// the wipe, so one set by GaMemorySetRuntimeAllocator stays in force.
void GaMemoryStateReset()
{
    GaMemoryState& s = state_storage();
    GaMemoryReset();
    GaRuntimeAllocator runtime = s.runtime;
    s = GaMemoryState{};
    ga_pool_init(s.pool);
    ga_heap_init(s.heap);
    s.runtime = runtime;
}

void GaMemorySetRuntimeAllocator(const GaRuntimeAllocator& runtime) { state_storage().runtime = runtime; }

// ---------------------------------------------------------------- pool

void ga_pool_init(GaMemoryPool& pool)
{
    link_free_records(pool.records, GA_POOL_RECORDS, pool.free_head, pool.used_head);
}

uint8_t* ga_pool_allocate(GaMemoryPool& pool, const GaRuntimeAllocator& runtime, uint32_t size, bool conventional)
{
    // Checked before any memory is taken, so a block is never obtained without a record to hold
    // it.
    if (size == 0 || !pool.free_head)
        return nullptr;
    uint8_t* address;
    uint16_t selector = 0;
    if (conventional) {
        if (size >= platform::DOS_MEMORY_SIZE)
            return nullptr;
        // DOS allocates in 16-byte paragraphs: 100 bytes asks for (100 + 15) / 16 = 7, which is
        // 112 bytes. Only the bytes requested are zeroed.
        auto block = platform::dos_allocate((size + 15) / 16);
        if (!block)
            return nullptr;
        address = platform::dos_address(block->segment);
        selector = block->selector;
        std::memset(address, 0, size);
    } else {
        // Runtime blocks are rounded up to 32 bytes, so 100 becomes 128, but the record keeps the
        // size asked for.
        const size_t rounded = (static_cast<size_t>(size) + 31) & ~static_cast<size_t>(31);
        address = static_cast<uint8_t*>(runtime.allocate(rounded));
        if (!address)
            return nullptr;
    }
    GaPoolRecord* r = take_free_record(pool.free_head, pool.used_head);
    r->address = address;
    r->size = size;
    r->selector = selector;
    return address;
}

int ga_pool_release(GaMemoryPool& pool, const GaRuntimeAllocator& runtime, void* address)
{
    if (!address)
        return 1;
    GaPoolRecord** link = find_used_record(pool.used_head, address);
    if (!link)
        return 0;
    // Runtime blocks are recorded with selector 0, so a non-zero selector sends the block back to
    // DOS.
    if ((*link)->selector)
        platform::dos_free((*link)->selector);
    else
        runtime.release((*link)->address);
    return_used_record(link, pool.free_head);
    return 1;
}

// ---------------------------------------------------------------- heap

void ga_heap_init(GaHeap& heap)
{
    for (auto& b : heap.blocks)
        b = GaHeapBlock{0, nullptr, nullptr};
    heap.allocated = nullptr;
    heap.free_list = nullptr;
    heap.allocated_total = 0;
    heap.allocated_count = 0;
    heap.info_trace = 0;
    heap.error_trace = 0;
}

void ga_heap_set_arena(GaHeap& heap, uint8_t* arena, uint32_t size)
{
    GaHeapBlock& b = heap.blocks[0];
    b = GaHeapBlock{size, arena, nullptr};
    heap.free_list = &b;
}

int ga_heap_free_count(const GaHeap& heap)
{
    int n = 0;
    for (const GaHeapBlock* b = heap.free_list; b; b = b->next)
        ++n;
    return n;
}

uint8_t* ga_heap_allocate(GaHeap& heap, uint32_t size)
{
    GaHeapBlock* record = nullptr;
    for (auto& b : heap.blocks) {
        if (!b.address) {
            record = &b;
            break;
        }
    }
    if (!record)
        HEAP_ERROR(heap, "ran out of records");

    GaHeapBlock* from = nullptr;
    if (record)
        for (GaHeapBlock* b = heap.free_list; b; b = b->next)
            if (b->size >= size) {
                from = b;
                break;
            }
    if (!from) {
        HEAP_ERROR(heap, "-*-*-*-*-> allocation failed! (%d) <-*-*-*-*-", static_cast<int>(size));
        return nullptr;
    }

    record->address = from->address;
    record->size = size;
    // The piece comes off the front of the first free block big enough: free [1000, +300) asked
    // for 100 gives 1000 and leaves [1100, +200). A block used up exactly stays on the free list
    // with size 0.
    from->address += size;
    from->size -= size;

    record->next = heap.allocated;
    heap.allocated = record;
    heap.allocated_total += static_cast<int32_t>(size);
    heap.allocated_count += 1;
    HEAP_INFO(heap, "Allocated block (Count%d,Frags%d)of %d bytes, \t%d allocated", heap.allocated_count,
              ga_heap_free_count(heap), static_cast<int>(size), heap.allocated_total);
    return record->address;
}

void ga_heap_release(GaHeap& heap, void* address)
{
    GaHeapBlock** link = &heap.allocated;
    while (*link && (*link)->address != address)
        link = &(*link)->next;
    // A null or unknown address changes nothing beyond the error trace.
    GaHeapBlock* block = address ? *link : nullptr;
    if (!block) {
        HEAP_ERROR(heap, "Free failed to free block at address %d",
                   static_cast<int>(reinterpret_cast<uintptr_t>(address)));
        return;
    }
    *link = block->next;
    heap.allocated_total -= static_cast<int32_t>(block->size);
    heap.allocated_count -= 1;

    // The freed block joins at most one free neighbour, the first one found, and its record is
    // then cleared for reuse. Freeing a block that lies between two free ones leaves two free
    // blocks until GaMemoryRepack.
    if (GaHeapBlock* n = find_neighbour(heap, nullptr, block->address, block->size)) {
        join_into(n, block->address, block->size);
        const uint32_t size = block->size;
        *block = GaHeapBlock{0, nullptr, nullptr};
        HEAP_INFO(heap, "freed & merged block (Count%d,Frags%d) of %d bytes,\t%d allocated", heap.allocated_count,
                  ga_heap_free_count(heap), static_cast<int>(size), heap.allocated_total);
    } else {
        block->next = heap.free_list;
        heap.free_list = block;
        HEAP_INFO(heap, "freed block (Count%d,Frags%d) of %d bytes,\t%d allocated", heap.allocated_count,
                  ga_heap_free_count(heap), static_cast<int>(block->size), heap.allocated_total);
    }
}

void ga_heap_repack(GaHeap& heap)
{
    const int before = ga_heap_free_count(heap);
    GaHeapBlock** link = &heap.free_list;
    while (GaHeapBlock* b = *link) {
        GaHeapBlock* n = find_neighbour(heap, b, b->address, b->size);
        if (!n) {
            link = &b->next;
            continue;
        }
        // An emptied block may match only itself and is then just dropped. The block is unlinked
        // before it is cleared, because clearing wipes next. The link is not advanced, so the
        // block now in its place is tested next. Example: [0, 10) then [10, 20) become one block
        // [0, 20).
        if (n != b)
            join_into(n, b->address, b->size);
        *link = b->next;
        *b = GaHeapBlock{0, nullptr, nullptr};
    }
    HEAP_INFO(heap, "Repacking the heap, %d to %d", before, ga_heap_free_count(heap));
}

void GaHeapSetInfoTrace(GaHeap& heap, uint32_t on) { heap.info_trace = on; }
void GaHeapSetErrorTrace(GaHeap& heap, uint32_t on) { heap.error_trace = on; }

// ---------------------------------------------------------------- the library's entry points

void ga_memory_classify(uint32_t arena_size, int32_t& memory_level, int32_t& sound_heap_size)
{
    // Example: an arena of 5,100,000 bytes falls between the two thresholds and gives level 1 with
    // a 614,400-byte sound heap.
    if (arena_size >= 5258400) {
        memory_level = 2;
        sound_heap_size = 819200;
    } else if (arena_size < 5053600) {
        memory_level = 0;
        sound_heap_size = 460800;
    } else {
        memory_level = 1;
        sound_heap_size = 614400;
    }
}

int GaMemorySetup()
{
    GaMemoryState& s = state_storage();
    uint8_t* arena = ga_pool_allocate(s.pool, s.runtime, GA_HEAP_FULL_SIZE, false);
    uint32_t size = GA_HEAP_FULL_SIZE;
    // Sizes from GA_HEAP_MIN_SIZE upward, in steps of GA_HEAP_PROBE_STEP, are each allocated and
    // released until one fails, and the largest that succeeded is taken. If none succeeded, the
    // minimum is tried once more. On failure -1 returns before any state changes.
    if (!arena) {
        uint32_t best = 0;
        for (uint32_t probe = GA_HEAP_MIN_SIZE; probe < GA_HEAP_FULL_SIZE; probe += GA_HEAP_PROBE_STEP) {
            uint8_t* p = ga_pool_allocate(s.pool, s.runtime, probe, false);
            if (!p)
                break;
            ga_pool_release(s.pool, s.runtime, p);
            best = probe;
        }
        size = best ? best : GA_HEAP_MIN_SIZE;
        arena = ga_pool_allocate(s.pool, s.runtime, size, false);
    }
    if (!arena)
        return -1;

    s.arena_size = size;
    ga_memory_classify(size, s.memory_level, s.sound_heap_size);
    ga_heap_set_arena(s.heap, arena, size);
    return 1;
}

int GaMemoryReset()
{
    GaMemoryState& s = state_storage();
    // Releases every pool block, the heap's arena among them, so blocks from GaMemoryAlloc must
    // not be used afterwards.
    while (s.pool.used_head)
        ga_pool_release(s.pool, s.runtime, s.pool.used_head->address);
    return 1;
}

void* GaMemoryAlloc(uint32_t size) { return ga_heap_allocate(state_storage().heap, size); }

void* GaMemoryAllocLow(uint32_t size)
{
    GaMemoryState& s = state_storage();
    return ga_pool_allocate(s.pool, s.runtime, size, true);
}

int GaMemoryFree(void* address)
{
    if (address)
        ga_heap_release(state_storage().heap, address);
    return 1;
}

void GaMemoryRepack() { ga_heap_repack(state_storage().heap); }

int GaMemoryGrow(void*, uint32_t) { return -1; }
int GaMemoryShrink(void*, uint32_t) { return -1; }

uint32_t GaMemoryCopyCounted(void* destination, const void* source, uint32_t n)
{
    // Forwards, a dword at a time, then the odd bytes: an overlap is safe only
    // with the destination below the source.
    auto* d = static_cast<uint8_t*>(destination);
    auto* s = static_cast<const uint8_t*>(source);
    uint32_t i = 0;
    // Example: n 7 copies bytes 0 to 3 as one dword, then bytes 4, 5 and 6 singly. The memcpy
    // through w keeps unaligned addresses defined.
    for (; i + 4 <= n; i += 4) {
        uint32_t w;
        std::memcpy(&w, s + i, 4);
        std::memcpy(d + i, &w, 4);
    }
    for (; i < n; ++i)
        d[i] = s[i];
    return n;
}

void* GaMemoryCopy(void* destination, const void* source, uint32_t n)
{
    GaMemoryCopyCounted(destination, source, n);
    return destination;
}

void GaMemorySet(void* address, uint8_t value, uint32_t n) { std::memset(address, value, n); }

// The object lies 1 to 16 bytes into its block; the byte before it holds
// that distance, so delete finds the block again.
void* GaHeapObject::operator new(size_t size) noexcept
{
    constexpr size_t align = alignof(std::max_align_t);
    if (size > UINT32_MAX - align)
        return nullptr;
    auto* block = static_cast<uint8_t*>(GaMemoryAlloc(static_cast<uint32_t>(size + align)));
    if (!block)
        return nullptr;
    // The object goes at the next aligned address past block, never at block itself. With an
    // alignment of 16, a block ending in 0x08 shifts by 8 and an aligned one by the full 16. There
    // is always a byte before the object for the distance, and size + align bytes always hold it.
    const size_t shift = align - reinterpret_cast<uintptr_t>(block) % align;
    uint8_t* object = block + shift;
    object[-1] = static_cast<uint8_t>(shift);
    return object;
}

void GaHeapObject::operator delete(void* address) noexcept
{
    if (!address)
        return;
    auto* object = static_cast<uint8_t*>(address);
    // Steps back by the stored distance to the block that GaMemoryAlloc returned.
    GaMemoryFree(object - object[-1]);
}
