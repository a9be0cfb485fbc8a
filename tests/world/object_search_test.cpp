/*
 * Checks the object searches on an ObjectTest world: picking objects of a kind from a room's chain
 * with or without a random draw, finding corridor objects a cell can reach, walking a player's
 * list of a kind, finding a free object for a person, scoring reception desks, and finding the
 * door beside a person. Tests read the main random seed before and after a search to tell how many
 * numbers it drew.
 */
#include <gtest/gtest.h>

#include <vector>

#include "game/world/furnishing.h"
#include "game/world/object_search.h"
#include "tests/world/object_fixture.h"

namespace {

struct ObjectSearch : ObjectTest {
    // n objects of the kind chained into the room (the last made heads the
    // chain), in the room's chain order.
    std::vector<uint16_t> fill_room(int room, int kind, int n)
    {
        std::vector<uint16_t> made;
        const Room& r = *room_record(room);
        for (int i = 0; i < n; ++i) {
            // Objects are laid row by row from the room's top-left cell, so 35 fill the first five
            // rows of the 7 by 7 room; more than width times height would spill below it.
            const int x = cell_column(r.top_left_cell) + i % r.width;
            const int y = cell_row(r.top_left_cell) + i / r.width;
            const uint16_t t = put_thing(THING_OBJECT, x, y);
            thing(t).sub_kind = static_cast<uint8_t>(kind);
            link_object(here(x, y), t, kind);
            made.insert(made.begin(), t);
        }
        return made;
    }
};

// With 35 objects both searches return the thirty-first in chain order, and the unchanged seed
// shows that neither drew a number.
TEST_F(ObjectSearch, ARandomPickAmongMoreThanThirtyAnswersTheThirtyFirstWithoutDrawing)
{
    make_room(1, 7, 0, 10, 10, 7, 7);
    const auto chain = fill_room(1, 16, 35);
    const uint32_t seed = random_state().main_seed;
    EXPECT_EQ(find_object_in_room(here(12, 12), 16, 1, 0, 0), chain[30]);
    EXPECT_EQ(random_state().main_seed, seed);
    EXPECT_EQ(random_object_of_kind(16, 1, 0, 0), chain[30]);
    EXPECT_EQ(random_state().main_seed, seed);
}

// seed_after gives the one number a single draw would yield and the seed after it without moving
// the stream; the search must return chain[draw % 30] and leave the seed exactly there, so it drew
// once.
TEST_F(ObjectSearch, ARandomPickAmongThirtyDrawsOnce)
{
    make_room(1, 7, 0, 10, 10, 6, 5);
    const auto chain = fill_room(1, 16, 30);
    std::vector<uint32_t> draw;
    const uint32_t seed = seed_after(1, &draw);
    EXPECT_EQ(find_object_in_room(here(12, 12), 16, 1, 0, 0), chain[draw[0] % 30]);
    EXPECT_EQ(random_state().main_seed, seed);
}

// The other kind heading the chain is passed over; without SEARCH_ONLY_FREE the busy chain[0] is
// still returned, with it the next one, and no search draws.
TEST_F(ObjectSearch, WithoutARandomPickTheFirstFreeMatchOfTheRoomIsFound)
{
    make_room(1, 7, 0, 10, 10, 4, 4);
    const auto chain = fill_room(1, 16, 3);
    fill_room(1, 2, 1); // another kind heads the chain
    thing(chain[0]).object.busy = 1;
    const uint32_t seed = random_state().main_seed;
    EXPECT_EQ(find_object_in_room(here(11, 11), 16, 0, 0, 0), chain[0]);
    EXPECT_EQ(find_object_in_room(here(11, 11), 16, 0, SEARCH_ONLY_FREE, 0), chain[1]);
    EXPECT_EQ(find_object_in_room(here(11, 11), 17, 0, 0, 0), 0);
    EXPECT_EQ(random_state().main_seed, seed);
}

// Neither object lies in a room; (12, 13) is near (10, 10) and (12, 24) near (10, 25), so each
// cell finds its own object, while asking in player 1's list finds none.
TEST_F(ObjectSearch, OutsideRoomsOnlyCorridorObjectsNearTheCellThatReachItCount)
{
    const uint16_t near_one = place_object(here(10, 10), 7, 0, 0);
    const uint16_t far_one = place_object(here(10, 25), 7, 0, 0);
    ASSERT_TRUE(near_one && far_one);
    EXPECT_EQ(find_object_in_room(here(12, 13), 7, 0, 0, 0), near_one);
    EXPECT_EQ(find_object_in_room(here(12, 24), 7, 0, 0, 0), far_one);
    EXPECT_EQ(find_object_in_room(here(12, 13), 7, 0, 0, 1), 0) << "another player's list";
    // A box of walls round the cell: no machine reaches it.
    wall_box(12, 13, 12, 13);
    EXPECT_EQ(find_object_in_room(here(12, 13), 7, 0, 0, 0), 0);
}

// Each placed object heads its kind's list, so b comes first; passing an object returns the one
// after it, 0 after the last, and 0 for 999, which is in no list.
TEST_F(ObjectSearch, TheListOfAKindIsWalkedFromAnObjectToTheNext)
{
    const uint16_t a = place_object(here(10, 10), 7, 0, 0);
    const uint16_t b = place_object(here(12, 10), 7, 0, 0);
    ASSERT_EQ(list_of_kind(7), (std::vector<uint16_t>{b, a}));
    EXPECT_EQ(random_object_of_kind(7, 0, 0, 0), b);
    EXPECT_EQ(random_object_of_kind(7, 0, b, 0), a);
    EXPECT_EQ(random_object_of_kind(7, 0, a, 0), 0);
    EXPECT_EQ(random_object_of_kind(7, 0, 999, 0), 0);
}

TEST_F(ObjectSearch, InARoomWhoseOnlyObjectOfTheKindIsBusyNoFreeOneIsFound)
{
    make_room(1, 7, 0, 10, 10, 4, 4);
    const auto chain = fill_room(1, 16, 1);
    thing(chain[0]).object.busy = 1;
    const uint16_t person = put_thing(THING_PATIENT, 12, 12);
    EXPECT_EQ(find_nearest_free_object(person, 16), 0);
    EXPECT_EQ(find_free_object_near(person, 16), 0);
    thing(chain[0]).object.busy = 0;
    EXPECT_EQ(find_nearest_free_object(person, 16), chain[0]);
}

// From (14, 14), nearer's use cell (16, 17) lies 2 columns and 3 rows away and farther's (10, 11)
// 4 and 3.
TEST_F(ObjectSearch, InACorridorTheNearestFreeObjectThePersonCanUseIsFound)
{
    const uint16_t farther = place_object(here(10, 10), 7, 0, 0); // used from (10, 11)
    const uint16_t nearer = place_object(here(16, 16), 7, 0, 0);  // used from (16, 17)
    const uint16_t outside = place_object(here(30, 30), 7, 0, 0);
    ASSERT_TRUE(farther && nearer && outside);
    const uint16_t person = put_thing(THING_PATIENT, 14, 14);
    EXPECT_EQ(find_free_object_near(person, 7), nearer);
    thing(nearer).object.busy = 1;
    EXPECT_EQ(find_free_object_near(person, 7), farther);
    // Beyond 7 columns and rows only the search without the window finds it.
    thing(farther).object.busy = 1;
    EXPECT_EQ(find_free_object_near(person, 7), 0);
    EXPECT_EQ(find_nearest_free_object(person, 7), outside);
    // Walled in, the person reaches none of them.
    wall_box(14, 14, 14, 14);
    EXPECT_EQ(find_nearest_free_object(person, 7), 0);
}

TEST_F(ObjectSearch, TheReceptionDeskWithTheBestScoreIsChosen)
{
    // Two desks, each with its receptionist in a reception room of its own.
    const uint16_t near_desk = place_object(here(10, 10), OBJECT_RECEPTION_DESK, 0, 0);
    const uint16_t far_desk = place_object(here(20, 10), OBJECT_RECEPTION_DESK, 0, 0);
    ASSERT_TRUE(near_desk && far_desk);
    // Both rooms share one far corner cell; they only carry queue numbers, reached through each
    // receptionist's room field.
    Room& near_room = make_room(1, ROOM_RECEPTION, 0, 127, 127, 1, 1);
    Room& far_room = make_room(2, ROOM_RECEPTION, 0, 127, 127, 1, 1);
    near_room.queue_limit = far_room.queue_limit = 20;
    const uint16_t r1 = put_thing(THING_STAFF, 10, 11);
    const uint16_t r2 = put_thing(THING_STAFF, 20, 11);
    thing(r1).room = 1;
    thing(r2).room = 2;
    thing(near_desk).object.user = r1;
    thing(far_desk).object.user = r2;
    // The lower score wins: with empty queues the distance from the patient to each desk less the
    // spare queue places gives 4 - 20 = -16 against 10 - 20 = -10.
    const uint16_t patient = put_thing(THING_PATIENT, 12, 12);

    // Distance 4 against 10: the near desk wins.
    EXPECT_EQ(choose_reception_desk(patient, 0, 0), near_desk);
    // Three waiting at the near one: 3 x 5 + 4 - 17 = 2 against 10 - 20 = -10.
    near_room.queue_length = 3;
    EXPECT_EQ(choose_reception_desk(patient, 0, 0), far_desk);
    // Asking for one room only, and for space.
    EXPECT_EQ(choose_reception_desk(patient, 1, 0), near_desk);
    // With 20 waiting the near room has no spare place, so asking for room 1 with space finds
    // nothing.
    near_room.queue_length = 20;
    EXPECT_EQ(choose_reception_desk(patient, 1, 1), 0);
    // A desk nobody works at does not count.
    thing(far_desk).object.user = 0;
    // The near room is full and the far desk has no user, so no desk is left.
    EXPECT_EQ(choose_reception_desk(patient, 0, 1), 0);
}

TEST_F(ObjectSearch, TheDoorBesideAPersonOutsideRoomsIsOnlyThatOfTheRoomItsCellIsTheDoorOf)
{
    Room& room = make_room(1, 7, 0, 5, 5, 5, 4); // columns 5..9
    room.door_cell = here(10, 7);
    placement_state().place_orientation = 1;
    ASSERT_EQ(place_door_object(here(10, 7), OBJECT_DOOR), 1);
    const uint16_t door = find_thing_of_kind_on_cell(here(10, 7), THING_ANIMATED_OBJECT);

    const uint16_t outside_on_door_cell = put_thing(THING_PATIENT, 10, 7);
    const uint16_t outside_beside = put_thing(THING_PATIENT, 11, 7);
    const uint16_t inside = put_thing(THING_PATIENT, 8, 7);
    thing(inside).room = 1;
    // Only a person standing on the room's door cell sees the door; (11, 7) is one cell further
    // out.
    EXPECT_EQ(object_beside_person(outside_on_door_cell), door);
    EXPECT_EQ(object_beside_person(outside_beside), 0);
    EXPECT_EQ(object_beside_person(inside), 0) << "two cells away";
    // This puts the inside person in column 9, row 7, the room's cell next to the door cell, where
    // the door counts as beside it.
    move_thing(inside, 9 * 256 + 128, 7 * 256 + 128);
    EXPECT_EQ(object_beside_person(inside), door);
}

} // namespace
