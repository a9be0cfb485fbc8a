// Decimal numbers in settings: 1 to 5 digits, nothing else, at most `most`.
#pragma once
#include <cstdint>
#include <string>

namespace platform {

inline bool parse_decimal(const std::string& text, uint32_t most, uint32_t* out)
{
    if (text.empty() || text.size() > 5)
        return false;
    uint32_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + static_cast<uint32_t>(c - '0');
    }
    if (value > most)
        return false;
    *out = value;
    return true;
}

} // namespace platform
