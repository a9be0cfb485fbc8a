// The RNC packed-data format, method 1: an 18-byte header ("RNC", method
// byte, unpacked and packed sizes, checks, leeway, chunk count) and the
// packed stream.
#pragma once
#include <cstdint>

constexpr int RNC_HEADER_SIZE = 18;

// True when the bytes begin "RNC" and the method byte 1.
bool GaRncIsPacked(const void* data, uint32_t length);

// Unpacks `source` into `destination` (they may be the same buffer). Returns
// the unpacked size, 0 when the source is not RNC method-1 data (nothing is
// written), or a negative value when the data is corrupt.
int32_t GaRncUnpack(const void* source, void* destination);
