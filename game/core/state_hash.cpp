/*
 * Folds bytes into a running 32-bit FNV-1a hash; a word is hashed as its little-endian bytes, so
 * every machine gets the same value for it.
 */
#include "game/core/state_hash.h"

#include "platform/byte_order.h"

uint32_t hash_bytes(uint32_t hash, const void* data, size_t size)
{
    const auto* p = static_cast<const uint8_t*>(data);
    for (size_t i = 0; i < size; ++i) {
        hash ^= p[i];
        hash *= 16777619u;
    }
    return hash;
}

uint32_t hash_word(uint32_t hash, uint32_t value)
{
    uint8_t bytes[4];
    write_le32(bytes, value);
    return hash_bytes(hash, bytes, sizeof bytes);
}
