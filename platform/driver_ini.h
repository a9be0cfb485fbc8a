// Reader of the driver records DIG.INI and MDI.INI (their format is described
// in platform/soundkit.h).
#pragma once
#include <cstddef>

#include "platform/soundkit.h"

namespace platform {

// Records are small; a longer file is refused.
constexpr size_t DRIVER_INI_MAX_BYTES = 16384;

// Parses a record's text. False when it has no DRIVER_NAME or is too long;
// the record is then left zeroed with the I/O numbers at -1.
bool parse_driver_ini(const char* text, size_t size, AilIniRecord& record);

} // namespace platform
