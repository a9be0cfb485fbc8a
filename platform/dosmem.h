// DOS conventional memory: the region below 640 KB that real-mode services
// read and write, handed out in 16-byte paragraphs as the DPMI services
// "allocate DOS memory block" and "free DOS memory block" do.
#pragma once
#include <cstdint>
#include <optional>

namespace platform {

constexpr uint32_t DOS_MEMORY_SIZE = 0xA0000;     // 640 KB
constexpr uint16_t DOS_FIRST_FREE_SEGMENT = 0x1000; // below it: DOS and the extender

struct DosBlock {
    uint16_t segment;
    uint16_t selector; // never 0
};

std::optional<DosBlock> dos_allocate(uint32_t paragraphs);
bool dos_free(uint16_t selector);
// The linear address of segment:0 in the emulated region.
uint8_t* dos_address(uint16_t segment);
// The block a selector names, as the DPMI descriptor services see it:
// its first segment and its size in paragraphs; none for a selector that
// names no block.
struct DosBlockExtent {
    uint16_t segment;
    uint32_t paragraphs;
};
std::optional<DosBlockExtent> dos_block_extent(uint16_t selector);
// Frees every block; for tests.
void dos_memory_reset();

} // namespace platform
