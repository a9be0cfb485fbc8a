/*
 * Holds the interaction block in a function-local static; reset zeroes all 376 bytes and the hash
 * covers them all.
 */
#include "game/core/interaction.h"

#include <cstring>

#include "game/core/state_hash.h"

InteractionBlock& interaction_block()
{
    static InteractionBlock block;
    return block;
}

void interaction_block_reset() { std::memset(&interaction_block(), 0, sizeof(InteractionBlock)); }

uint32_t hash_interaction_block(uint32_t hash) { return hash_bytes(hash, &interaction_block(), sizeof(InteractionBlock)); }
