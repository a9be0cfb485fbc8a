/*
 * Checks the thing and room table helpers. These cover the byte layout of a thing record, record
 * allocation under reserves, and the doubly linked per-cell lists with their end markers. They
 * also cover moves between cells, searches by kind, room and distance, cell ownership counts and
 * equipment scores. A large group checks that out-of-range indices, corrupt links and looping
 * lists never change the world, which is compared through world_state_hash. Positions are in 1/256
 * cell units, and map rows are 128 cells apart in a cell index.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "game/world/world_topics.h"
#include "tests/world/world_fixture.h"

namespace {

using ThingsTest = WorldTest;

// Fills records 1..n with a kind.
void use_records(int n)
{
    // Records 1..n are marked as objects so that allocate_thing treats them as in use.
    for (int i = 1; i <= n; ++i)
        thing_record(i)->kind = THING_OBJECT;
}

TEST_F(ThingsTest, PeopleFieldsLieAtTheirRecordOffsets)
{
    // The same bytes as a saved game holds them.
    Thing* t = thing_record(7);
    t->route.count = 3;
    t->room = 42;
    t->patient.health = -2;
    uint8_t* bytes = reinterpret_cast<uint8_t*>(t);
    // route.count is at byte 54, the room at byte 55, and bytes 56 to 58 stay zero, so neither
    // field spills into the next bytes.
    EXPECT_EQ(bytes[54], 3);
    EXPECT_EQ(bytes[55], 42);
    EXPECT_EQ(bytes[56] | bytes[57] | bytes[58], 0);
    // A health of -2 is stored as a little-endian 16-bit value at bytes 130 and 131 (0xFE, 0xFF).
    EXPECT_EQ(bytes[130], 0xFE);
    EXPECT_EQ(bytes[131], 0xFF);
    // Record 7 starts 7 x 175 bytes into *THING.
    EXPECT_EQ(bytes, area_data(AREA_THING) + 7 * 175);
}

TEST_F(ThingsTest, ReservesHoldPeopleBackButNotObjects)
{
    use_records(1449);
    // These results fit a search from record 1 upward in which a patient may take only records
    // below 1450, staff below 1475 and objects below 1500.
    EXPECT_EQ(allocate_thing(RESERVE_PATIENT), 0);
    EXPECT_EQ(allocate_thing(RESERVE_STAFF), 1450);
    EXPECT_EQ(allocate_thing(RESERVE_OBJECT), 1450);

    use_records(1474);
    EXPECT_EQ(allocate_thing(RESERVE_STAFF), 0);
    EXPECT_EQ(allocate_thing(RESERVE_OBJECT), 1475);

    use_records(1499);
    EXPECT_EQ(allocate_thing(RESERVE_OBJECT), 0);
    // A freed record is found first.
    thing_record(12)->kind = THING_FREE;
    // With record 12 free and everything up to 1499 in use, even a patient gets record 12.
    EXPECT_EQ(allocate_thing(RESERVE_PATIENT), 12);
}

TEST_F(ThingsTest, LinkPutsTheThingAtTheHead)
{
    const uint16_t a = put_thing(THING_PATIENT, 5, 6);
    const uint16_t b = put_thing(THING_STAFF, 5, 6);
    const uint16_t c = put_thing(THING_OBJECT, 5, 6);
    // Each new thing is put at the head, so the list runs newest first.
    EXPECT_EQ(cell_list(5, 6), (std::vector<int>{c, b, a}));
    EXPECT_EQ(int(thing_record(c)->prev_in_cell), 0);
    EXPECT_EQ(int(thing_record(b)->prev_in_cell), c);
    EXPECT_EQ(int(thing_record(a)->prev_in_cell), b);
    EXPECT_EQ(int(thing_record(a)->next_in_cell), 0);
}

TEST_F(ThingsTest, UnlinkFromEveryPlaceInTheList)
{
    struct Case {
        int remove; // position in the list: 0 head, 1 middle, 2 last
        std::vector<int> left;
    };
    // left is the list after removal, in head-first order. Because the newest thing is the head,
    // made[2] is at position 0.
    const Case cases[] = {{0, {2, 1}}, {1, {3, 1}}, {2, {3, 2}}};
    for (const Case& k : cases) {
        // Each case rebuilds the world so that the indices start again at 1.
        SetUp();
        const uint16_t made[3] = {put_thing(THING_PATIENT, 9, 9), put_thing(THING_PATIENT, 9, 9),
                                  put_thing(THING_PATIENT, 9, 9)};
        const uint16_t gone = made[2 - k.remove];
        unlink_thing_from_tile(gone);
        EXPECT_EQ(cell_list(9, 9), k.left) << k.remove;
        EXPECT_EQ(int(thing_record(k.left[0])->prev_in_cell), 0);
        EXPECT_EQ(int(thing_record(k.left[1])->prev_in_cell), k.left[0]);
        // The removed thing's links are cleared, so no dangling index is left in it.
        EXPECT_EQ(int(thing_record(gone)->prev_in_cell), 0);
        EXPECT_EQ(int(thing_record(gone)->next_in_cell), 0);
        TearDown();
    }
}

TEST_F(ThingsTest, AMarkerStaysAtTheEndOfTheList)
{
    // A negative head value acts as an end marker. New things link in front of it, and it is left
    // in place when the list empties.
    cell(3, 4).first_thing = -2;
    const uint16_t a = put_thing(THING_OBJECT, 3, 4);
    EXPECT_EQ(int(thing_record(a)->next_in_cell), -2);
    const uint16_t b = put_thing(THING_OBJECT, 3, 4);
    EXPECT_EQ(cell_list(3, 4), (std::vector<int>{b, a, -2}));
    // Searches stop at the marker.
    EXPECT_EQ(find_thing_of_kind_on_cell(cell_index(3, 4), THING_PATIENT), 0);
    unlink_thing_from_tile(b);
    unlink_thing_from_tile(a);
    EXPECT_EQ(int(cell(3, 4).first_thing), -2);
}

TEST_F(ThingsTest, DeleteUnlinksAndClearsTheRecord)
{
    const uint16_t a = put_thing(THING_PATIENT, 5, 6);
    const uint16_t b = put_thing(THING_PATIENT, 5, 6);
    thing_record(b)->patient.health = 900;
    delete_thing(b);
    EXPECT_EQ(cell_list(5, 6), (std::vector<int>{a}));
    EXPECT_EQ(int(thing_record(a)->prev_in_cell), 0);
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(thing_record(b));
    // All bytes of the deleted record are zero, so it reads as free and allocate_thing hands it
    // out again.
    EXPECT_EQ(std::count(bytes, bytes + sizeof(Thing), 0), static_cast<long>(sizeof(Thing)));
    EXPECT_EQ(allocate_thing(RESERVE_PATIENT), b);
}

TEST_F(ThingsTest, MoveThing)
{
    const uint16_t a = put_thing(THING_PATIENT, 5, 6);
    const uint16_t b = put_thing(THING_PATIENT, 5, 6);
    // Within the cell: the position changes, the list order stays.
    EXPECT_EQ(move_thing(a, 5 * 256 + 10, 6 * 256 + 250), 0);
    EXPECT_EQ(int(thing_record(a)->x), 5 * 256 + 10);
    EXPECT_EQ(cell_list(5, 6), (std::vector<int>{b, a}));
    // To another cell: relinked at its head.
    EXPECT_EQ(move_thing(a, 6 * 256, 6 * 256), 1);
    EXPECT_EQ(cell_list(5, 6), (std::vector<int>{b}));
    EXPECT_EQ(cell_list(6, 6), (std::vector<int>{a}));
    EXPECT_EQ(int(thing_record(a)->x), 6 * 256);
    // Off the map: refused, nothing changes.
    const uint32_t before = world_state_hash();
    // x 0x8000 is column 128, one past a 128-cell row, and y 0xFF00 is row 255. Both moves are
    // refused without any change.
    EXPECT_EQ(move_thing(a, 0x8000, 6 * 256), 0);
    EXPECT_EQ(move_thing(a, 6 * 256, 0xFF00), 0);
    EXPECT_EQ(world_state_hash(), before);
}

TEST_F(ThingsTest, BadIndicesAndPositionsNeverTouchTheTables)
{
    const uint16_t a = put_thing(THING_PATIENT, 5, 6);
    // A record whose links point past the table (as a damaged save may).
    thing_record(a)->next_in_cell = 3000;
    cell(7, 7).first_thing = 32000;
    const uint32_t before = world_state_hash();
    // The bad next link (3000) and bad head (32000) end the search with no match, instead of
    // indexing past the tables.
    EXPECT_EQ(find_thing_of_kind_on_cell(cell_index(5, 6), THING_STAFF), 0);
    EXPECT_EQ(find_thing_of_kind_on_cell(cell_index(7, 7), THING_STAFF), 0);
    EXPECT_EQ(find_thing_of_kind_on_cell(-1, THING_STAFF), 0);
    EXPECT_EQ(find_thing_of_kind_on_cell(MAP_CELLS, THING_STAFF), 0);
    // Index 0 and MAX_THINGS have no record, so both give null.
    EXPECT_EQ(thing_record(0), nullptr);
    EXPECT_EQ(thing_record(MAX_THINGS), nullptr);
    delete_thing(MAX_THINGS);
    delete_thing(-4);
    link_thing_to_tile(MAX_THINGS + 3, 0, 0);
    EXPECT_EQ(move_thing(0, 256, 256), 0);
    EXPECT_EQ(find_person_in_room(MAX_ROOMS, THING_PATIENT, 0), 0);
    EXPECT_EQ(room_equipment_score(MAX_ROOMS), 0);
    EXPECT_EQ(world_state_hash(), before);

    // A list that loops back on itself ends the search.
    thing_record(a)->next_in_cell = static_cast<int16_t>(a);
    EXPECT_EQ(find_thing_of_kind_on_cell(cell_index(5, 6), THING_STAFF), 0);
    // So does a room list that loops.
    make_room(1, 7, 0, 0, 0, 4, 4).first_occupant = a;
    thing_record(a)->next_in_room = a;
    EXPECT_EQ(find_person_in_room(1, THING_STAFF, 0), 0);
}

TEST_F(ThingsTest, CellSearches)
{
    const uint16_t door = put_thing(THING_ANIMATED_OBJECT, 8, 8);
    thing_record(door)->object.room = 4;
    const uint16_t other_door = put_thing(THING_ANIMATED_OBJECT, 8, 8);
    thing_record(other_door)->object.room = 5;
    const uint16_t patient = put_thing(THING_PATIENT, 8, 8);
    const int c = cell_index(8, 8);
    // other_door was put down after door, so it is nearer the head and is the first animated
    // object found.
    EXPECT_EQ(find_thing_of_kind_on_cell(c, THING_ANIMATED_OBJECT), other_door);
    EXPECT_EQ(find_thing_of_kind_on_cell(c, THING_PATIENT), patient);
    // find_anim_thing_on_cell matches the object's room, so room 4 gives door and room 6 gives
    // nothing.
    EXPECT_EQ(find_anim_thing_on_cell(c, 4), door);
    EXPECT_EQ(find_anim_thing_on_cell(c, 6), 0);
    // anim_object_on_cell_facing looks at the first animated object only.
    thing_record(other_door)->facing = DIR_EAST;
    thing_record(door)->facing = DIR_NORTH;
    // Only other_door's facing is compared. door, further down the list, faces a different way and
    // does not change the result.
    EXPECT_TRUE(anim_object_on_cell_facing(c, 1));
    EXPECT_FALSE(anim_object_on_cell_facing(c, 0));
}

TEST_F(ThingsTest, FindPersonInRoomFollowsTheOccupantList)
{
    Room& r = make_room(3, 7, 0, 10, 10, 4, 4);
    const uint16_t a = put_thing(THING_STAFF, 11, 11);
    const uint16_t b = put_thing(THING_PATIENT, 11, 11);
    const uint16_t c = put_thing(THING_STAFF, 12, 11);
    thing_record(a)->sub_kind = 1;
    thing_record(c)->sub_kind = 2;
    r.first_occupant = b;
    thing_record(b)->next_in_room = a;
    thing_record(a)->next_in_room = c;
    // Persons are matched on kind and sub_kind by walking first_occupant and then next_in_room (b,
    // a, c). The patient b is passed over, and room 0 gives nothing.
    EXPECT_EQ(find_person_in_room(3, THING_STAFF, 2), c);
    EXPECT_EQ(find_person_in_room(3, THING_STAFF, 1), a);
    EXPECT_EQ(find_person_in_room(3, THING_PATIENT, 1), 0);
    EXPECT_EQ(find_person_in_room(0, THING_STAFF, 1), 0);
}

TEST_F(ThingsTest, FindRoomByKindDrawsOnceAmongTheFirstThirty)
{
    // Without a match nothing is drawn.
    random_state().main_seed = 77;
    EXPECT_EQ(find_room_by_kind(9, 0, 1), 0);
    // The seed is unchanged, so no random number is drawn when no room matches.
    EXPECT_EQ(random_state().main_seed, 77u);

    // Rooms 6 to 36 are 31 matching rooms. Rooms 2 to 4 do not match, because of their owner,
    // their state and bit 7.
    for (int i = 1; i <= 31; ++i)
        make_room(i + 5, 9, 1, i, 0, 1, 1);
    make_room(2, 9, 0, 0, 0, 1, 1);                    // another player's
    make_room(3, 9, 1, 0, 0, 1, 1, ROOM_BUILDING);     // not ready
    make_room(4, 9, 1, 0, 0, 1, 1, 0x80);              // bit 7
    uint32_t seed = 12345;
    for (int n = 0; n < 200; ++n) {
        random_state().main_seed = seed;
        uint32_t copy = seed;
        const uint32_t draw = random_step(copy);
        const uint16_t room = find_room_by_kind(9, 0, 1);
        // One draw picks among only the first thirty matches, 6 + draw % 30 from rooms 6..35, so
        // room 36 is never returned.
        EXPECT_EQ(room, 6 + draw % 30);
        // The seed must be advanced by exactly one random_step.
        EXPECT_EQ(random_state().main_seed, copy);
        seed = copy;
    }
    // Mode 'e' takes rooms in any state without bit 7.
    for (int i = 6; i <= 36; ++i)
        room_record(i)->kind = 0;
    // With rooms 6 to 36 cleared, 'e' takes room 3 even though it is still building. It skips room
    // 2, owned by another player, and room 4, with bit 7.
    EXPECT_EQ(find_room_by_kind(9, 'e', 1), 3);
}

TEST_F(ThingsTest, FindRoomOfKindModes)
{
    // Returns 0 when no room matches.
    EXPECT_EQ(find_room_of_kind(12, 0, 2), 0);
    EXPECT_EQ(room_record(0)->kind, 0); // record 0: no room
    make_room(5, 12, 2, 0, 0, 1, 1, ROOM_BUILDING);
    make_room(7, 12, 2, 0, 0, 1, 1, ROOM_FURNISHING);
    make_room(8, 12, 2, 0, 0, 1, 1, 0x84);
    EXPECT_EQ(find_room_of_kind(12, 0, 2), 0);
    // 'e' returns the first room found in any state without bit 7, which here is 5. It stays 5
    // after ready room 9 is added.
    EXPECT_EQ(find_room_of_kind(12, 'e', 2), 5);
    EXPECT_EQ(find_room_of_kind(12, 'd', 2), 7); // the last one found
    make_room(9, 12, 2, 0, 0, 1, 1, ROOM_READY);
    // Mode 0 accepts only ready rooms, so it finds nothing until room 9 exists.
    EXPECT_EQ(find_room_of_kind(12, 0, 2), 9);
    EXPECT_EQ(find_room_of_kind(12, 'd', 2), 9);
    EXPECT_EQ(find_room_of_kind(12, 'e', 2), 5);
}

TEST_F(ThingsTest, FindNearestRoomOfKind)
{
    const uint16_t t = put_thing(THING_PATIENT, 50, 50);
    thing_record(t)->owner = 1;
    EXPECT_EQ(find_nearest_room_of_kind(t, 11), 0);
    // Distances are squared cell distances from the thing's cell (50,50) to the room's door cell,
    // so (50,40) gives 0 + 10^2.
    make_room(2, 11, 1, 0, 0, 4, 4).door_cell = static_cast<uint16_t>(cell_index(50, 40)); // 100
    make_room(3, 11, 1, 0, 0, 4, 4).door_cell = static_cast<uint16_t>(cell_index(56, 58)); // 36 + 64 = 100
    make_room(4, 11, 0, 0, 0, 4, 4).door_cell = static_cast<uint16_t>(cell_index(50, 51)); // another owner
    make_room(5, 11, 1, 0, 0, 4, 4, ROOM_BUILDING).door_cell = static_cast<uint16_t>(cell_index(50, 51));
    // Room 4 has another owner and room 5 is still building, so neither counts even though their
    // doors are one cell away.
    EXPECT_EQ(find_nearest_room_of_kind(t, 11), 2); // equal distances: the lower index
    make_room(6, 11, 1, 0, 0, 4, 4, 1).door_cell = static_cast<uint16_t>(cell_index(52, 52));
    // Room 6's door at (52,52) is 4 + 4 = 8 away, which is nearer than 100.
    EXPECT_EQ(find_nearest_room_of_kind(t, 11), 6);

    // 9999 or more never counts: 70^2 + 70^2 = 9800 does, 71^2 + 70^2 = 9941 does, 100^2 does not.
    for (int i = 2; i <= 6; ++i)
        room_record(i)->kind = 0;
    // The thing is put in the middle of cell (0,0), so the door distances are measured from that
    // cell.
    thing_record(t)->x = 0 * 256 + 128;
    thing_record(t)->y = 0 * 256 + 128;
    make_room(7, 11, 1, 0, 0, 4, 4).door_cell = static_cast<uint16_t>(cell_index(100, 0));
    EXPECT_EQ(find_nearest_room_of_kind(t, 11), 0);
    make_room(8, 11, 1, 0, 0, 4, 4).door_cell = static_cast<uint16_t>(cell_index(71, 70));
    EXPECT_EQ(find_nearest_room_of_kind(t, 11), 8);
}

TEST_F(ThingsTest, CountOwnedCells)
{
    for (int i = 0; i < 300; ++i)
        map_cell(i * 7)->owner_bits = i % 3 == 0 ? 0x06 : 0x02;
    Rodadezi* h = rodadezi_record(1);
    h->player_type = 1;
    count_owned_cells(1);
    EXPECT_EQ(int(h->owned_cells), 300);
    count_owned_cells(2);
    EXPECT_EQ(int(rodadezi_record(2)->owned_cells), 100);
    // A computer player's count is left alone.
    h->player_type = 2;
    h->owned_cells = 5;
    count_owned_cells(1);
    EXPECT_EQ(int(h->owned_cells), 5);
}

TEST_F(ThingsTest, RoomEquipmentScore)
{
    Room& r = make_room(4, 12, 0, 10, 10, 5, 4); // two objects required
    r.window_count = 3;
    // With no objects the expected score is 45 + 5 * -1 = 40. With four objects it is 45 + 5 * 3 =
    // 60.
    EXPECT_EQ(room_equipment_score(4), 5 * 9 + 5 * (0 - 2 + 1));
    uint16_t prev = 0;
    for (int i = 0; i < 4; ++i) {
        const uint16_t o = put_thing(THING_OBJECT, 11, 11);
        if (prev)
            thing_record(prev)->object.next_object = o;
        else
            r.first_object = o;
        prev = o;
    }
    EXPECT_EQ(room_equipment_score(4), 5 * 9 + 5 * (4 - 2 + 1));
    // Never below 0.
    r.width = 0;
    r.height = 0;
    r.first_object = 0;
    r.window_count = 0;
    // Even with width, height, objects and windows all zero, the score is held at 0. Room 0 also
    // gives 0.
    EXPECT_EQ(room_equipment_score(4), 0);
    EXPECT_EQ(room_equipment_score(0), 0);
}

TEST_F(ThingsTest, DirectionToThingComparesRowsFirst)
{
    const uint16_t viewer = put_thing(THING_STAFF, 20, 20);
    struct Case {
        int column, row, direction;
    };
    // The expected order of tests is: a row above gives 0; otherwise a greater column gives 1,
    // even for a row below; otherwise a row below gives 2; otherwise a smaller column gives 3.
    const Case cases[] = {{20, 19, 0}, {25, 19, 0}, {15, 19, 0}, {21, 20, 1}, {21, 25, 1},
                          {20, 21, 2}, {15, 21, 2}, {19, 20, 3}};
    for (const Case& c : cases) {
        const uint16_t target = put_thing(THING_PATIENT, c.column, c.row);
        EXPECT_EQ(direction_to_thing(target, viewer), c.direction) << c.column << "," << c.row;
        // Each target is deleted so that the next case starts with only the viewer placed.
        delete_thing(target);
    }
    const uint16_t same = put_thing(THING_PATIENT, 20, 20);
    thing_record(same)->facing = 3;
    // On the viewer's own cell, the result is the target's own facing.
    EXPECT_EQ(direction_to_thing(same, viewer), 3);
}

TEST_F(ThingsTest, ThingNextToCell)
{
    const uint16_t t = put_thing(THING_STAFF, 20, 20);
    const int c = cell_index(20, 20);
    // c ± 128 are the cells above and below and c ± 1 the cells to the sides. Only these four
    // count as next to the cell; the thing's own cell and the diagonal c + 129 do not.
    EXPECT_EQ(thing_next_to_cell(t, c - 128), 1);
    EXPECT_EQ(thing_next_to_cell(t, c + 128), 1);
    EXPECT_EQ(thing_next_to_cell(t, c + 1), 1);
    EXPECT_EQ(thing_next_to_cell(t, c - 1), 1);
    EXPECT_EQ(thing_next_to_cell(t, c), 0);
    EXPECT_EQ(thing_next_to_cell(t, c + 129), 0);
}

} // namespace
