/*
 * Decides whether an object may stand at a cell, in a room or in a corridor, by marking its cells
 * with TrialMarks and then asking cell_is_reachable whether the chosen use cells and doors can
 * still be reached. The room-kind table says which object kinds need their patient use cells
 * reachable and which need their staff and handyman ones. object_access_ok applies one row to one
 * object. object_fits_in_room applies it to the new object, an optional partner and each object
 * already chained in the room; test_object_placement adds the occupant check, and
 * check_object_neighbours tests corridor placements from the entrance door.
 */
#include "game/world/object_fit.h"

#include <initializer_list>
#include <optional>

#include "game/core/rodadezi.h"
#include "game/world/map.h"
#include "game/world/object_marks.h"
#include "game/world/object_states.h"
#include "game/world/routing.h"
#include "game/world/things.h"

namespace {

// Builds one table row at compile time: each list is copied in order and its count is the number
// of kinds given, so access({16, 18}, {61, 56}) yields patient_count 2 and staff_count 2; the
// zeroed start leaves unused slots and empty rows at count 0.
constexpr RoomAccess access(std::initializer_list<uint8_t> patient, std::initializer_list<uint8_t> staff)
{
    RoomAccess a{};
    for (uint8_t k : patient)
        a.patient[a.patient_count++] = k;
    for (uint8_t k : staff)
        a.staff[a.staff_count++] = k;
    return a;
}

// Kinds 0..6 and 26 have no lists.
constexpr RoomAccess ROOM_ACCESS[ROOM_KINDS] = {
    {}, {}, {}, {}, {}, {}, {},
    access({6}, {1, 2}),                 // 7
    access({16, 18}, {61, 56}),          // 8
    access({8}, {8, 1}),                 // 9
    access({30}, {30, 31, 35, 33, 34}),  // 10
    access({39}, {39}),                  // 11
    access({13, 16}, {13, 0}),           // 12
    access({16, 14}, {15}),              // 13
    access({22}, {22}),                  // 14
    access({42}, {42}),                  // 15
    access({27}, {15}),                  // 16
    access({9}, {9}),                    // 17
    access({23}, {23, 15}),              // 18
    access({25}, {15}),                  // 19
    access({26}, {26}),                  // 20
    access({24}, {24}),                  // 21
    access({}, {37, 60, 56, 36}),        // 22
    access({46}, {15}),                  // 23
    access({47}, {47}),                  // 24
    access({}, {19, 10, 57}),            // 25
    {},                                  // 26
    access({16, 20}, {20}),              // 27
    access({55}, {40, 1, 2, 41, 55}),    // 28
    access({51, 32}, {}),                // 29
    access({54}, {15}),                  // 30
};

// The object kinds whose use cells the tests skip in corridors.
bool passes_in_corridor(int kind) { return kind == OBJECT_PLANT || kind == OBJECT_BURNER; }

// A linear search of one row's list; the count is also capped at ACCESS_KINDS so that a row's
// count cannot carry the scan past its array.
bool listed(const uint8_t* kinds, int count, int kind)
{
    for (int i = 0; i < count && i < ACCESS_KINDS; ++i)
        if (kinds[i] == kind)
            return true;
    return false;
}

// Both cells reachable from the start; one test when they are the same.
bool pair_reachable(int start, uint16_t cell, int16_t use, int16_t in_use)
{
    // Use offsets are relative to the object's cell, so both are turned into map cells before
    // testing.
    const int a = cell_at_offset(cell, use);
    const int b = cell_at_offset(cell, in_use);
    return cell_is_reachable(start, a) && (a == b || cell_is_reachable(start, b));
}

// Rejects kind 0, kinds from OBJECT_KIND_COUNT up, an orientation the kind does not allow and
// cells off the map; callers run it before writing any marks.
bool placeable(uint16_t cell, int kind, int orientation)
{
    return kind > 0 && kind < OBJECT_KIND_COUNT && object_orientation_ok(kind, orientation) && cell_on_map(cell);
}

// Null for an index room_index_ok rejects; callers treat that as no room.
const Room* room_of(uint16_t room) { return room_index_ok(room) ? room_record(room) : nullptr; }

// Walks the thing list that starts at `first` through `next`, at most once
// round the table; stops at an index that is no thing. False at the first
// thing that fails.
template <typename Next, typename Visit>
bool all_of_chain(int first, Next next, Visit visit)
{
    int index = first;
    // The guard caps the walk at MAX_THINGS steps, so a chain that loops back still ends; index 0
    // or below, or no record, ends the chain, and both endings count as success.
    for (int guard = 0; guard < MAX_THINGS && index > 0; ++guard) {
        const Thing* t = thing_record(index);
        if (!t)
            break;
        if (!visit(index, *t))
            return false;
        index = next(*t);
    }
    return true;
}

} // namespace

const RoomAccess* room_access(int room_kind)
{
    return room_kind >= 0 && room_kind < ROOM_KINDS ? &ROOM_ACCESS[room_kind] : nullptr;
}

