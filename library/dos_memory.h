// DOS conventional-memory blocks as the DPMI services hand them out: a block
// is known by its selector (with offset 0); real-mode code knows it by its
// segment. Drivers that take data through real-mode memory use these.
#pragma once
#include <cstdint>

// Allocates (bytes + 15) / 16 paragraphs; the block's selector, 0 on failure.
uint16_t GaDosMemoryAlloc(uint32_t bytes);
// 1 freed, -1 when the selector names no block.
int GaDosMemoryFree(uint16_t selector);
// The selector of the block that begins at `segment`, -1 when none does.
int32_t GaDosSegmentToSelector(uint16_t segment);
// The block's segment (its linear base / 16), -1 for an unknown selector.
int32_t GaDosSelectorToSegment(uint16_t selector);
// The block's bytes and size, null (size 0) for an unknown selector.
uint8_t* GaDosMemoryAddress(uint16_t selector, uint32_t* size = nullptr);
// `bytes` bytes at real-mode address segment:offset, null when they do not
// lie wholly inside conventional memory.
uint8_t* GaDosRealAddress(uint16_t segment, uint16_t offset, uint32_t bytes);
