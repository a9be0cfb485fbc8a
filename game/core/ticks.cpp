#include "game/core/ticks.h"

#include "game/core/state_hash.h"

GameClock& game_clock()
{
    static GameClock clock;
    return clock;
}

void game_clock_reset() { game_clock() = GameClock{}; }

uint32_t hash_tick_counts(uint32_t hash)
{
    hash = hash_word(hash, game_clock().call_count);
    return hash_word(hash, game_clock().tick);
}
