// The slot table routing keeps its answers in: an answer is found under its
// own key only, until forgotten; a full neighbourhood loses answers but never
// gives one under another key; the stamp's wrap forgets everything.
#include "game/world/kept_answers.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// A small table: 16 slots, so that neighbourhoods fill.
using Table = KeptAnswers<uint32_t, 4>;

const uint32_t* find(const Table& t, uint32_t key)
{
    bool earlier = false;
    return t.find(key, 1, earlier);
}

TEST(KeptAnswers, AnAnswerIsFoundUnderItsOwnKeyOnly)
{
    auto t = std::make_unique<Table>();
    EXPECT_EQ(find(*t, 7), nullptr);
    t->keep(7, 1, 700);
    t->keep(8, 1, 800);
    ASSERT_NE(find(*t, 7), nullptr);
    EXPECT_EQ(*find(*t, 7), 700u);
    ASSERT_NE(find(*t, 8), nullptr);
    EXPECT_EQ(*find(*t, 8), 800u);
    EXPECT_EQ(find(*t, 9), nullptr);
    t->forget();
    EXPECT_EQ(find(*t, 7), nullptr);
    EXPECT_EQ(find(*t, 8), nullptr);
    t->keep(8, 1, 801);
    ASSERT_NE(find(*t, 8), nullptr);
    EXPECT_EQ(*find(*t, 8), 801u);
}

// Many more keys than slots: whatever is still found is its own key's
// answer, and the last key kept is always found.
TEST(KeptAnswers, AFullTableLosesAnswersButNeverMixesThem)
{
    auto t = std::make_unique<Table>();
    for (uint32_t key = 1; key <= 200; ++key) {
        t->keep(key, 1, key * 10);
        ASSERT_NE(find(*t, key), nullptr) << key;
        int found = 0;
        for (uint32_t k = 1; k <= key; ++k)
            if (const uint32_t* a = find(*t, k)) {
                EXPECT_EQ(*a, k * 10) << k;
                ++found;
            }
        EXPECT_LE(found, static_cast<int>(Table::SLOTS));
    }
}

// The 16-bit stamp wraps after 65,535 forgets and comes back to the value
// it had: answers kept then must not come back with it.
TEST(KeptAnswers, TheStampsWrapForgetsOldAnswers)
{
    auto t = std::make_unique<Table>();
    t->keep(5, 1, 50);
    for (int i = 0; i < 65534; ++i)
        t->forget();
    t->keep(6, 1, 60);
    t->forget(); // the wrap
    EXPECT_EQ(find(*t, 5), nullptr);
    EXPECT_EQ(find(*t, 6), nullptr);
    t->keep(5, 1, 51);
    ASSERT_NE(find(*t, 5), nullptr);
    EXPECT_EQ(*find(*t, 5), 51u);
}

#ifndef NDEBUG
// Builds with checks tell an answer kept by another route.
TEST(KeptAnswers, TellsAnAnswerKeptByAnEarlierRoute)
{
    auto t = std::make_unique<Table>();
    t->keep(3, 1, 30);
    bool earlier = true;
    ASSERT_NE(t->find(3, 1, earlier), nullptr);
    EXPECT_FALSE(earlier);
    ASSERT_NE(t->find(3, 2, earlier), nullptr);
    EXPECT_TRUE(earlier);
}
#endif

// The four-byte table of yes-or-no answers keeps only part of each key in
// its slot; the rest follows from where the slot lies. Keys are made here
// from the mixed values they should have, so that they meet in the same
// home slot, or share the kept bits while their homes lie next to each
// other (told apart only by the distance from home).
using Flags = KeptFlags<14>;
constexpr uint32_t FLAG_REST_BITS = 32 - 14;

// The key whose mix (multiplying by 2654435761) is `mixed`: the inverse of
// an odd number modulo 2^32 by Newton's steps.
uint32_t key_mixing_to(uint32_t mixed)
{
    const uint32_t odd = 2654435761u;
    uint32_t inverse = odd;
    for (int i = 0; i < 5; ++i)
        inverse *= 2 - odd * inverse;
    return mixed * inverse;
}

uint32_t key_at(uint32_t home, uint32_t rest) { return key_mixing_to(home << FLAG_REST_BITS | rest); }

int find(const Flags& t, uint32_t key)
{
    bool earlier = false;
    return t.find(key, 1, earlier);
}

