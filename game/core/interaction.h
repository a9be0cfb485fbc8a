// The interaction block: 376 bytes of game-wide state that are saved with
// the game and written into every replay frame. Its first four bytes are
// the third random stream's seed; the simulation lays its saved words over
// the rest (the saved-word table, game/sim/saved_words.h).
#pragma once
#include <cstdint>

#pragma pack(push, 1)
struct InteractionBlock {
    uint32_t tertiary_seed;
    uint8_t rest[372];
};
#pragma pack(pop)
static_assert(sizeof(InteractionBlock) == 376);

InteractionBlock& interaction_block();
void interaction_block_reset();
// The state hash's part: the whole block.
uint32_t hash_interaction_block(uint32_t hash);
