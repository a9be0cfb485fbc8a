/*
 * Maps the library's DOS-memory calls onto the platform's conventional memory. Blocks are
 * allocated in 16-byte paragraphs and named by selectors, and each lookup goes through the
 * platform's block extents.
 */
#include "library/dos_memory.h"

#include "platform/dosmem.h"

uint16_t GaDosMemoryAlloc(uint32_t bytes)
{
    // Rounds up to paragraphs: 17 bytes take 2. A 0-byte request, or one larger than all of
    // conventional memory, returns 0 without asking the platform; 64-bit arithmetic keeps sizes
    // near 2^32 from wrapping.
    const uint64_t paragraphs = (uint64_t(bytes) + 15) / 16;
    if (paragraphs == 0 || paragraphs > platform::DOS_MEMORY_SIZE / 16)
        return 0;
    const auto block = platform::dos_allocate(static_cast<uint32_t>(paragraphs));
    return block ? block->selector : 0;
}

int GaDosMemoryFree(uint16_t selector) { return platform::dos_free(selector) ? 1 : -1; }

int32_t GaDosSegmentToSelector(uint16_t segment)
{
    // Selectors are handed out from 0x100 in steps of 8; look for the block.
    for (uint32_t selector = 0x100; selector <= 0xFFF8; selector += 8) {
        // Up to 8160 candidate selectors are tried, one extent lookup each.
        const auto extent = platform::dos_block_extent(static_cast<uint16_t>(selector));
        if (extent && extent->segment == segment)
            return static_cast<int32_t>(selector);
    }
    return -1;
}

int32_t GaDosSelectorToSegment(uint16_t selector)
{
    const auto extent = platform::dos_block_extent(selector);
    return extent ? extent->segment : -1;
}

uint8_t* GaDosMemoryAddress(uint16_t selector, uint32_t* size)
{
    const auto extent = platform::dos_block_extent(selector);
    if (size)
        *size = extent ? extent->paragraphs * 16 : 0;
    return extent ? platform::dos_address(extent->segment) : nullptr;
}

uint8_t* GaDosRealAddress(uint16_t segment, uint16_t offset, uint32_t bytes)
{
    // segment * 16 + offset: 0x1234:0x0010 is 0x12350. The 64-bit sum lets a range that ends
    // exactly at the end of memory pass.
    const uint64_t linear = uint64_t(segment) * 16 + offset;
    if (linear + bytes > platform::DOS_MEMORY_SIZE)
        return nullptr;
    return platform::dos_address(0) + linear;
}