TEST(KeptFlags, AnAnswerIsFoundUnderItsOwnKeyOnly)
{
    struct Case {
        const char* what;
        uint32_t kept_home, kept_rest; // kept first, answer yes
        uint32_t other_home, other_rest; // kept second, answer no
    };
    const Case cases[] = {
        {"same home, other bits", 100, 5, 100, 6},
        {"next home, same bits", 100, 5, 101, 5},
        {"home before, same bits", 101, 5, 100, 5},
        {"last slot and first, same bits", Flags::SLOTS - 1, 9, 0, 9},
        {"far apart", 7, 0x3ffff, 9000, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto t = std::make_unique<Flags>();
        const uint32_t kept = key_at(c.kept_home, c.kept_rest);
        const uint32_t other = key_at(c.other_home, c.other_rest);
        EXPECT_EQ(find(*t, kept), -1);
        t->keep(kept, 1, true);
        EXPECT_EQ(find(*t, kept), 1);
        EXPECT_EQ(find(*t, other), -1);
        t->keep(other, 1, false);
        EXPECT_EQ(find(*t, other), 0);
        EXPECT_EQ(find(*t, kept), 1);
        // Keys with the bits of one of the two whose home is where that one
        // was kept, or the slot after it, stay unknown.
        for (const uint32_t home : {c.kept_home, c.kept_home + 1, c.other_home, c.other_home + 1})
            for (const uint32_t rest : {c.kept_rest, c.other_rest}) {
                const uint32_t key = key_at(home & (Flags::SLOTS - 1), rest);
                if (key != kept && key != other)
                    EXPECT_EQ(find(*t, key), -1) << home << " " << rest;
            }
        t->forget();
        EXPECT_EQ(find(*t, kept), -1);
        EXPECT_EQ(find(*t, other), -1);
        t->keep(other, 1, true);
        EXPECT_EQ(find(*t, other), 1);
    }
}

// Twenty keys whose homes crowd four slots, five to a home, the same kept
// bits in each of the four homes, so that the neighbourhood overflows: whatever is still found is its
// own key's answer, and the last key kept is always found.
TEST(KeptFlags, AFullNeighbourhoodLosesAnswersButNeverMixesThem)
{
    auto t = std::make_unique<Flags>();
    std::vector<uint32_t> keys;
    for (uint32_t i = 0; i < 20; ++i)
        keys.push_back(key_at(500 + i % 4, 77 + i / 4));
    int lost = 0;
    for (size_t n = 0; n < keys.size(); ++n) {
        t->keep(keys[n], 1, n % 3 == 0);
        ASSERT_EQ(find(*t, keys[n]), n % 3 == 0 ? 1 : 0) << n;
        for (size_t k = 0; k <= n; ++k) {
            const int a = find(*t, keys[k]);
            if (a < 0)
                ++lost;
            else
                EXPECT_EQ(a, k % 3 == 0 ? 1 : 0) << k;
        }
    }
    EXPECT_GT(lost, 0);
}

// The stamp takes the bits the key leaves (10 in a table of 2^14 slots) and
// wraps: answers kept before must not come back with its old values.
TEST(KeptFlags, TheStampsWrapForgetsOldAnswers)
{
    static_assert(Flags::STAMPS == 1u << 10);
    auto t = std::make_unique<Flags>();
    t->keep(5, 1, true);
    for (uint32_t i = 0; i < Flags::STAMPS - 2; ++i)
        t->forget();
    t->keep(6, 1, false);
    EXPECT_EQ(find(*t, 6), 0);
    t->forget(); // the wrap
    EXPECT_EQ(find(*t, 5), -1);
    EXPECT_EQ(find(*t, 6), -1);
    t->keep(5, 1, false);
    EXPECT_EQ(find(*t, 5), 0);
}

#ifndef NDEBUG
TEST(KeptFlags, TellsAnAnswerKeptByAnEarlierRoute)
{
    auto t = std::make_unique<Flags>();
    t->keep(3, 1, true);
    bool earlier = true;
    EXPECT_EQ(t->find(3, 1, earlier), 1);
    EXPECT_FALSE(earlier);
    EXPECT_EQ(t->find(3, 2, earlier), 1);
    EXPECT_TRUE(earlier);
}
#endif

TEST(KeptPoints, KeepsEachAnswersPointsApartUntilFull)
{
    auto p = std::make_unique<KeptPoints<4>>();
    const uint8_t a[3][2] = {{1, 2}, {3, 4}, {5, 6}};
    const uint8_t b[1][2] = {{7, 8}};
    ASSERT_TRUE(p->fits(3));
    const uint32_t at_a = p->add(a, 3);
    ASSERT_TRUE(p->fits(1));
    const uint32_t at_b = p->add(b, 1);
    EXPECT_FALSE(p->fits(1));
    uint8_t out[3][2] = {};
    p->copy(at_a, 3, out);
    EXPECT_EQ(std::vector<uint8_t>(&out[0][0], &out[0][0] + 6), std::vector<uint8_t>(&a[0][0], &a[0][0] + 6));
    p->copy(at_b, 1, out);
    EXPECT_EQ(out[0][0], 7);
    EXPECT_EQ(out[0][1], 8);
    p->forget();
    EXPECT_TRUE(p->fits(4));
}

} // namespace
