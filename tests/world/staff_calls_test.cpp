/*
 * Tests the staff-call table and the treatable-disease bookkeeping against a fixture world.
 * StaffCallsTest builds rooms with doors and staff things directly in the world records. It then
 * checks how post_staff_call fills the fixed table of STAFF_CALLS records and how
 * take_nearest_staff_call reserves a call for its taker by clock tick. It also checks how
 * arriving, removing a room and clearing release calls. TreatableTest cuts the level expertise
 * table down to a few rows and drives row_treatable through add_room, hire and fire. The last test
 * checks the scoring find_treatment_room uses to pick a patient's room.
 */
#include "game/world/staff_calls.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "game/core/rodadezi.h"
#include "game/sim/level_tables.h"
#include "game/world/simulation_hooks.h"
#include "game/world/treatable_diseases.h"
#include "tests/world/world_fixture.h"

namespace {

constexpr int KIND_GP = 7;
constexpr int KIND_THEATRE = 12;

struct StaffCallsTest : WorldTest {
    // Sets owner and qualifications straight in the record and counts nothing, so the player's
    // staff counts only change where a test calls count_staff_kinds itself, as hire does.
    static uint16_t staff(int column, int row, uint16_t qualifications, int owner = 0)
    {
        const uint16_t s = put_thing(THING_STAFF, column, row);
        Thing* t = thing_record(s);
        t->owner = static_cast<uint8_t>(owner);
        t->staff.qualifications = qualifications;
        return s;
    }
    // Puts the staff member on the room's occupant list.
    static void occupy(uint16_t room, uint16_t s)
    {
        Room& r = *room_record(room);
        // The new occupant takes the old head as its next before first_occupant is overwritten; in
        // the other order the rest of the list would be lost.
        thing_record(s)->next_in_room = r.first_occupant;
        thing_record(s)->room = room;
        r.first_occupant = s;
    }
    // Both doors sit in column x, one on the row just below the 4x4 room and one on its bottom
    // row: x 10, y 10 gives (10, 14) and (10, 13).
    static Room& room_with_door(int index, int kind, int owner, int x, int y)
    {
        Room& r = make_room(index, kind, owner, x, y, 4, 4);
        r.door_cell = static_cast<uint16_t>(cell_index(x, y + 4));
        r.door_cell_2 = static_cast<uint16_t>(cell_index(x, y + 3));
        return r;
    }
    // A record with staff_mask zero is free. Masks come back in table order, so callers sort
    // before comparing.
    static std::vector<int> masks_of_room(int room)
    {
        std::vector<int> out;
        for (int i = 0; i < STAFF_CALLS; ++i)
            if (staff_call(i)->staff_mask != 0 && staff_call(i)->room == room)
                out.push_back(val(staff_call(i)->staff_mask));
        return out;
    }
    static int used_calls()
    {
        int n = 0;
        for (int i = 0; i < STAFF_CALLS; ++i)
            n += val(staff_call(i)->staff_mask) != 0;
        return n;
    }
};

// Each set bit gets its own record holding just that bit, and a return of 1 means the post
// succeeded.
TEST_F(StaffCallsTest, AMaskOfThreeBitsPostsOneCallPerBit)
{
    room_with_door(1, KIND_GP, 0, 10, 10);
    EXPECT_EQ(post_staff_call(QUALIFIED_NURSE | QUALIFIED_DOCTOR | QUALIFIED_SURGEON, 1, 1, 1, 0), 1);
    std::vector<int> masks = masks_of_room(1);
    std::sort(masks.begin(), masks.end());
    EXPECT_EQ(masks, (std::vector<int>{QUALIFIED_NURSE, QUALIFIED_DOCTOR, QUALIFIED_SURGEON}));
    // The last free record is taken first.
    EXPECT_NE(val(staff_call(STAFF_CALLS - 1)->staff_mask), 0);
    EXPECT_EQ(val(staff_call(0)->staff_mask), 0);
    for (int i = 0; i < STAFF_CALLS; ++i)
        if (staff_call(i)->staff_mask) {
            EXPECT_EQ(staff_call(i)->player, 0);
            EXPECT_EQ(val(staff_call(i)->reserved_until), 0u);
            EXPECT_EQ(val(staff_call(i)->assigned), 0);
        }
}

// The third argument of post_staff_call decides whether doctors already in the room count. Calls
// already posted for the room always count. Case {1, 1, 0, 2, 1}: one present doctor counted
// against two needed leaves one call to post.
TEST_F(StaffCallsTest, StaffPresentOrAlreadyCalledCountTowardsTheNeed)
{
    struct Case {
        int present;     // doctors in the room
        int count_present;
        int already;     // calls already posted
        int needed;
        int new_calls;
    };
    const Case cases[] = {
        {1, 1, 0, 1, 0}, // one present and one needed: nothing posted
        {1, 0, 0, 1, 1}, // present staff not counted
        {0, 1, 1, 1, 0}, // one already called
        {0, 1, 0, 1, 1},
        {2, 1, 0, 2, 0},
        {1, 1, 0, 2, 1},
    };
    for (const Case& c : cases) {
        // Rebuilding the fixture keeps one case's calls and staff from leaking into the next.
        TearDown(); // a fresh world for each case
        SetUp();
        room_with_door(1, KIND_GP, 0, 10, 10);
        for (int i = 0; i < c.present; ++i)
            occupy(1, staff(11 + i, 11, QUALIFIED_DOCTOR));
        for (int i = 0; i < c.already; ++i)
            post_staff_call(QUALIFIED_DOCTOR, 1, 0, 1, 0);
        const int before = used_calls();
        EXPECT_EQ(post_staff_call(QUALIFIED_DOCTOR, 1, c.count_present, c.needed, 0), 1);
        EXPECT_EQ(used_calls() - before, c.new_calls)
            << c.present << " present, " << c.already << " called, " << c.needed << " needed";
    }
}

TEST_F(StaffCallsTest, AReceptionRoomCallsNobody)
{
    room_with_door(1, ROOM_RECEPTION, 0, 10, 10);
    // The reception posts nothing yet still reports success.
    EXPECT_EQ(post_staff_call(QUALIFIED_RECEPTIONIST, 1, 0, 1, 0), 1);
    EXPECT_EQ(used_calls(), 0);
}

TEST_F(StaffCallsTest, WithEveryPagerInUseTheRoomGetsNoAnswer)
{
    room_with_door(1, KIND_GP, 0, 10, 10);
    room_with_door(2, KIND_GP, 0, 20, 10);
    // Asking for i + 1 nurses with i already called adds one record per post, so the loop fills
    // the table exactly.
    for (int i = 0; i < STAFF_CALLS; ++i)
        ASSERT_EQ(post_staff_call(QUALIFIED_NURSE, 1, 0, i + 1, 0), 1);
    ASSERT_EQ(used_calls(), STAFF_CALLS);
    EXPECT_EQ(post_staff_call(QUALIFIED_DOCTOR, 2, 0, 1, 0), 0);
    EXPECT_TRUE(masks_of_room(2).empty());
}

// first stands 2 cells from room 1's door and rival 1 cell from it. rival is turned to room 2
// because first holds room 1's call. near_second, 2 cells from room 2's door, finds both calls
// held. The hold still stands at tick 3100, that is start plus 3000. At 3101 and after rival's
// release, room 2's call goes to near_second.
TEST_F(StaffCallsTest, TheNearestCallIsReservedForItsTakerFor3000Ticks)
{
    room_with_door(1, KIND_GP, 0, 10, 10);  // door at (10, 14)
    room_with_door(2, KIND_GP, 0, 40, 10);  // door at (40, 14)
    post_staff_call(QUALIFIED_DOCTOR, 1, 0, 1, 0);
    post_staff_call(QUALIFIED_DOCTOR, 2, 0, 1, 0);
    const uint16_t near_second = staff(38, 14, QUALIFIED_DOCTOR);
    const uint16_t first = staff(12, 14, QUALIFIED_DOCTOR);
    const uint16_t nurse = staff(10, 15, QUALIFIED_NURSE);
    const uint16_t rival = staff(11, 14, QUALIFIED_DOCTOR);
    // Reservations run from this tick.
    game_clock().tick = 100;

    // The nurse gets nothing because both calls ask only for doctors.
    EXPECT_EQ(take_nearest_staff_call(nurse), 0);
    EXPECT_EQ(take_nearest_staff_call(first), 1);
    EXPECT_EQ(take_nearest_staff_call(rival), 2); // room 1's is held
    EXPECT_EQ(take_nearest_staff_call(near_second), 0);
    EXPECT_EQ(take_nearest_staff_call(first), 1); // its own call

    game_clock().tick = 100 + 3000;
    EXPECT_EQ(take_nearest_staff_call(near_second), 0); // both held up to then
    game_clock().tick = 100 + 3001;
    release_staff_calls_of(rival);
    EXPECT_EQ(take_nearest_staff_call(near_second), 2);
}

TEST_F(StaffCallsTest, ACallOfAGoneRoomIsDroppedByTheNextTaker)
{
    room_with_door(1, KIND_GP, 0, 10, 10);
    post_staff_call(QUALIFIED_DOCTOR | QUALIFIED_NURSE, 1, 0, 1, 0);
    *room_record(1) = Room{};
    EXPECT_EQ(take_nearest_staff_call(staff(5, 5, QUALIFIED_DOCTOR)), 0);
    EXPECT_EQ(used_calls(), 0);
}

TEST_F(StaffCallsTest, ArrivingAnswersItsOwnCallFirst)
{
    room_with_door(1, KIND_GP, 0, 10, 10);
    // Asking for 3 doctors with nobody counted leaves only 2 records.
    post_staff_call(QUALIFIED_DOCTOR, 1, 0, 3, 0); // the pager just posted counts towards the rest
    ASSERT_EQ(used_calls(), 2);
    const uint16_t a = staff(12, 14, QUALIFIED_DOCTOR);
    const uint16_t b = staff(13, 14, QUALIFIED_DOCTOR);
    game_clock().tick = 10;
    ASSERT_EQ(take_nearest_staff_call(a), 1);
    ASSERT_EQ(take_nearest_staff_call(b), 1);
    int b_call = -1;
    for (int i = 0; i < STAFF_CALLS; ++i)
        if (staff_call(i)->assigned == b)
            b_call = i;
    ASSERT_GE(b_call, 0);
    // Putting b in the room marks it as arrived. find_staff_call_for then frees b's own call and
    // leaves a's.
    thing_record(b)->room = 1;
    find_staff_call_for(b);
    EXPECT_EQ(val(staff_call(b_call)->staff_mask), 0);
    EXPECT_EQ(used_calls(), 1);

    // Clearing the room's calls also zeroes every assignment.
    clear_room_staff_calls(1);
    for (int i = 0; i < STAFF_CALLS; ++i)
        EXPECT_EQ(val(staff_call(i)->assigned), 0);
}

// The doctor is counted twice and the surgeon once, and the two list entries read 2 and 1. The
// second uncount of the surgeon stops at zero, and player 1's entries stay untouched.
TEST_F(StaffCallsTest, StaffCountsNeverFallBelowZero)
{
    count_staff_kinds(QUALIFIED_DOCTOR | QUALIFIED_SURGEON, 2);
    count_staff_kinds(QUALIFIED_DOCTOR, 2);
    EXPECT_EQ(list_head(2, LIST_STAFF_COUNT + 4), 2);
    EXPECT_EQ(list_head(2, LIST_STAFF_COUNT + 5), 1);
    uncount_staff_kinds(QUALIFIED_SURGEON, 2);
    uncount_staff_kinds(QUALIFIED_SURGEON, 2);
    EXPECT_EQ(list_head(2, LIST_STAFF_COUNT + 5), 0);
    EXPECT_EQ(list_head(1, LIST_STAFF_COUNT + 4), 0);
}

// The head moves from 3 to 5, then from 5 back round to 3, skipping room 4 of player 0. Once room
// 3 is cleared, no other room of the kind is left for player 1 and the head becomes 0.
TEST_F(StaffCallsTest, TheFirstRoomOfAKindPassesToTheNextOne)
{
    make_room(3, KIND_GP, 1, 10, 10, 3, 3);
    make_room(5, KIND_GP, 1, 20, 10, 3, 3);
    make_room(4, KIND_GP, 0, 30, 10, 3, 3);
    set_list_head(1, LIST_FIRST_ROOM + KIND_GP, 3);
    update_first_room_of_kind(3);
    EXPECT_EQ(list_head(1, LIST_FIRST_ROOM + KIND_GP), 5);
    update_first_room_of_kind(5);
    EXPECT_EQ(list_head(1, LIST_FIRST_ROOM + KIND_GP), 3);
    *room_record(3) = Room{};
    update_first_room_of_kind(5);
    EXPECT_EQ(list_head(1, LIST_FIRST_ROOM + KIND_GP), 0);
}

struct TreatableTest : StaffCallsTest {
    // Only these rows are done anywhere. Row 10: the GP's office with a
    // doctor; row 11 also a surgeon; row 12 waits for the ward's row; row 13
    // needs no staff.
    void SetUp() override
    {
        StaffCallsTest::SetUp();
        ExpertiseRow* rows = level_tables().expertise;
        // Every row is cleared first, so only the rows set below and the ward's row have room
        // kinds.
        for (int row = 0; row < EXPERTISE_ROWS; ++row)
            rows[row] = ExpertiseRow{};
        rows[10].room_kind = KIND_GP;
        rows[10].staff_mask = QUALIFIED_DOCTOR;
        rows[11].room_kind = KIND_THEATRE;
        rows[11].staff_mask = QUALIFIED_DOCTOR | QUALIFIED_SURGEON;
        rows[12].room_kind = KIND_GP;
        rows[12].staff_mask = QUALIFIED_DOCTOR;
        rows[12].flags = EXPERTISE_WARD_FIRST;
        rows[13].room_kind = KIND_GP;
        // Kind 20 is the ward that RowsWaitingForTheWardFollowIt later builds with add_room(2,
        // 20).
        rows[EXPERTISE_WARD].room_kind = 20;
        rows[EXPERTISE_WARD].staff_mask = QUALIFIED_NURSE;
    }
    static void add_room(int index, int kind)
    {
        // Rooms at 10 * index columns apart don't overlap. The list head is set only for the first
        // room of a kind.
        make_room(index, kind, 0, 10 * index, 10, 3, 3);
        if (!list_head(0, LIST_FIRST_ROOM + kind))
            set_list_head(0, LIST_FIRST_ROOM + kind, static_cast<uint16_t>(index));
        note_diseases_for_room(static_cast<uint16_t>(index));
    }
    static uint16_t hire(uint16_t qualifications)
    {
        const uint16_t s = staff(5, 5, qualifications);
        // The kind counts and the surgeon tally change before update_treatable_diseases, so the
        // update sees the new staff member.
        count_staff_kinds(qualifications, 0);
        if (qualifications & QUALIFIED_SURGEON)
            ++rodadezi_record(0)->surgeons;
        update_treatable_diseases(s);
        return s;
    }
    static void fire(uint16_t s)
    {
        // The surgeon tally drops before note_diseases_for_staff works out the rows again.
        if (thing_record(s)->staff.qualifications & QUALIFIED_SURGEON)
            --rodadezi_record(0)->surgeons;
        note_diseases_for_staff(s);
    }
};

TEST_F(TreatableTest, ARoomAndItsStaffMakeARowTreatable)
{
    add_room(1, KIND_GP);
    EXPECT_FALSE(row_treatable(10, 0));
    EXPECT_TRUE(row_treatable(13, 0)); // needs no staff
    const uint16_t doctor = hire(QUALIFIED_DOCTOR);
    EXPECT_TRUE(row_treatable(10, 0));
    EXPECT_FALSE(row_treatable(12, 0)); // the ward comes first
    // Treatability is kept per player: player 1 has nothing.
    EXPECT_FALSE(row_treatable(10, 1));
    fire(doctor);
    EXPECT_FALSE(row_treatable(10, 0));
}

TEST_F(TreatableTest, SurgeryNeedsTwoSurgeons)
{
    add_room(1, KIND_THEATRE);
    hire(QUALIFIED_DOCTOR | QUALIFIED_SURGEON);
    // A single surgeon is not enough for row 11.
    EXPECT_FALSE(row_treatable(11, 0));
    const uint16_t second = hire(QUALIFIED_DOCTOR | QUALIFIED_SURGEON);
    EXPECT_TRUE(row_treatable(11, 0));
    fire(second); // one surgeon left
    EXPECT_FALSE(row_treatable(11, 0));
}

TEST_F(TreatableTest, RowsWaitingForTheWardFollowIt)
{
    add_room(1, KIND_GP);
    hire(QUALIFIED_DOCTOR);
    const uint16_t nurse = hire(QUALIFIED_NURSE);
    EXPECT_FALSE(row_treatable(12, 0));
    add_room(2, 20); // the ward
    EXPECT_TRUE(row_treatable(EXPERTISE_WARD, 0));
    EXPECT_TRUE(row_treatable(12, 0));
    fire(nurse);
    EXPECT_FALSE(row_treatable(EXPERTISE_WARD, 0));
    EXPECT_FALSE(row_treatable(12, 0));
    EXPECT_TRUE(row_treatable(10, 0));
}

TEST_F(TreatableTest, RemovingTheLastRoomOfAKindClearsItsRows)
{
    add_room(1, KIND_GP);
    add_room(2, KIND_GP);
    hire(QUALIFIED_DOCTOR);
    ASSERT_TRUE(row_treatable(10, 0));
    // Room 1's record is still there when it is forgotten, and room 2 keeps row 10 treatable.
    forget_diseases_for_room(1); // room 2 is left
    EXPECT_TRUE(row_treatable(10, 0));
    *room_record(1) = Room{};
    forget_diseases_for_room(2);
    EXPECT_FALSE(row_treatable(10, 0));
    // With no room of the kind left, even the row needing no staff is cleared.
    EXPECT_FALSE(row_treatable(13, 0));
}

TEST_F(TreatableTest, ThePatientsRoomIsChosenByQueueDistanceAndStaff)
{
    GlobalValues& g = level_tables().gbv;
    g.QPoints = 10;
    g.DistPoints = 1;
    g.NoStaffPoints = 50;
    const uint16_t p = put_thing(THING_PATIENT, 10, 20);
    Room& near = room_with_door(1, KIND_GP, 0, 8, 18);  // door (8, 22): 4 away
    Room& far = room_with_door(2, KIND_GP, 0, 30, 16);  // door (30, 20): 20 away
    near.queue_limit = far.queue_limit = 5;
    near.queue_length = 3;
    set_list_head(0, LIST_FIRST_ROOM + KIND_GP, 1);
    // No room is picked while the player's disease row is untreatable.
    EXPECT_EQ(find_treatment_room(10, p), 0); // not treatable yet
    rodadezi_record(0)->diseases[10].treatable = 1;

    // 3 x 10 + 4 + 50 against 0 + 20 + 50.
    EXPECT_EQ(find_treatment_room(10, p), 2);
    // Room 1 now scores 3 x 10 + 4 = 34 against 70.
    occupy(1, staff(9, 19, QUALIFIED_DOCTOR)); // staff take 50 off
    EXPECT_EQ(find_treatment_room(10, p), 1);
    // A full queue is not scored, those on their way counted.
    near.queue_incoming = 2;
    // Three queued plus two incoming reach the limit of 5.
    EXPECT_EQ(find_treatment_room(10, p), 2);
    // Without a room that has space: the last of the kind with a door.
    far.queue_length = 5;
    EXPECT_EQ(find_treatment_room(10, p), 2);
    far.door_cell = 0;
    // Without a door, room 2 no longer qualifies as the fallback, and room 1 does.
    EXPECT_EQ(find_treatment_room(10, p), 1);
    // Another player's rooms are not the patient's.
    thing_record(p)->owner = 1;
    // Player 1 has no rooms of the kind, so none is found.
    EXPECT_EQ(find_treatment_room(10, p), 0);
}

} // namespace
