/*
 * Manages a first-fit allocator over an area supplied by the caller, with a header stored at the
 * start of each block. Free blocks form a singly linked list in address order, with next pointing
 * to the following block and link holding the size. Used blocks form a doubly linked list ordered
 * by use, with next pointing to newer and link to older. Allocation splits a large enough free
 * block and appends the result as the newest. Freeing reinserts by address and merges close
 * neighbours; freeing the last used block resets the area.
 */
#include "game/sound/block_pool.h"

#include <cstring>

namespace {

// Free neighbours closer than this merge; wider gaps of slack stay until
// the pool is emptied.
constexpr uint32_t MERGE_GAP = 8;
// A free block is split only when it is larger than the request by more
// than a header; otherwise the few bytes left over go with the block.
constexpr uint32_t SPLIT_MARGIN = POOL_HEADER_SIZE;

uint8_t* address(PoolBlock* block) { return reinterpret_cast<uint8_t*>(block); }

uint32_t offset_of(const BlockPool& pool, PoolBlock* block)
{
    // Links are stored as offsets from base, and a null block maps to POOL_NONE.
    return block ? static_cast<uint32_t>(address(block) - pool.base) : POOL_NONE;
}

PoolBlock* block_at(const BlockPool& pool, uint32_t offset)
{
    return offset == POOL_NONE ? nullptr : reinterpret_cast<PoolBlock*>(pool.base + offset);
}

// The whole area as one free block, with nothing in use.
void make_empty(BlockPool& pool)
{
    PoolBlock* whole = reinterpret_cast<PoolBlock*>(pool.base);
    whole->next = POOL_NONE;
    whole->link = pool.size;
    pool.first_free = whole;
    pool.oldest = nullptr;
    pool.newest = nullptr;
    pool.used_count = 0;
}

void unlink_used(BlockPool& pool, PoolBlock* block)
{
    // Splices the block out of the use list, moving the newest or oldest end pointer when the
    // block sits at that end.
    PoolBlock* newer = block_at(pool, block->next);
    PoolBlock* older = block_at(pool, block->link);
    if (newer)
        newer->link = block->link;
    else
        pool.newest = older;
    if (older)
        older->next = block->next;
    else
        pool.oldest = newer;
}

void append_newest(BlockPool& pool, PoolBlock* block)
{
    block->next = POOL_NONE;
    block->link = offset_of(pool, pool.newest);
    if (pool.newest)
        pool.newest->next = offset_of(pool, block);
    else
        pool.oldest = block;
    pool.newest = block;
}

void insert_free(BlockPool& pool, PoolBlock* block)
{
    // The block becomes the head when it lies below the current head; otherwise it follows the
    // last free block at or below its address.
    if (!pool.first_free || address(block) < address(pool.first_free)) {
        block->next = offset_of(pool, pool.first_free);
        pool.first_free = block;
        return;
    }
    PoolBlock* before = pool.first_free;
    for (PoolBlock* f = block_at(pool, before->next); f && address(f) <= address(block); f = block_at(pool, f->next))
        before = f;
    block->next = before->next;
    before->next = offset_of(pool, block);
}

void merge_free_blocks(BlockPool& pool)
{
    for (PoolBlock* f = pool.first_free; f; f = block_at(pool, f->next)) {
        // The inner loop rereads f->next after each merge, so f can absorb several successors. For
        // example, f at offset 0 with size 100 and s at 104 leave a gap of 4, and f grows to 104
        // plus s's size. A gap of 8 leaves them apart.
        for (PoolBlock* s = block_at(pool, f->next); s; s = block_at(pool, f->next)) {
            // Unsigned: blocks out of order or overlapping give a huge gap.
            const uint32_t gap = static_cast<uint32_t>(address(s) - (address(f) + f->link));
            if (gap >= MERGE_GAP)
                break;
            f->link += gap + s->link;
            f->next = s->next;
        }
    }
}

} // namespace

int pool_init(BlockPool& pool, void* base, uint32_t size)
{
    if (size <= POOL_HEADER_SIZE)
        return 0;
    pool.base = static_cast<uint8_t*>(base);
    pool.size = size;
    pool.end = pool.base + size;
    make_empty(pool);
    return 1;
}

PoolBlock* pool_alloc(BlockPool& pool, uint32_t size, int32_t owner)
{
    // A request larger than the area never fits (and would overflow need).
    if (!pool.base || size > pool.size - POOL_HEADER_SIZE)
        return nullptr;
    // The header is counted in the request, so asking for 100 bytes needs 120.
    const uint32_t need = size + POOL_HEADER_SIZE;
    PoolBlock* before = nullptr;
    PoolBlock* found = pool.first_free;
    while (found && found->link < need) {
        before = found;
        found = block_at(pool, found->next);
    }
    if (!found)
        return nullptr;

    uint32_t successor = found->next;
    // Split example: a free block of 200 with need 120 leaves a free rest of 80 at offset +120. A
    // free block of 140 is not larger than 140, so it is handed out whole while its size records
    // 120. On free, its last 20 bytes become slack that merges only when the pool empties.
    if (found->link > need + SPLIT_MARGIN) {
        PoolBlock* rest = reinterpret_cast<PoolBlock*>(address(found) + need);
        rest->next = found->next;
        rest->link = found->link - need;
        successor = offset_of(pool, rest);
    }
    if (before)
        before->next = successor;
    else
        pool.first_free = block_at(pool, successor);

    ++pool.used_count;
    append_newest(pool, found);
    found->owner = owner;
    found->size = need;
    found->locked = 0;
    return found;
}

void pool_free(BlockPool& pool, PoolBlock* block)
{
    if (!block || pool.used_count == 0)
        return;
    // Emptying the pool rebuilds one whole free block, which also recovers any slack.
    if (--pool.used_count == 0) {
        make_empty(pool);
        return;
    }
    unlink_used(pool, block);
    // link switches from its use-list meaning to the block's size for the free list.
    block->link = block->size;
    insert_free(pool, block);
    merge_free_blocks(pool);
}

void pool_touch(BlockPool& pool, PoolBlock* block)
{
    if (block == pool.newest)
        return;
    unlink_used(pool, block);
    append_newest(pool, block);
}

int32_t pool_evict_oldest(BlockPool& pool)
{
    // Walks from the least recently used block and skips locked ones; after pool_free the loop
    // returns at once, so b's links are not followed again.
    for (PoolBlock* b = pool.oldest; b; b = block_at(pool, b->next)) {
        if (b->locked)
            continue;
        const int32_t owner = b->owner;
        pool_free(pool, b);
        return owner;
    }
    return 0;
}

void pool_lock(PoolBlock* block) { block->locked = 1; }

void pool_unlock(PoolBlock* block) { block->locked = 0; }

void pool_unlock_all(BlockPool& pool)
{
    for (PoolBlock* b = pool.oldest; b; b = block_at(pool, b->next))
        b->locked = 0;
}

uint8_t* pool_block_data(PoolBlock* block) { return address(block) + POOL_HEADER_SIZE; }

SharedPool& shared_pool()
{
    static SharedPool state;
    return state;
}

// Zeroing leaves base null, so pool_alloc returns null until pool_init is called.
void shared_pool_reset() { std::memset(&shared_pool(), 0, sizeof(SharedPool)); }
