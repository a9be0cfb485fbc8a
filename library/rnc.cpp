#include "library/rnc.h"

#include <cstring>

bool GaRncIsPacked(const void* data, uint32_t length)
{
    const auto* b = static_cast<const uint8_t*>(data);
    return length >= 4 && std::memcmp(b, "RNC", 3) == 0 && b[3] == 1;
}

// The unpacker is not written yet: plain data passes through, packed data is
// refused as unreadable.
int32_t GaRncUnpack(const void* source, void*)
{
    return GaRncIsPacked(source, 4) ? -1 : 0;
}
