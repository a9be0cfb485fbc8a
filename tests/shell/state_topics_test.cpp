// The state registry holds each record once: no two topics share a name or
// bytes of a record (but for the simulation's saved words, views into the
// interaction block), the world's and the simulation's parts are where the
// whole list begins, and the state hash takes the saved regions in the
// order a saved game holds them.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "game/core/interaction.h"

#include "game/shell/state_topics.h"
#include "game/sim/sim_topics.h"
#include "game/world/world_topics.h"

namespace {

TEST(StateTopics, EachRecordAndNameOnce)
{
    std::set<std::string> names;
    std::set<void*> records;
    for (const StateTopic& t : game_state_topics()) {
        EXPECT_TRUE(names.insert(t.name).second) << "the topic \"" << t.name << "\" is registered twice";
        EXPECT_TRUE(records.insert(t.record()).second) << "the record of \"" << t.name << "\" is registered twice";
        EXPECT_GT(t.size, 0u) << t.name;
        EXPECT_NE(t.reset, nullptr) << t.name;
    }
}

// Two topics share no byte, except that each saved word of the simulation
// lies inside the interaction block whose view it is.
TEST(StateTopics, NoTwoRecordsShareABytePastTheInteractionBlocksViews)
{
    const auto* block = reinterpret_cast<const uint8_t*>(&interaction_block());
    const auto* block_end = block + sizeof(InteractionBlock);
    struct Span {
        const uint8_t* begin;
        const uint8_t* end;
        const char* name;
    };
    std::vector<Span> spans;
    int views = 0;
    for (const StateTopic& t : game_state_topics()) {
        const auto* begin = static_cast<const uint8_t*>(t.record());
        if (begin == block)
            continue;
        const Span span{begin, begin + t.size, t.name};
        if (begin >= block && begin < block_end) {
            EXPECT_LE(span.end, block_end) << t.name << " reaches past the interaction block";
            ++views;
        }
        spans.push_back(span);
    }
    EXPECT_GE(views, 10);
    std::sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) { return a.begin < b.begin; });
    for (size_t i = 1; i < spans.size(); ++i)
        EXPECT_LE(spans[i - 1].end, spans[i].begin) << spans[i - 1].name << " and " << spans[i].name << " overlap";
}

TEST(StateTopics, TheWorldsAndTheSimulationsPartsComeFirst)
{
    const auto all = game_state_topics();
    const auto world = world_state_topics();
    const auto sim = sim_state_topics();
    ASSERT_LT(world.size() + sim.size(), all.size());
    for (size_t i = 0; i < world.size(); ++i)
        EXPECT_STREQ(all[i].name, world[i].name) << i;
    for (size_t i = 0; i < sim.size(); ++i)
        EXPECT_STREQ(all[world.size() + i].name, sim[i].name) << i;
    // The topics with a part in the state hash are those of the saved
    // regions that the memory areas do not cover, in the order a saved game
    // holds them; the world's come first, so the world's tests hash the world
    // as the game does.
    std::vector<std::string> hashed;
    for (const StateTopic& t : all)
        if (t.hash)
            hashed.push_back(t.name);
    const std::vector<std::string> expected = {
        "memory areas", "game clock", "random streams", "interaction block", "awards", "game-wide events", "advisor"};
    EXPECT_EQ(hashed, expected);
    for (size_t i = world.size() + sim.size(); i < all.size(); ++i)
        EXPECT_TRUE(all[i].hash == nullptr || std::string(all[i].name) == "advisor") << all[i].name;
}

} // namespace
