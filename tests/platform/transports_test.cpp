// The wait for network traffic and the transports' pumps, under the virtual
// clock and the real one.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

#include "platform/clock.h"
#include "platform/transports.h"

namespace {

// Each instance stands in for one transport whose callbacks only count calls and record arguments,
// so a test can see what the wait and the pumps did to it.
struct Fake {
    uint64_t next = platform::NO_DELIVERY;
    int pumps = 0;
    int blocks = 0;
    uint32_t block_ms = 0;
    uint32_t sleep_real_ms = 0; // what one block really takes

    platform::Transport in_memory()
    {
        platform::Transport t{};
        // The callbacks capture nothing and reach this Fake only through the context pointer,
        // which the platform passes back to them as self.
        t.pump = [](void* self) { ++static_cast<Fake*>(self)->pumps; };
        t.next_delivery = [](void* self) { return static_cast<Fake*>(self)->next; };
        // The registered transport keeps this pointer, so the Fake must outlive it; each test's
        // Fake stays on the stack until TearDown's transports_reset drops the registration.
        t.context = this;
        return t;
    }
    // Gives no next_delivery, only a block that records the requested milliseconds and then really
    // sleeps sleep_real_ms, so a test can compare the virtual clock's advance with real time
    // spent.
    platform::Transport real()
    {
        platform::Transport t{};
        t.pump = [](void* self) { ++static_cast<Fake*>(self)->pumps; };
        t.block = [](void* self, uint32_t ms) {
            Fake* f = static_cast<Fake*>(self);
            ++f->blocks;
            f->block_ms = ms;
            std::this_thread::sleep_for(std::chrono::milliseconds(f->sleep_real_ms));
        };
        t.context = this;
        return t;
    }
};

// Resets the transport table before and after each test, so no registration outlives the
// stack-allocated Fake it points to, and installs a fresh VirtualClock for each test.
struct TrafficWaitTest : ::testing::Test {
    platform::VirtualClock* clock = nullptr;
    void SetUp() override
    {
        platform::transports_reset();
        auto c = std::make_unique<platform::VirtualClock>(platform::virtual_clock_start());
        // Keep a raw pointer before the unique_ptr moves into set_clock; the tests read the clock
        // through it until TearDown installs nullptr.
        clock = c.get();
        platform::set_clock(std::move(c));
    }
    void TearDown() override
    {
        platform::transports_reset();
        platform::set_clock(nullptr);
    }
};

TEST_F(TrafficWaitTest, TheVirtualClockJumpsToTheNextDeliveryOrTheLimit)
{
    Fake f;
    ASSERT_GE(platform::register_transport(f.in_memory()), 0);
    // Each row gives the next delivery relative to now, the caller's limit, and the expected
    // advance, which is the smaller of the two: a delivery 250 ms away under a 100 ms limit
    // advances 100.
    const struct {
        uint64_t next_after; // from now; NO_DELIVERY: none
        uint32_t longest;
        uint64_t advanced;
    } cases[] = {
        {platform::NO_DELIVERY, 10000, 10000},
        {250, 10000, 250},
        {250, 100, 100},
        {0, 500, 1}, // already due: the least step, so a polling loop ends
    };
    for (const auto& c : cases) {
        const uint64_t now = clock->milliseconds();
        // NO_DELIVERY stays as it is; any other offset is turned into an absolute virtual time.
        f.next = c.next_after == platform::NO_DELIVERY ? c.next_after : now + c.next_after;
        const int pumps = f.pumps;
        platform::wait_for_traffic(c.longest);
        EXPECT_EQ(clock->milliseconds() - now, c.advanced) << c.longest;
        // Every wait, however far it moves the clock, pumps the transport at least once.
        EXPECT_GT(f.pumps, pumps);
    }
    // A delivery in the past counts as due.
    f.next = 0;
    const uint64_t now = clock->milliseconds();
    platform::wait_for_traffic(50);
    EXPECT_EQ(clock->milliseconds() - now, 1u);
    // No time at all: only a pump.
    platform::wait_for_traffic(0);
    EXPECT_EQ(clock->milliseconds() - now, 1u);
}

TEST_F(TrafficWaitTest, TheEarliestOfSeveralTransportsCounts)
{
    Fake a, b;
    platform::register_transport(a.in_memory());
    platform::register_transport(b.in_memory());
    a.next = clock->milliseconds() + 900;
    b.next = clock->milliseconds() + 300;
    platform::wait_for_traffic(5000);
    // The earlier delivery, 300 ms away, wins over 900; comparing with 300 assumes the fixture's
    // clock starts at 0 ms.
    EXPECT_EQ(clock->milliseconds(), 300u);
}

TEST_F(TrafficWaitTest, ARealTransportMovesTheVirtualClockByTheRealTime)
{
    Fake f;
    f.sleep_real_ms = 30;
    platform::register_transport(f.real());
    platform::wait_for_traffic(10000);
    EXPECT_EQ(f.blocks, 1);
    // With a limit far above one slice, the block is asked for exactly one slice, and the clock
    // moves by at least the 30 ms really slept.
    EXPECT_EQ(f.block_ms, platform::TRAFFIC_WAIT_SLICE_MS);
    EXPECT_GE(clock->milliseconds(), 30u);
    EXPECT_LT(clock->milliseconds(), 10000u);
    // Never past the caller's limit, however long the block took.
    const uint64_t now = clock->milliseconds();
    platform::wait_for_traffic(5);
    EXPECT_EQ(clock->milliseconds() - now, 5u);
    // The 5 ms limit is both what block receives and the exact advance, though the block still
    // sleeps 30 real ms.
    EXPECT_EQ(f.block_ms, 5u);
}

TEST_F(TrafficWaitTest, PumpsRunWithEveryClockReadUntilUnregistered)
{
    Fake f;
    const int handle = platform::register_transport(f.in_memory());
    clock->hundredths();
    clock->milliseconds();
    EXPECT_EQ(f.pumps, 2);
    platform::unregister_transport(handle);
    clock->hundredths();
    EXPECT_EQ(f.pumps, 2);
}

TEST_F(TrafficWaitTest, APumpInsideAPumpDoesNothing)
{
    // Static because the pump lambda must not capture; reset at the start since statics keep their
    // values across repeated runs.
    static int depth = 0;
    static int most = 0;
    depth = most = 0;
    platform::Transport t{};
    t.pump = [](void*) {
        ++depth;
        most = std::max(most, depth);
        platform::pump(); // a transport that reads the clock
        --depth;
    };
    platform::register_transport(t);
    platform::pump();
    // The nested pump returned without calling this transport again, so the depth never passed 1.
    EXPECT_EQ(most, 1);
}

TEST_F(TrafficWaitTest, TheTableRefusesATransportPastItsEnd)
{
    Fake f;
    int handles = 0;
    // Registers until refused; the cap of 100 stops the loop if the table never refuses, and the
    // checks require a capacity between 1 and 99.
    while (platform::register_transport(f.in_memory()) >= 0 && handles < 100)
        ++handles;
    EXPECT_GT(handles, 0);
    EXPECT_LT(handles, 100);
}

// Runs without the fixture, so it resets the transports and installs and removes the real clock
// itself; with nothing registered the wait should end after about one slice, and the 5 s bound
// leaves room for a slow machine.
TEST(TrafficWaitRealClock, ARealClockSleepsOneSliceAtMost)
{
    platform::transports_reset();
    platform::set_clock(platform::make_real_clock());
    const auto began = std::chrono::steady_clock::now();
    platform::wait_for_traffic(60000);
    const auto took = std::chrono::steady_clock::now() - began;
    // Returns after about one slice, never the caller's whole limit.
    EXPECT_LT(took, std::chrono::seconds(5));
    platform::set_clock(nullptr);
}

} // namespace
