// Driver records (DIG.INI, MDI.INI) on arbitrary text.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/driver_ini.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<char> text(data, data + size);
    AilIniRecord record;
    if (platform::parse_driver_ini(text.data(), text.size(), record)) {
        // Both names must come back terminated within their fields.
        if (std::memchr(record.driver_name, 0, sizeof record.driver_name) == nullptr ||
            std::memchr(record.device_name, 0, sizeof record.device_name) == nullptr)
            __builtin_trap();
    }
    return 0;
}
