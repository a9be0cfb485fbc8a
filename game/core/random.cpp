/*
 * Steps all three streams with random_step. The main and second seeds live in one RandomState,
 * while the third stream's seed is read from and written back to the interaction block. The three
 * random_between variants share one helper and differ only in the stream they draw from.
 */
#include "game/core/random.h"

#include "game/core/interaction.h"
#include "game/core/state_hash.h"

RandomState& random_state()
{
    static RandomState state;
    return state;
}

void random_state_reset() { random_state() = RandomState{}; }

uint32_t hash_main_seed(uint32_t hash) { return hash_word(hash, random_state().main_seed); }

uint32_t random_step(uint32_t& seed)
{
    // The arithmetic wraps modulo 2^32. For example, seed 1 gives s = 18816, and rotating it right
    // by 13 bits gives 1275068418.
    const uint32_t s = seed * 9377u + 9439u;
    seed = (s >> 13) | (s << 19);
    return seed;
}

uint32_t game_random() { return random_step(random_state().main_seed); }

uint16_t secondary_random() { return static_cast<uint16_t>(random_step(random_state().second_seed)); }

uint16_t tertiary_random()
{
    // The seed lives in a packed record: step a copy and write it back.
    uint32_t seed = interaction_block().tertiary_seed;
    const uint32_t value = random_step(seed);
    interaction_block().tertiary_seed = seed;
    return static_cast<uint16_t>(value);
}

namespace {

int32_t between(int32_t a, int32_t b, uint32_t (*draw)())
{
    // n is half the unsigned width plus one. For a = 2 and b = 8, n = 4, each draw falls in 0..3,
    // and the result falls in 2..8. When the wrapped width makes n's signed value not positive, as
    // for b just below a, n becomes 1 and the result is a.
    uint32_t un = ((static_cast<uint32_t>(b) - static_cast<uint32_t>(a)) >> 1) + 1;
    if (static_cast<int32_t>(un) <= 0)
        un = 1;
    // Two draws must both be taken, and in this order, because each one advances its stream's
    // seed.
    const uint32_t first = draw() % un;
    const uint32_t second = draw() % un;
    return static_cast<int32_t>(first + second + static_cast<uint32_t>(a));
}

// The second and third streams yield 16 bits, so each draw is below 65536 before the modulo.
uint32_t draw_secondary() { return secondary_random(); }
uint32_t draw_tertiary() { return tertiary_random(); }

} // namespace

int32_t random_between(int32_t a, int32_t b) { return between(a, b, game_random); }
int32_t random_between_secondary(int32_t a, int32_t b) { return between(a, b, draw_secondary); }
int32_t random_between_tertiary(int32_t a, int32_t b) { return between(a, b, draw_tertiary); }
