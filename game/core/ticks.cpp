/*
 * Holds the one game clock record, derives the per-tick marks from its tick counter, and feeds the
 * two saved counters into the state hash.
 */
#include "game/core/ticks.h"

#include "game/core/state_hash.h"

GameClock& game_clock()
{
    static GameClock clock;
    return clock;
}

void game_clock_reset() { game_clock() = GameClock{}; }

void mark_tick(GameClock& g, int32_t modify_freq)
{
    g.tick_div16 = g.tick % 16 == 0;
    g.tick_div32 = g.tick % 32 == 0;
    g.tick_low = static_cast<uint16_t>(g.tick);
    // The sum wraps in 32 bits and only its low 16 bits are kept.
    g.tick_plus_modify = static_cast<uint16_t>(g.tick + static_cast<uint32_t>(modify_freq));
}

uint32_t hash_tick_counts(uint32_t hash)
{
    hash = hash_word(hash, game_clock().call_count);
    return hash_word(hash, game_clock().tick);
}
