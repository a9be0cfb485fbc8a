#include "game/core/state_hash.h"

#include "game/core/ticks.h"
#include "game/core/interaction.h"
#include "game/core/memory_areas.h"
#include "game/core/random.h"

uint32_t hash_bytes(uint32_t hash, const void* data, size_t size)
{
    const auto* p = static_cast<const uint8_t*>(data);
    for (size_t i = 0; i < size; ++i) {
        hash ^= p[i];
        hash *= 16777619u;
    }
    return hash;
}

namespace {

uint32_t hash_word(uint32_t hash, uint32_t value)
{
    const uint8_t bytes[4] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
                              static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 24)};
    return hash_bytes(hash, bytes, sizeof bytes);
}

} // namespace

uint32_t state_hash()
{
    static const MemoryAreaId SAVED_ORDER[] = {AREA_MAP,     AREA_THING,    AREA_ROOMS,    AREA_PAGERS,
                                               AREA_CONTROL, AREA_LISTHEAD, AREA_RODADEZI, AREA_PLAYERCALL};
    uint32_t hash = HASH_START;
    for (MemoryAreaId id : SAVED_ORDER) {
        const MemoryArea& a = memory_areas().areas[id];
        if (a.data)
            hash = hash_bytes(hash, a.data, a.size);
    }
    hash = hash_word(hash, game_clock().call_count);
    hash = hash_word(hash, game_clock().tick);
    hash = hash_word(hash, random_state().main_seed);
    return hash_bytes(hash, &interaction_block(), sizeof(InteractionBlock));
}
