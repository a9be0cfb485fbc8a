#include <gtest/gtest.h>

#include <array>
#include <map>

#include "game/core/interaction.h"
#include "game/core/random.h"

namespace {

// The rule written out again in 64-bit arithmetic, to check the streams
// against something other than themselves.
uint32_t reference_step(uint64_t& seed)
{
    const uint64_t s = (seed * 9377 + 9439) & 0xFFFFFFFFu;
    seed = ((s >> 13) | (s << 19)) & 0xFFFFFFFFu;
    return static_cast<uint32_t>(seed);
}

struct RandomTest : ::testing::Test {
    void SetUp() override
    {
        random_state_reset();
        interaction_block_reset();
    }
};

TEST_F(RandomTest, MainStreamFromTheLevelSeedFollowsTheRule)
{
    random_state().main_seed = RANDOM_LEVEL_SEED;
    uint64_t reference = RANDOM_LEVEL_SEED;
    std::array<uint32_t, 5> drawn{};
    for (uint32_t& v : drawn) {
        v = game_random();
        EXPECT_EQ(v, reference_step(reference));
        EXPECT_EQ(v, random_state().main_seed); // the new seed is the value
    }
    // Pinned once from the rule; every machine and every run draws these.
    EXPECT_EQ(drawn, (std::array<uint32_t, 5>{378407445u, 2158052859u, 2647956003u, 118571792u, 2407463500u}));
}

TEST_F(RandomTest, ThreeStreamsShareTheRuleButNotTheirSeeds)
{
    random_state().main_seed = RANDOM_LEVEL_SEED;
    random_state().second_seed = RANDOM_LEVEL_SEED;
    interaction_block().tertiary_seed = RANDOM_LEVEL_SEED;
    uint64_t reference = RANDOM_LEVEL_SEED;
    const uint32_t first = reference_step(reference);

    EXPECT_EQ(secondary_random(), static_cast<uint16_t>(first));
    EXPECT_EQ(random_state().main_seed, RANDOM_LEVEL_SEED); // untouched by the others
    EXPECT_EQ(tertiary_random(), static_cast<uint16_t>(first));
    // The third seed lives in the interaction block, so it is saved and replayed.
    EXPECT_EQ(interaction_block().tertiary_seed, first);
    EXPECT_EQ(game_random(), first);
    EXPECT_EQ(random_state().second_seed, first);
}

TEST_F(RandomTest, BetweenTakesTwoDrawsOfItsStream)
{
    random_state().main_seed = 12345;
    uint64_t reference = 12345;
    const uint32_t n = (10 - 4) / 2 + 1;
    const uint32_t a = reference_step(reference) % n;
    const uint32_t b = reference_step(reference) % n;
    EXPECT_EQ(random_between(4, 10), static_cast<int32_t>(a + b + 4));
    EXPECT_EQ(random_state().main_seed, static_cast<uint32_t>(reference));

    random_state().second_seed = 999;
    reference = 999;
    const uint32_t c = static_cast<uint16_t>(reference_step(reference)) % n;
    const uint32_t d = static_cast<uint16_t>(reference_step(reference)) % n;
    EXPECT_EQ(random_between_secondary(4, 10), static_cast<int32_t>(c + d + 4));
}

TEST_F(RandomTest, BetweenRanges)
{
    random_state().main_seed = RANDOM_LEVEL_SEED;
    struct Case {
        int32_t a, b, low, high;
    };
    // b is reached only when b - a is even; a reversed range of one or two
    // gives a.
    const Case cases[] = {{5, 5, 5, 5}, {0, 1, 0, 0}, {0, 3, 0, 2}, {0, 10, 0, 10}, {7, 6, 7, 7}, {7, 5, 7, 7},
                          {-10, -2, -10, -2}};
    for (const Case& c : cases) {
        std::map<int32_t, int> seen;
        for (int i = 0; i < 4000; ++i)
            ++seen[random_between(c.a, c.b)];
        EXPECT_EQ(seen.begin()->first, c.low) << c.a << ".." << c.b;
        EXPECT_EQ(seen.rbegin()->first, c.high) << c.a << ".." << c.b;
    }
    // The sum of two draws favours the middle.
    std::map<int32_t, int> seen;
    for (int i = 0; i < 20000; ++i)
        ++seen[random_between(0, 10)];
    for (const auto& [value, count] : seen) {
        if (value != 5) {
            EXPECT_LT(count, seen[5]) << value;
        }
    }
}

} // namespace