int object_access_ok(int kind, const Footprint& footprint, uint16_t room, uint16_t cell, int room_kind)
{
    const RoomAccess* a = room_access(room_kind);
    const Room* r = room_of(room);
    // Only a room kind past the table lets every object through here; kinds 0..6 and 26 have rows
    // with empty lists, so listed finds nothing and they pass as well.
    if (!a)
        return 1;
    // Without a room record the start is -1, and it is passed to cell_is_reachable as it is.
    const int start = r ? r->door_cell_2 : -1;
    const auto reachable = [&](int use, int in_use) {
        return pair_reachable(start, cell, footprint.use_cells[use], footprint.use_cells[in_use]);
    };
    // A kind can be in both lists and must then pass both tests: in room kind 9, kind 8 is in the
    // patient list and in the staff list, so its patient, staff and handyman pairs are all tested.
    if (listed(a->patient, a->patient_count, kind) && !reachable(USE_PATIENT, IN_USE_PATIENT))
        return 0;
    if (listed(a->staff, a->staff_count, kind) &&
        (!reachable(USE_STAFF, IN_USE_STAFF) || !reachable(USE_HANDYMAN, IN_USE_HANDYMAN)))
        return 0;
    return 1;
}

int object_fits_in_room(uint16_t room, uint16_t cell, int kind, int orientation, uint16_t cell2, int kind2,
                        int orientation2)
{
    const Room* r = room_of(room);
    // A cell2 of 0 means no partner, so a partner can never be placed at cell 0.
    const bool second = cell2 != 0;
    if (!r || !placeable(cell, kind, orientation) || (second && !placeable(cell2, kind2, orientation2)))
        return 0;
    // Both objects are marked before any reachability test and stay marked until the function
    // returns; the TrialMarks destructors put the cells back on every return path, the early
    // returns included.
    const TrialMarks marks(cell, kind, orientation);
    std::optional<TrialMarks> marks2;
    if (second)
        marks2.emplace(cell2, kind2, orientation2);
    const int room_kind = r->kind;
    if (!object_access_ok(kind, object_footprint(kind, orientation), room, cell, room_kind))
        return 0;
    if (second && !object_access_ok(kind2, object_footprint(kind2, orientation2), room, cell2, room_kind))
        return 0;
    // Objects already in the room are tested against this room's kind too; those off the map or
    // without a cell are skipped, and the first failure ends the walk.
    const bool others_ok =
        all_of_chain(r->first_object, [](const Thing& t) { return t.object.next_object; }, [&](int, const Thing& t) {
            const int at = thing_cell(t);
            return t.state == STATE_OBJECT_OFF_MAP || at < 0 ||
                   object_access_ok(t.sub_kind, object_footprint(t.sub_kind, t.facing), room,
                                    static_cast<uint16_t>(at), room_kind);
        });
    return others_ok ? 1 : 0;
}

int test_object_placement(uint16_t cell, int kind, int orientation, uint16_t room)
{
    if (!object_fits_in_room(room, cell, kind, orientation, 0, 0, 0))
        return 0;
    // r cannot be null here, because object_fits_in_room returns 0 when room_of finds no record.
    const Room* r = room_of(room);
    // The object is marked again because the marks written inside object_fits_in_room were undone
    // when it returned.
    const TrialMarks marks(cell, kind, orientation);
    const int door = r->door_cell_2;
    const bool nobody_shut_in =
        all_of_chain(r->first_occupant, [](const Thing& t) { return t.next_in_room; }, [&](int index, const Thing& person) {
            // A person who is the user of its target object is tested from that object's in-use
            // cell, the staff one for staff and the patient one for anyone else, and not from
            // where the person's own thing stands.
            int from = thing_cell(person);
            const Thing* target = thing_record(person.target);
            if (target && (target->kind == THING_OBJECT || target->kind == THING_ANIMATED_OBJECT) &&
                target->object.user == index)
                from = target->object.use_cells[person.kind == THING_STAFF ? IN_USE_STAFF : IN_USE_PATIENT];
            return cell_is_reachable(from, door) != 0;
        });
    return nobody_shut_in ? 1 : 0;
}

int check_object_neighbours(uint16_t cell, int kind, int orientation, int player)
{
    // The cells next to the object, then those two cells away.
    static constexpr int16_t AROUND[24] = {-129, -128, -127, -1,   1,    127,  128,  129,  -256, 2,    256,  -2,
                                           -130, -257, -255, -126, 130,  257,  255,  126,  -258, -254, 258,  254};
    if (!placeable(cell, kind, orientation))
        return 0;
    const Rodadezi* hospital = rodadezi_record(player);
    const Room* entrance = hospital ? room_of(hospital->entrance_rooms[0]) : nullptr;
    // With no player record or no entrance room the start cell is 0.
    const int start = entrance ? entrance->door_cell : 0;
    const TrialMarks marks(cell, kind, orientation);
    // Plants and burners skip the test of their own use cell; the reception desk is tested from
    // its staff use cell and every other kind from its patient one.
    if (!passes_in_corridor(kind)) {
        const Footprint& f = object_footprint(kind, orientation);
        const int own = cell_at_offset(cell, f.use_cells[kind == OBJECT_RECEPTION_DESK ? USE_STAFF : USE_PATIENT]);
        if (!cell_is_reachable(start, own))
            return 0;
    }
    for (int16_t offset : AROUND) {
        const int next = cell_at_offset(cell, offset);
        const MapCell* c = map_cell(next);
        // Cells without a map record and cells inside a room are skipped, so only corridor
        // neighbours are tested.
        if (!c || room_at_tile(next))
            continue;
        // Only the first thing on each cell is looked at, and only a plain THING_OBJECT; animated
        // objects, plants and burners are passed over.
        const Thing* t = thing_record(c->first_thing);
        if (!t || t->kind != THING_OBJECT || passes_in_corridor(t->sub_kind))
            continue;
        const int use = cell_at_offset(next, object_footprint(t->sub_kind, t->facing).use_cells[USE_PATIENT]);
        if (!cell_is_reachable(start, use))
            return 0;
    }
    return 1;
}
