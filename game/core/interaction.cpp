#include "game/core/interaction.h"

#include <cstring>

InteractionBlock& interaction_block()
{
    static InteractionBlock block;
    return block;
}

void interaction_block_reset() { std::memset(&interaction_block(), 0, sizeof(InteractionBlock)); }
