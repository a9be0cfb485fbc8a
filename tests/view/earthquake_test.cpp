// The earthquake's shake of the main view: its draws on the main stream, its
// end, the camera's random walk that never leaves the map, and machines
// that shake alike.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <set>
#include <utility>
#include <vector>

#include "game/view/earthquake.h"
#include "game/view/projection.h"
#include "tests/view/view_fixture.h"

namespace {

// The fixture centres the one view on tile (64, 64) and gives both random streams the level seed,
// so every run draws the same numbers. start_quake sets the quake bytes from rest, and tick runs
// the shake once if a strength is set, then measures the main-stream draws it took by stepping a
// copy of the old seed forward until it equals the new one. The tests use tick to check when a
// quake ends, which nudges of the camera are refused at the map's edge, the offsets a shake walks
// by, a pinned run, and that two copies of the state shaking in turn stay byte for byte equal.
struct EarthquakeTest : ViewTest {
    void SetUp() override
    {
        ViewTest::SetUp();
        // Centring here puts the camera at (0, 2048), where the pinned run starts.
        const ScreenPoint p = tile_to_screen_offset(64, 64);
        one_view(p.x, p.y);
        random_state().main_seed = RANDOM_LEVEL_SEED;
        random_state().second_seed = RANDOM_LEVEL_SEED;
    }

    static void start_quake(int strength, int divisor)
    {
        SimState& q = sim_state();
        q.quake_strength = static_cast<uint8_t>(strength);
        q.quake_divisor = static_cast<uint8_t>(divisor);
        // Amplitude 0 with the direction growing is a quake at rest, about to climb.
        q.quake_amplitude = 0;
        q.quake_direction = QUAKE_GROWING;
    }

