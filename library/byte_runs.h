// Short byte fills and reversed copies for the sprite drawers. Runs are a
// few to a few hundred bytes long; the compiler's own inline expansion of
// memset for sizes it can bound uses string instructions whose start-up
// cost outweighs such runs, so the fill stores 8 bytes at a time instead,
// its last store overlapping the one before it.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>

inline void ga_fill_bytes(uint8_t* d, uint8_t colour, size_t n)
{
    if (n < 8) {
        for (size_t i = 0; i < n; ++i)
            d[i] = colour;
        return;
    }
    const uint64_t word = 0x0101010101010101ull * colour;
    for (size_t i = 0; i + 8 < n; i += 8)
        std::memcpy(d + i, &word, 8);
    std::memcpy(d + n - 8, &word, 8);
}

// Copies n bytes in reverse order: s[0] to d[0], s[1] to d[-1] and so on
// (a mirrored run, written right to left).
inline void ga_copy_bytes_reversed(uint8_t* d, const uint8_t* s, size_t n)
{
    size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        uint64_t word;
        std::memcpy(&word, s + i, 8);
        word = __builtin_bswap64(word);
        std::memcpy(d - i - 7, &word, 8);
    }
    for (; i < n; ++i)
        *(d - i) = s[i];
}
