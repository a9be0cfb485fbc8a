/*
 * Emulates DOS conventional memory as one zeroed buffer, handing out blocks first-fit in
 * paragraphs from DOS_FIRST_FREE_SEGMENT upward. Each block gets a selector, stepping by 8 from
 * 0x100, by which it is freed or found. dos_address maps a segment to segment * 16 bytes in, and
 * dos_memory_reset drops every block but keeps the bytes.
 */
#include "platform/dosmem.h"

#include <cstdlib>
#include <vector>

namespace platform {

namespace {

struct Block {
    uint16_t segment;
    uint32_t paragraphs;
    uint16_t selector;
};

struct DosMemory {
    // Zeroed by the runtime as pages are first touched (and 16-aligned), so
    // that the memory no block uses costs nothing.
    uint8_t* bytes = static_cast<uint8_t*>(std::calloc(DOS_MEMORY_SIZE, 1));
    std::vector<Block> blocks; // sorted by segment
    uint16_t next_selector = 0x100;
};

DosMemory& memory()
{
    static DosMemory* m = new DosMemory();
    return *m;
}

} // namespace

std::optional<DosBlock> dos_allocate(uint32_t paragraphs)
{
    if (paragraphs == 0)
        return std::nullopt;
    DosMemory& m = memory();
    uint32_t start = DOS_FIRST_FREE_SEGMENT;
    size_t at = 0;
    // at runs one past the last block so the gap up to the end of memory is tried too; start is
    // the paragraph just after the previous block.
    for (; at <= m.blocks.size(); ++at) {
        uint32_t end = at < m.blocks.size() ? m.blocks[at].segment : DOS_MEMORY_SIZE / 16;
        // The end >= start test keeps the unsigned subtraction from wrapping.
        if (end >= start && end - start >= paragraphs)
            break;
        if (at < m.blocks.size())
            start = m.blocks[at].segment + m.blocks[at].paragraphs;
    }
    if (at > m.blocks.size())
        return std::nullopt;
    uint16_t selector = m.next_selector;
    m.next_selector = static_cast<uint16_t>(m.next_selector + 8);
    // After 0xFFF8 the counter wraps to 0 and restarts at 0x100.
    if (m.next_selector == 0)
        m.next_selector = 0x100;
    // Inserting at `at` keeps blocks sorted by segment, which the gap walk needs.
    m.blocks.insert(m.blocks.begin() + static_cast<long>(at), Block{static_cast<uint16_t>(start), paragraphs, selector});
    return DosBlock{static_cast<uint16_t>(start), selector};
}

bool dos_free(uint16_t selector)
{
    DosMemory& m = memory();
    for (auto it = m.blocks.begin(); it != m.blocks.end(); ++it) {
        if (it->selector == selector) {
            m.blocks.erase(it);
            return true;
        }
    }
    return false;
}

uint8_t* dos_address(uint16_t segment) { return memory().bytes + static_cast<uint32_t>(segment) * 16; }

std::optional<DosBlockExtent> dos_block_extent(uint16_t selector)
{
    for (const Block& b : memory().blocks)
        if (b.selector == selector)
            return DosBlockExtent{b.segment, b.paragraphs};
    return std::nullopt;
}

void dos_memory_reset()
{
    memory().blocks.clear();
    memory().next_selector = 0x100;
}

} // namespace platform