    // One tick as the game clock runs it; the main-stream draws it took.
    static int tick()
    {
        const uint32_t before = random_state().main_seed;
        const SimState& q = sim_state();
        if (q.quake_strength)
            earthquake_shake(q.quake_strength, q.quake_divisor);
        // Gives up after 1000 steps with -1, so an unmatched seed shows as a failure instead of a
        // hang.
        uint32_t seed = before;
        for (int n = 0; n < 1000; ++n) {
            if (seed == random_state().main_seed)
                return n;
            random_step(seed);
        }
        return -1;
    }
};

TEST_F(EarthquakeTest, WithDivisorOneTheQuakeRunsUpAndDownInOneTickWithoutMoving)
{
    for (int strength : {1, 4, 16}) {
        one_view(1000, 2000);
        start_quake(strength, 1);
        const uint32_t second = random_state().second_seed;
        // Up from 0 past the strength, then down from there below 0.
        EXPECT_EQ(tick(), (strength + 1) + (strength + 2)) << strength;
        const SimState& q = sim_state();
        EXPECT_EQ(q.quake_strength, 0);
        EXPECT_EQ(q.last_quake_strength, strength);
        EXPECT_EQ(view_state().quake_phase, 0);
        EXPECT_EQ(q.quake_direction, QUAKE_GROWING);
        EXPECT_EQ(world_view(0).scroll_x, 1000);
        EXPECT_EQ(world_view(0).scroll_y, 2000);
        // An unchanged second seed shows that no phase was drawn, because nothing shook.
        EXPECT_EQ(random_state().second_seed, second); // no shake, no phase draw
    }
}

TEST_F(EarthquakeTest, ADivisorOfZeroFromASavedGameIsTakenAsOne)
{
    start_quake(4, 0);
    // 11 is (4 + 1) + (4 + 2), the same count divisor one gives for strength 4.
    EXPECT_EQ(tick(), 11);
    EXPECT_EQ(sim_state().quake_strength, 0);
}

TEST_F(EarthquakeTest, ANudgeOffTheMapLeavesTheCameraWhereItIs)
{
    ViewState& s = view_state();
    // Each cell is column + 128 * row, so the scroll range runs from tile (10, 10) to tile (100,
    // 100), and the corner below is its first tile.
    s.scroll_first_cell = 10 + 128 * 10;
    s.scroll_last_cell = 100 + 128 * 100;
    const ScreenPoint corner = tile_to_screen_offset(10, 10);
    const struct {
        int dx, dy;
        bool moves;
    } cases[] = {{0, 0, true}, {4, 4, true}, {0, -1, false}, {-16, 0, false}, {16, -8, false}, {0, 8, true}};
    for (const auto& c : cases) {
        world_view(0).scroll_x = corner.x;
        world_view(0).scroll_y = corner.y;
        nudge_main_view(c.dx, c.dy);
        EXPECT_EQ(world_view(0).scroll_x, c.moves ? corner.x + c.dx : corner.x) << c.dx << "," << c.dy;
        EXPECT_EQ(world_view(0).scroll_y, c.moves ? corner.y + c.dy : corner.y) << c.dx << "," << c.dy;
    }
}

// A quake's run, tick by tick.
struct Shake {
    // The draws the tick took, then the scroll and the amplitude as the tick left them.
    int draws;
    int32_t x, y;
    int amplitude;
    bool operator==(const Shake&) const = default;
};

TEST_F(EarthquakeTest, AShakeWalksTheCameraByTheAmplitudeTimesAnOffset)
{
    // The sixteen unit offsets: a tick's move divided by the amplitude must be one of these.
    const std::set<std::pair<int, int>> offsets = {{4, 4},   {1, 2},   {3, 1},   {2, 1},   {0, -2},  {-1, -2},
                                                   {4, -4},  {1, -2},  {-4, 4},  {-3, -1}, {-2, 0},  {0, 2},
                                                   {-2, -1}, {-4, -4}, {2, 0},   {-1, 2}};
    start_quake(16, 4);
    std::vector<Shake> run;
    int ticks = 0;
    while (sim_state().quake_strength && ticks < 10000) {
        const int32_t x = world_view(0).scroll_x;
        const int32_t y = world_view(0).scroll_y;
        const int draws = tick();
        ++ticks;
        const int a = sim_state().quake_amplitude;
        run.push_back(Shake{draws, world_view(0).scroll_x, world_view(0).scroll_y, a});
        // The tick that ends the quake is recorded but not checked, because no shake follows it.
        if (!sim_state().quake_strength)
            break;
        ASSERT_GE(draws, 1);
        const int dx = world_view(0).scroll_x - x;
        const int dy = world_view(0).scroll_y - y;
        if (a == 0) {
            EXPECT_EQ(dx, 0);
            EXPECT_EQ(dy, 0);
        } else {
            ASSERT_EQ(dx % a, 0);
            ASSERT_EQ(dy % a, 0);
            EXPECT_TRUE(offsets.count({dx / a, dy / a})) << dx << "," << dy << " at amplitude " << a;
        }
        EXPECT_LT(view_state().quake_phase, 16);
        // The view's phase varies between 0 and 15, while the simulation's byte must stay 0.
        EXPECT_EQ(sim_state().quake_phase, 0) << "the synchronised byte stays 0";
    }
    EXPECT_EQ(sim_state().quake_strength, 0);
    EXPECT_EQ(sim_state().last_quake_strength, 16);
    ASSERT_GE(run.size(), 8u);
    // Pinned for this seed: the first shakes and the length of the quake.
    const std::vector<Shake> first(run.begin(), run.begin() + 8);
    // In the fourth entry the camera moves from (0, 2048) to (4, 2050) at amplitude 2, which is
    // offset (2, 1); the fifth moves by (-3, 6) at amplitude 3, which is offset (-1, 2).
    EXPECT_EQ(first, (std::vector<Shake>{{1, 0, 2048, 0},
                                         {1, 0, 2048, 0},
                                         {1, 0, 2048, 0},
                                         {3, 4, 2050, 2},
                                         {2, 1, 2056, 3},
                                         {1, 13, 2068, 3},
                                         {1, 1, 2080, 3},
                                         {1, -2, 2074, 3}}));
    // 94 ticks, counting the final one that ends the quake.
    EXPECT_EQ(run.size(), 94u);
}

TEST_F(EarthquakeTest, TwoMachinesShakingAlikeStayByteIdentical)
{
    // Whole structs are copied in and out with memcpy, so the memcmp below compares every byte of
    // the three states.
    struct Machine {
        SimState sim;
        ViewState view;
        RandomState random;
    };
    auto take = [](Machine& m) {
        std::memcpy(&m.sim, &sim_state(), sizeof m.sim);
        std::memcpy(&m.view, &view_state(), sizeof m.view);
        std::memcpy(&m.random, &random_state(), sizeof m.random);
    };
    auto put = [](const Machine& m) {
        std::memcpy(&sim_state(), &m.sim, sizeof m.sim);
        std::memcpy(&view_state(), &m.view, sizeof m.view);
        std::memcpy(&random_state(), &m.random, sizeof m.random);
    };
    start_quake(16, 4);
    Machine a{};
    Machine b{};
    take(a);
    take(b);
    // Tick by tick in turn, each machine with its own state swapped in.
    for (int t = 0; t < 400; ++t) {
        for (Machine* m : {&a, &b}) {
            put(*m);
            tick();
            take(*m);
        }
        // The check runs after each tick, so the first tick where the machines differ is the one
        // reported.
        ASSERT_EQ(std::memcmp(&a, &b, sizeof a), 0) << "tick " << t;
    }
    EXPECT_EQ(a.sim.quake_strength, 0);
}

} // namespace
