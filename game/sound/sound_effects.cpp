/*
 * Builds the table of sound effects at compile time. By default row n plays sample n once at
 * normal pitch, with slot rule 1 and weight 100; fixed lists then change its weight, make it loop,
 * or give it slot rule 2 or 3. SPECIAL_ROWS replace the kind, sample and set of the rows that stop
 * a sample or draw from a set, and the last row becomes the closing row. The three accessors index
 * their tables without bounds checks.
 */
#include "game/sound/sound_effects.h"
#include "game/world/sounds.h"

#include <array>
#include <cstddef>
#include <initializer_list>

namespace {

constexpr SoundSet PITCH_SETS[PITCH_SET_COUNT] = {
    {3, {0, 0, 0}}, {3, {100, 200, 50}}, {2, {100, 200}}, {2, {90, 110}}, {2, {95, 105}},
};

constexpr SoundSet SAMPLE_SETS[SAMPLE_SET_COUNT] = {
    {0, {}},
    {3, {24, 17, 18}},
    {2, {58, 114}},
    {5, {118, 119, 120, 121, 122}},
    {5, {85, 86, 138, 139, 140}},
    {5, {99, 100, 181, 182, 183}},
    {4, {176, 177, 178, 179}},
};

// The rows that do not play the sample of their own number.
struct SpecialRow {
    int n;
    uint8_t kind;
    uint8_t sample;
    uint8_t set;
};
// Each stop row names a looping sample: 232 stops 216, 236 stops 88 and 237 stops 94. Row 234
// plays sample 35 at a pitch between 95 and 104 drawn from pitch set 4.
constexpr SpecialRow SPECIAL_ROWS[] = {
    {176, EFFECT_SAMPLE_SET, 0, 6},   {232, EFFECT_STOP, 216, 0},      {233, EFFECT_SAMPLE_SET, 0, 5},
    {234, EFFECT_PITCH_RANGE, 35, 4}, {235, EFFECT_SAMPLE_SET, 0, 4},  {236, EFFECT_STOP, 88, 0},
    {237, EFFECT_STOP, 94, 0},        {238, EFFECT_PITCH_RANGE, 9, 3}, {239, EFFECT_SAMPLE_SET, 0, 3},
    {240, EFFECT_SAMPLE_SET, 0, 2},
};

constexpr bool listed(int n, std::initializer_list<int> rows)
{
    for (int r : rows)
        if (r == n)
            return true;
    return false;
}

constexpr SoundEffect row(int n)
{
    SoundEffect e{100, 0, EFFECT_PLAY, static_cast<uint8_t>(n), 0, 1, 0};
    if (n == 9)
        e.weight = 1;
    else if (n == 22)
        e.weight = 5;
    else if (n == 25)
        e.weight = 20;
    if (listed(n, {72, 80, 88, 94, 117, 169, 200, 216, 219}))
        e.loop = -1;
    if (listed(n, {9, 15, 25, 35, 40, 41, 50, 72, 73, 80, 169, 200, 227}))
        e.slot_rule = 2;
    else if (listed(n, {1, 8, 12, 16, 24, 30, 34, 100, 101, 216}) || (n >= 63 && n <= 71))
        e.slot_rule = 3;
    for (const SpecialRow& r : SPECIAL_ROWS) {
        if (r.n == n) {
            e.kind = r.kind;
            e.sample = r.sample;
            e.set = r.set;
        }
    }
    // Applied last so it overrides every list above.
    if (n == SOUND_EFFECTS - 1) // the closing row
        e = SoundEffect{-1, 0, EFFECT_NONE, 0, 0, 0, 0};
    return e;
}

constexpr std::array<SoundEffect, SOUND_EFFECTS> make_table()
{
    std::array<SoundEffect, SOUND_EFFECTS> t{};
    for (int n = 0; n < SOUND_EFFECTS; ++n)
        t[static_cast<std::size_t>(n)] = row(n);
    return t;
}

constexpr std::array<SoundEffect, SOUND_EFFECTS> TABLE = make_table();

} // namespace

const SoundEffect& sound_effect(int n) { return TABLE[static_cast<std::size_t>(n)]; }
const SoundSet& pitch_set(int n) { return PITCH_SETS[n]; }
const SoundSet& sample_set(int n) { return SAMPLE_SETS[n]; }
