/*
 * Checks the room queues. Each room record holds a head, a length, a limit and an incoming count
 * of people sent there but not yet queued. Each patient holds queue_prev, queue_next and
 * queue_room, which form a doubly linked list through the thing table with 0 as the end marker.
 * SetUp builds a KIND_GP room 1 with its door at (11, 14) and a queue limit of 6, plus a reception
 * room 2 whose incoming count is never raised. The cases join, leave, reorder, dismiss and send
 * people, checking both link directions through queue(), and also cover the limit range, the free
 * places per disease and the highlight state.
 */
#include "game/world/queues.h"

#include <gtest/gtest.h>

#include <vector>

#include "game/sim/level_tables.h"
#include "game/world/status_icons.h"
#include "game/world/treatable_diseases.h"
#include "game/world/walk_states.h"
#include "tests/world/world_fixture.h"

namespace {

// Room kind for rooms 1 and 3, also set as disease 10's room kind in the free-places case.
constexpr int KIND_GP = 7;

struct QueuesTest : WorldTest {
    void SetUp() override
    {
        WorldTest::SetUp();
        Room& r = make_room(1, KIND_GP, 0, 10, 10, 4, 4);
        // A person sent to room 1 walks to this door cell, which becomes the destination (11, 14).
        r.door_cell = static_cast<uint16_t>(cell_index(11, 14));
        r.queue_limit = 6;
        make_room(2, ROOM_RECEPTION, 0, 30, 10, 4, 4).door_cell = static_cast<uint16_t>(cell_index(31, 14));
    }
    // The default cell (20, 20) lies outside every room built here.
    static uint16_t patient(int column = 20, int row = 20)
    {
        const uint16_t p = put_thing(THING_PATIENT, column, row);
        thing_record(p)->speed = 32;
        thing_record(p)->patient.health = 1000;
        return p;
    }
    // The queue in order from the head, checking the back links on the way.
    static std::vector<int> queue(uint16_t room)
    {
        std::vector<int> out;
        int prev = 0;
        // Follows queue_next from the head, stopping at 0 or after 50 entries so that a cycle
        // cannot loop forever.
        for (int index = room_record(room)->queue_head; index != 0 && out.size() < 50;) {
            const Thing& t = *thing_record(index);
            // Each entry's queue_prev must be the previous index (0 for the head) and its
            // queue_room must be this room, so a broken back link fails here.
            EXPECT_EQ(val(t.patient.queue_prev), prev) << index;
            EXPECT_EQ(val(t.patient.queue_room), room) << index;
            out.push_back(index);
            prev = index;
            index = t.patient.queue_next;
        }
        return out;
    }
    // A queue of n new patients in room 1.
    static std::vector<int> queue_of(int n)
    {
        std::vector<int> people;
        for (int i = 0; i < n; ++i) {
            // Each patient stands on its own cell along row 20 and joins the back of room 1.
            people.push_back(patient(20 + i, 20));
            join_queue_back(static_cast<uint16_t>(people.back()), 1);
        }
        return people;
    }
};

TEST_F(QueuesTest, JoiningAppendsAndCountsOneFewerOnItsWay)
{
    // One person counted on the way; each of the three joins takes one off, and the count stops at
    // 0 instead of reaching -2.
    room_record(1)->queue_incoming = 1;
    const std::vector<int> people = queue_of(3);
    EXPECT_EQ(queue(1), people);
    EXPECT_EQ(room_record(1)->queue_length, 3);
    EXPECT_EQ(room_record(1)->queue_incoming, 0); // never below 0
    // Positions count from 1; position 0 and positions past the end give 0.
    for (int n = 1; n <= 3; ++n)
        EXPECT_EQ(nth_in_room_queue(1, n), people[n - 1]);
    EXPECT_EQ(nth_in_room_queue(1, 0), 0);
    EXPECT_EQ(nth_in_room_queue(1, 4), 0);
    EXPECT_EQ(room_of_queued_person(static_cast<uint16_t>(people[2])), 1);
    EXPECT_EQ(room_queue_length(1), 3);
}

TEST_F(QueuesTest, LeavingUnlinksFromAnyPlace)
{
    struct Case {
        int leaving; // position from 1
        std::vector<int> left;
    };
    const Case cases[] = {{1, {2, 3}}, {2, {1, 3}}, {3, {1, 2}}};
    for (const Case& c : cases) {
        // Rebuilding the world gives each case the same thing indices and an untouched room
        // record.
        TearDown(); // a fresh world for each case
        SetUp();
        const std::vector<int> people = queue_of(3);
        const uint16_t leaving = static_cast<uint16_t>(people[c.leaving - 1]);
        // Leaving relinks the neighbours, moves the head when the first person leaves, lowers the
        // length and zeroes all three of the person's links.
        leave_room_queue(leaving);
        std::vector<int> expected;
        for (int position : c.left)
            expected.push_back(people[position - 1]);
        EXPECT_EQ(queue(1), expected) << c.leaving;
        EXPECT_EQ(room_record(1)->queue_length, 2);
        const Thing& t = *thing_record(leaving);
        EXPECT_EQ(val(t.patient.queue_prev), 0);
        EXPECT_EQ(val(t.patient.queue_next), 0);
        EXPECT_EQ(val(t.patient.queue_room), 0);
    }
}

TEST_F(QueuesTest, TheOnlyPersonLeavingEmptiesTheQueue)
{
    const std::vector<int> people = queue_of(1);
    leave_room_queue(static_cast<uint16_t>(people[0]));
    EXPECT_EQ(val(room_record(1)->queue_head), 0);
    EXPECT_EQ(room_record(1)->queue_length, 0);
}

TEST_F(QueuesTest, LeavingOnTheWayTakesOneOffTheIncomingCountButNotAtReception)
{
    const uint16_t a = patient(), b = patient();
    // a is on its way to room 1, counted among its 2; b is on its way to reception room 2, whose
    // count of 1 is set directly. Leaving takes a off room 1's count, leaves reception's count
    // alone and clears room_on_way for both.
    room_record(1)->queue_incoming = 2;
    thing_record(a)->room_on_way = 1;
    thing_record(b)->room_on_way = 2;
    room_record(2)->queue_incoming = 1; // never counted for a reception room
    leave_room_queue(a);
    leave_room_queue(b);
    EXPECT_EQ(room_record(1)->queue_incoming, 1);
    EXPECT_EQ(room_record(2)->queue_incoming, 1);
    EXPECT_EQ(val(thing_record(a)->room_on_way), 0);
    EXPECT_EQ(val(thing_record(b)->room_on_way), 0);
}

TEST_F(QueuesTest, MovingToTheFrontOrBackKeepsTheOthersInOrder)
{
    struct Case {
        bool front;
        int n;
        std::vector<int> order; // positions from 1
    };
    // Front moves position n to the head and back moves it to the tail, so front 4 on 1,2,3,4
    // gives 4,1,2,3 and back 3 gives 1,2,4,3; n of 0, front 1, back at the last position and n
    // past the end leave the order as it was, and length and incoming never change.
    const Case cases[] = {
        {true, 4, {4, 1, 2, 3}}, {true, 2, {2, 1, 3, 4}}, {true, 1, {1, 2, 3, 4}}, {true, 5, {1, 2, 3, 4}},
        {true, 0, {1, 2, 3, 4}}, {false, 1, {2, 3, 4, 1}}, {false, 3, {1, 2, 4, 3}}, {false, 4, {1, 2, 3, 4}},
        {false, 9, {1, 2, 3, 4}},
    };
    for (const Case& c : cases) {
        TearDown(); // a fresh world for each case
        SetUp();
        const std::vector<int> people = queue_of(4);
        room_record(1)->queue_incoming = 2;
        if (c.front)
            move_queue_entry_to_front(1, c.n);
        else
            move_queue_entry_to_back(1, c.n);
        std::vector<int> expected;
        for (int position : c.order)
            expected.push_back(people[position - 1]);
        EXPECT_EQ(queue(1), expected) << (c.front ? "front " : "back ") << c.n;
        EXPECT_EQ(room_record(1)->queue_length, 4);
        EXPECT_EQ(room_record(1)->queue_incoming, 2);
    }
}

TEST_F(QueuesTest, OperationsOnRoomsBeyondTheTableDoNothing)
{
    const std::vector<int> people = queue_of(2);
    // For room 0, MAX_ROOMS and 0xFFFF every change does nothing and every query returns 0, and
    // room 1's queue must come through untouched.
    for (uint16_t room : {uint16_t{0}, static_cast<uint16_t>(MAX_ROOMS), uint16_t{0xFFFF}}) {
        move_queue_entry_to_front(room, 2);
        move_queue_entry_to_back(room, 1);
        dismiss_queued_person(room, 1);
        remove_queued_person(room, 1);
        send_queue_away(room);
        raise_queue_limit(room);
        EXPECT_EQ(nth_in_room_queue(room, 1), 0);
        EXPECT_EQ(room_queue_length(room), 0);
        EXPECT_EQ(send_person_to_room(room, static_cast<uint16_t>(people[0])), 0);
    }
    EXPECT_EQ(queue(1), people);
}

TEST_F(QueuesTest, TheQueueLimitStaysWithinItsRange)
{
    // Two raises from QUEUE_LIMIT_MOST - 1 stop at QUEUE_LIMIT_MOST, and two lowers from 1 stop at
    // 0.
    room_record(1)->queue_limit = QUEUE_LIMIT_MOST - 1;
    raise_queue_limit(1);
    raise_queue_limit(1);
    EXPECT_EQ(room_record(1)->queue_limit, QUEUE_LIMIT_MOST);
    room_record(1)->queue_limit = 1;
    lower_queue_limit(1);
    lower_queue_limit(1);
    EXPECT_EQ(room_record(1)->queue_limit, 0);
}

TEST_F(QueuesTest, RemovingFromTheQueueOrSendingItAwayEmptiesIt)
{
    const std::vector<int> people = queue_of(3);
    // Takes the person at position 2 out of room 1's queue; sending the queue away then unlinks
    // everyone left and clears each person's queue_room.
    remove_queued_person(1, 2);
    EXPECT_EQ(queue(1), (std::vector<int>{people[0], people[2]}));
    send_queue_away(1);
    EXPECT_EQ(val(room_record(1)->queue_head), 0);
    EXPECT_EQ(room_record(1)->queue_length, 0);
    for (int p : people)
        EXPECT_EQ(val(thing_record(p)->patient.queue_room), 0);
}

TEST_F(QueuesTest, APersonSentToARoomIsCountedOnItsWayExceptToReception)
{
    const uint16_t a = patient(), b = patient();
    // A successful send returns 1, adds one to room 1's incoming count, sets room_on_way, and
    // starts the walk to the door at (11, 14).
    EXPECT_EQ(send_person_to_room(1, a), 1);
    EXPECT_EQ(room_record(1)->queue_incoming, 1);
    EXPECT_EQ(val(thing_record(a)->room_on_way), 1);
    EXPECT_EQ(thing_record(a)->state, STATE_PATIENT_WALK_TO_QUEUE);
    EXPECT_EQ(thing_record(a)->dest_x, 11);
    EXPECT_EQ(thing_record(a)->dest_y, 14);

    // For reception, room_on_way is set but the incoming count is not raised.
    EXPECT_EQ(send_person_to_room(2, b), 1);
    EXPECT_EQ(room_record(2)->queue_incoming, 0);
    EXPECT_EQ(val(thing_record(b)->room_on_way), 2);

    // Sent on from room 1's way to room 2: off room 1's count.
    EXPECT_EQ(send_person_to_room(2, a), 1);
    // Resending a from its way to room 1 over to room 2 drops room 1's count from 1 to 0, and room
    // 2 is still not counted.
    EXPECT_EQ(room_record(1)->queue_incoming, 0);
    // Joining the queue takes it off the count.
    EXPECT_EQ(send_person_to_room(1, b), 1);
    // Sending b to room 1 raised its count to 1; joining the queue brings it back to 0 and clears
    // room_on_way.
    join_queue_back(b, 1);
    EXPECT_EQ(room_record(1)->queue_incoming, 0);
    EXPECT_EQ(val(thing_record(b)->room_on_way), 0);
}

TEST_F(QueuesTest, NobodyInOrBoundForTheToiletsIsSentElsewhere)
{
    // One patient stands inside the ROOM_TOILETS room 3 and one has return_state 54; the check
    // returns false for both, the send refuses each with 0 and counts neither, and clearing
    // return_state makes the second one free again.
    make_room(3, ROOM_TOILETS, 0, 50, 10, 3, 3);
    const uint16_t inside = patient(51, 11), bound = patient();
    thing_record(inside)->room = 3;
    thing_record(bound)->return_state = 54;
    EXPECT_FALSE(not_bound_for_room_kind_29(inside));
    EXPECT_FALSE(not_bound_for_room_kind_29(bound));
    EXPECT_EQ(send_person_to_room(1, inside), 0);
    EXPECT_EQ(send_person_to_room(1, bound), 0);
    EXPECT_EQ(room_record(1)->queue_incoming, 0);
    thing_record(bound)->return_state = 0;
    EXPECT_TRUE(not_bound_for_room_kind_29(bound));
}

TEST_F(QueuesTest, FreePlacesCountTheQueueAndThoseOnTheirWay)
{
    // With disease 10 mapped to KIND_GP, both room 1 (limit 6, 5 queued, 3 on the way) and room 3
    // (limit 4, empty) serve it.
    level_tables().expertise[10].room_kind = KIND_GP;
    Room& second = make_room(3, KIND_GP, 0, 50, 10, 4, 4);
    second.queue_limit = 4;
    room_record(1)->queue_length = 5;
    room_record(1)->queue_incoming = 3;
    // Room 1 has 6 - 5 = 1 free place; with the second argument set to 1, the 3 on their way are
    // subtracted too, giving 6 - 5 - 3 = -2, which is held at 0.
    EXPECT_EQ(queue_space(10, 0, 1, 0), 1);
    EXPECT_EQ(queue_space(10, 1, 1, 0), 0); // never below 0
    EXPECT_EQ(queue_space(10, 1, 0, 0), 4); // the first room with space
    EXPECT_EQ(queue_space(10, 0, 0, 1), 0); // another player has none

    // Nothing is counted until disease 10 is treatable for player 0; after that, room 1 adds its 1
    // (or 0) and room 3 its 4, and setting bit 0x80 in room 3's state removes it from both the
    // load and the space.
    EXPECT_EQ(room_load_for_disease(10, 0, 0), 0); // not treatable
    rodadezi_record(0)->diseases[10].treatable = 1;
    EXPECT_EQ(room_load_for_disease(10, 0, 0), 1 + 4);
    EXPECT_EQ(room_load_for_disease(10, 1, 0), 0 + 4);
    second.state |= 0x80; // closed
    EXPECT_EQ(room_load_for_disease(10, 0, 0), 1);
    EXPECT_EQ(queue_space(10, 1, 0, 0), 0);
}

TEST_F(QueuesTest, HighlightingFlashesTheQueueAndRemembersTheFrame)
{
    const std::vector<int> people = queue_of(2);
    // Highlighting sets the low seven bits of each queued person's icon to ICON_IN_QUEUE and
    // stores the room and frame; the next call replaces both.
    highlight_room_queue(1, 41);
    for (int p : people)
        EXPECT_EQ(thing_record(p)->icon & 0x7F, ICON_IN_QUEUE);
    EXPECT_EQ(queue_highlight_state().room, 1);
    EXPECT_EQ(queue_highlight_state().frame, 41u);
    highlight_room_queue(2, 42);
    EXPECT_EQ(queue_highlight_state().room, 2);
}

} // namespace
