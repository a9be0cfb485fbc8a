// The state registry holds each record once: no two topics share a name or
// a record, and the world's and the simulation's parts are where the whole
// list begins.
#include <gtest/gtest.h>

#include <set>
#include <string>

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
    // Every topic with a part in the state hash is the core's or the world's,
    // so the world's tests hash as the game does.
    for (size_t i = world.size(); i < all.size(); ++i)
        EXPECT_EQ(all[i].hash, nullptr) << all[i].name;
}

} // namespace
