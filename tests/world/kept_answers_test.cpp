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
