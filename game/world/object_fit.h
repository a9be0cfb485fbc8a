// The tests an object must pass to stand where the player points: inside a
// room, the use cells of the room's objects must stay reachable from the
// room's inner door cell and nobody in the room may be shut in; in a
// corridor, the object's own use cell and those of the objects around it
// must stay reachable from the hospital's entrance. Each writes the
// object's marks on the map for the length of the test and puts the cells
// back exactly as they were.
#pragma once
#include <cstddef>
#include <cstdint>

#include "game/world/object_types.h"
#include "game/world/rooms.h"

constexpr int ACCESS_KINDS = 10;

#pragma pack(push, 1)
// Per room kind: the object kinds whose patient use cells, and those whose
// staff and handyman use cells, must be reachable from the room's door.
struct RoomAccess {
    uint8_t patient_count;
    uint8_t patient[ACCESS_KINDS];
    uint8_t staff_count;
    uint8_t staff[ACCESS_KINDS];
};
#pragma pack(pop)
static_assert(sizeof(RoomAccess) == 22);
static_assert(offsetof(RoomAccess, patient) == 1);
static_assert(offsetof(RoomAccess, staff_count) == 11);
static_assert(offsetof(RoomAccess, staff) == 12);

// The room kind's row; null past the table.
const RoomAccess* room_access(int room_kind);

// 1 when the use cells of an object of the kind at the cell, with the
// footprint, are reachable from the room's door_cell_2 as the room kind
// asks (kinds in neither of its lists pass).
int object_access_ok(int kind, const Footprint& footprint, uint16_t room, uint16_t cell, int room_kind);
// 1 when the object (and, with cell2 not 0, its partner) may stand in the
// room: its own use cells and those of every object already on the map in
// the room stay reachable.
int object_fits_in_room(uint16_t room, uint16_t cell, int kind, int orientation, uint16_t cell2, int kind2,
                        int orientation2);
// 1 when the object fits and everybody in the room can still reach the
// room's door from where it stands (or from its object's in-use cell).
int test_object_placement(uint16_t cell, int kind, int orientation, uint16_t room);
// 1 when a corridor object leaves its own use cell and those of the
// objects up to two cells around it reachable from the door of the
// player's first entrance room. The pointer asks for the local player;
// the death sequence asks for the dying patient's owner, so that every
// machine of a network game gets the same answer.
int check_object_neighbours(uint16_t cell, int kind, int orientation, int player);
