/*
 * Tests the job lists that handymen share. A list lives in raw bytes: a little-endian count, then
 * fixed entries holding a thing, a priority, the reserving handyman and a reserved_until tick.
 * job_list views those bytes as a JobList. update_job_list adds a thing or raises its priority,
 * and remove_job fills the gap with the last entry. take_job picks by priority, then nearness,
 * then the later entry, and reserves it for JOB_RESERVATION_TICKS; release_jobs_of_handyman frees
 * reservations but keeps the entries. Most tests use a zeroed local buffer, and the last checks
 * the same layout inside a Rodadezi record.
 */
#include "game/world/jobs.h"

#include <gtest/gtest.h>

#include <cstring>

#include "game/core/rodadezi.h"
#include "tests/world/world_fixture.h"

namespace {

struct JobsTest : WorldTest {
    // Zeroed bytes read as an empty list. Every call in these tests works on this buffer, not on a
    // record.
    uint8_t bytes[sizeof(JobList)] = {};
    JobList& list() { return job_list(bytes); }

    static uint16_t handyman(int column, int row, int owner = 0)
    {
        const uint16_t h = put_thing(THING_STAFF, column, row);
        thing_record(h)->owner = static_cast<uint8_t>(owner);
        return h;
    }
    static uint16_t machine(int column, int row, int room = 0)
    {
        const uint16_t m = put_thing(THING_OBJECT, column, row);
        thing_record(m)->object.room = static_cast<uint16_t>(room);
        return m;
    }
    // The list's things in entry order.
    std::vector<int> things()
    {
        std::vector<int> out;
        for (int i = 0; i < job_count(list()); ++i)
            out.push_back(val(list().entries[i].thing));
        return out;
    }
};

TEST_F(JobsTest, UpdateAppendsANewThingAndRaisesButNeverLowersAListedOne)
{
    EXPECT_EQ(update_job_list(bytes, 7, 3), 1);
    EXPECT_EQ(update_job_list(bytes, 9, 1), 1);
    EXPECT_EQ(things(), (std::vector<int>{7, 9}));
    // A new entry starts neither reserved nor held by a handyman.
    EXPECT_EQ(val(list().entries[0].reserved_until), 0u);
    EXPECT_EQ(val(list().entries[0].handyman), 0);

    EXPECT_EQ(update_job_list(bytes, 7, 1), 1); // lower: unchanged, still 1
    EXPECT_EQ(list().entries[0].priority, 3);
    EXPECT_EQ(update_job_list(bytes, 7, 10), 1);
    EXPECT_EQ(list().entries[0].priority, 10);
    EXPECT_EQ(job_count(list()), 2);
}

TEST_F(JobsTest, AFullListRefusesANewThingAndAHigherPriorityForAListedOne)
{
    for (int i = 0; i < JOB_ENTRIES; ++i)
        ASSERT_EQ(update_job_list(bytes, static_cast<uint16_t>(100 + i), 1), 1);
    uint8_t before[sizeof bytes];
    std::memcpy(before, bytes, sizeof bytes);
    // With the list full, a new thing and a raise for thing 100 both return 0, and a byte
    // comparison shows nothing was touched.
    EXPECT_EQ(update_job_list(bytes, 500, 4), 0);
    EXPECT_EQ(update_job_list(bytes, 100, 4), 0);
    EXPECT_EQ(std::memcmp(before, bytes, sizeof bytes), 0);
}

TEST_F(JobsTest, ADamagedCountReadsAsAFullList)
{
    // A count beyond range is read as JOB_ENTRIES, so the list counts as full and refuses
    // additions.
    list().count = 900;
    EXPECT_EQ(job_count(list()), JOB_ENTRIES);
    EXPECT_EQ(update_job_list(bytes, 5, 1), 0);
}

TEST_F(JobsTest, RemovingMovesTheLastEntryIntoTheGap)
{
    struct Case {
        int removed;
        std::vector<int> left;
    };
    const Case cases[] = {
        {2, {1, 4, 3}}, // from the middle: the last takes its place
        {4, {1, 2, 3}}, // the last: only the count drops
        {1, {4, 2, 3}},
    };
    for (const Case& c : cases) {
        list() = JobList{};
        for (int thing : {1, 2, 3, 4})
            update_job_list(bytes, static_cast<uint16_t>(thing), thing);
        EXPECT_EQ(remove_job(bytes, static_cast<uint16_t>(c.removed)), 1) << c.removed;
        EXPECT_EQ(things(), c.left) << c.removed;
        // The moved entry keeps its priority.
        for (int i = 0; i < job_count(list()); ++i)
            EXPECT_EQ(list().entries[i].priority, val(list().entries[i].thing));
    }
    // A thing not in the list gives 0.
    EXPECT_EQ(remove_job(bytes, 77), 0);
}

TEST_F(JobsTest, TheHighestPriorityWinsThenTheNearestThenTheLaterEntry)
{
    const uint16_t h = handyman(10, 10);
    const uint16_t far_high = machine(30, 30);
    const uint16_t near_low = machine(11, 10);
    ASSERT_EQ(update_job_list(bytes, far_high, 50), 1);
    ASSERT_EQ(update_job_list(bytes, near_low, 20), 1);
    // Priority 50 beats 20 even though that machine is much farther away.
    EXPECT_EQ(take_job(bytes, h, 0, 0), far_high);

    // Equal priorities: the nearer; at equal distance the later entry.
    list() = JobList{};
    const uint16_t a = machine(13, 10); // 3 east
    const uint16_t b = machine(10, 12); // 2 south
    const uint16_t c = machine(8, 10);  // 2 west
    for (uint16_t m : {a, b, c})
        update_job_list(bytes, m, 5);
    const uint16_t second = handyman(10, 10);
    // a lies 3 away while b and c lie 2 away. b and c tie, and c wins as the later entry. Entry 2
    // then records the handyman and a reservation up to tick + JOB_RESERVATION_TICKS.
    EXPECT_EQ(take_job(bytes, second, 0, 0), c);
    EXPECT_EQ(val(list().entries[2].handyman), second);
    EXPECT_EQ(val(list().entries[2].reserved_until), game_clock().tick + JOB_RESERVATION_TICKS);
}

TEST_F(JobsTest, AHeldJobIsFreeToOthersOnceItsReservationHasRunOut)
{
    const uint16_t first = handyman(5, 5);
    const uint16_t other = handyman(6, 5);
    const uint16_t m = machine(7, 5);
    update_job_list(bytes, m, 40);
    game_clock().tick = 1000;
    ASSERT_EQ(take_job(bytes, first, 0, 0), m);
    EXPECT_EQ(find_job_of_handyman(bytes, first), m);

    // Held while its reservation lies above the tick.
    game_clock().tick = 1000 + JOB_RESERVATION_TICKS - 1;
    // One tick before the reservation runs out the entry is still held, so another handyman gets
    // 0.
    EXPECT_EQ(take_job(bytes, other, 0, 0), 0);
    EXPECT_EQ(take_job(bytes, first, 0, 0), m); // the holder itself takes it again, for longer
    const uint32_t until = game_clock().tick + JOB_RESERVATION_TICKS;
    game_clock().tick = until - 1;
    EXPECT_EQ(take_job(bytes, other, 0, 0), 0);
    game_clock().tick = until;
    // At the reservation's own tick it has run out: the other handyman takes it, and the first one
    // loses it.
    EXPECT_EQ(take_job(bytes, other, 0, 0), m);
    EXPECT_EQ(find_job_of_handyman(bytes, other), m);
    EXPECT_EQ(find_job_of_handyman(bytes, first), 0);
}

TEST_F(JobsTest, TakingPassesOverLowPrioritiesOtherRoomsAndRoomsClosedToWork)
{
    const uint16_t h = handyman(20, 20);
    make_room(1, 10, 0, 10, 10, 4, 4);
    make_room(2, 10, 0, 30, 30, 4, 4, ROOM_FURNISHING);
    make_room(3, 10, 0, 40, 40, 4, 4).awaiting_clear = 1;
    const uint16_t low = machine(11, 11, 1);
    const uint16_t furnishing = machine(31, 31, 2);
    const uint16_t clearing = machine(41, 41, 3);
    update_job_list(bytes, low, 10);
    update_job_list(bytes, furnishing, 90);
    update_job_list(bytes, clearing, 90);

    // With 11 as the last argument, the priority-10 job falls below the bar. The other two jobs
    // sit in a furnishing room and in a room awaiting clear, so nothing is taken.
    EXPECT_EQ(take_job(bytes, h, 0, 11), 0);
    // With 2 as the third argument nothing is taken either; with 1, the job in room 1 is taken and
    // held by h.
    EXPECT_EQ(take_job(bytes, h, 2, 0), 0);
    EXPECT_EQ(take_job(bytes, h, 1, 0), low);
    EXPECT_EQ(find_job_of_handyman(bytes, h), low);
}

TEST_F(JobsTest, ReleasingKeepsTheEntriesButFreesThem)
{
    const uint16_t h = handyman(5, 5);
    const uint16_t m1 = machine(6, 5), m2 = machine(7, 5);
    update_job_list(bytes, m1, 3);
    update_job_list(bytes, m2, 3);
    ASSERT_NE(take_job(bytes, h, 0, 0), 0);
    ASSERT_NE(take_job(bytes, h, 0, 0), 0);
    release_jobs_of_handyman(bytes, h);
    // Both entries stay listed, but each has no handyman and a reserved_until of 0.
    EXPECT_EQ(job_count(list()), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(val(list().entries[i].handyman), 0);
        EXPECT_EQ(val(list().entries[i].reserved_until), 0u);
    }
    EXPECT_EQ(find_job_of_handyman(bytes, h), 0);
}

TEST_F(JobsTest, HighestPriorityIs255ForAnEmptyList)
{
    // An empty list reports PRIORITY_URGENT, 255 by the test's name. A single job at priority 0
    // brings the answer down to 0.
    EXPECT_EQ(highest_job_priority(bytes), PRIORITY_URGENT);
    update_job_list(bytes, 3, 0);
    EXPECT_EQ(highest_job_priority(bytes), 0);
    update_job_list(bytes, 4, 60);
    update_job_list(bytes, 5, 7);
    EXPECT_EQ(highest_job_priority(bytes), 60);
}

TEST_F(JobsTest, TheHospitalListsAreTheRecordsBytes)
{
    // Record 1's repair_jobs bytes follow the same layout as the local buffer.
    Rodadezi* h = rodadezi_record(1);
    ASSERT_NE(h, nullptr);
    update_job_list(h->repair_jobs, 12, 255);
    EXPECT_EQ(h->repair_jobs[0], 1);     // count, little-endian
    EXPECT_EQ(h->repair_jobs[2], 12);    // the first entry's thing
    EXPECT_EQ(h->repair_jobs[2 + 8], 255); // its priority
}

} // namespace
