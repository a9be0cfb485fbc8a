// The shared memory pool: one area of variable-sized blocks that the sample
// cache, the level map and the panel screens take in turn. Blocks are taken
// first fit, carry an owner tag, can be locked while in use and are ordered
// by last use, so that the least recently used unlocked block can be thrown
// out when a new one does not fit. The pool never evicts on its own.
//
// Every block starts with a 20-byte header; its data follows the header. A
// header's links are byte offsets from the pool's base, so the header keeps
// its size whatever the width of an address.
#pragma once
#include <cstddef>
#include <cstdint>

constexpr uint32_t POOL_HEADER_SIZE = 20;
constexpr uint32_t POOL_NONE = 0xFFFFFFFF; // a link to no block
// The owner tag of the level map and of a panel screen's pictures. A cached
// sample is tagged with its sample number plus 1.
constexpr int32_t POOL_OWNER_SCREEN = 99;

#pragma pack(push, 1)
// A free block uses only the first two words; a used block all five.
struct PoolBlock {
    uint32_t next;   // free: the next free block (higher address); used: the next more recently used
    uint32_t link;   // free: the block's size in bytes; used: the next less recently used
    int32_t owner;   // used: the owner tag
    uint32_t locked; // used: 0 unlocked, 1 locked
    uint32_t size;   // used: the size asked for plus the header
};
#pragma pack(pop)
static_assert(sizeof(PoolBlock) == POOL_HEADER_SIZE);
static_assert(offsetof(PoolBlock, next) == 0);
static_assert(offsetof(PoolBlock, link) == 4);
static_assert(offsetof(PoolBlock, owner) == 8);
static_assert(offsetof(PoolBlock, locked) == 12);
static_assert(offsetof(PoolBlock, size) == 16);

struct BlockPool {
    uint32_t used_count;
    PoolBlock* first_free; // the free list runs in ascending address order
    PoolBlock* oldest;     // the use list, least recently used first
    PoolBlock* newest;
    uint8_t* end; // one past the area's last byte
    uint8_t* base;
    uint32_t size;
};

// Makes the area one free block; 1, or 0 (the pool untouched) for an area
// of 20 bytes or less.
int pool_init(BlockPool& pool, void* base, uint32_t size);
// A block whose data holds `size` bytes, unlocked, the most recently used,
// bearing the owner tag; null when no free block is large enough (nothing
// changes then).
PoolBlock* pool_alloc(BlockPool& pool, uint32_t size, int32_t owner);
// Returns a used block to the free list, merging it with free neighbours;
// freeing the last used block makes the whole area one free block again.
void pool_free(BlockPool& pool, PoolBlock* block);
// The block becomes the most recently used.
void pool_touch(BlockPool& pool, PoolBlock* block);
// Frees the least recently used unlocked block and returns its owner tag, so
// that its owner can forget it; 0 when no block is used or every one is
// locked.
int32_t pool_evict_oldest(BlockPool& pool);
void pool_lock(PoolBlock* block);
void pool_unlock(PoolBlock* block);
void pool_unlock_all(BlockPool& pool);
uint8_t* pool_block_data(PoolBlock* block);

// The one pool of the run. The sound start-up makes it in the sound heap
// behind the sample directory. The level map and the panel screens share
// one cell for the block they hold (owner POOL_OWNER_SCREEN): the once-a-
// frame relock keeps that block locked, and whoever frees or evicts it
// clears the cell.
struct SharedPool {
    BlockPool pool;
    PoolBlock* screen_block;
};

SharedPool& shared_pool();
// No area, no blocks.
void shared_pool_reset();
