#include "game/world/room_edit.h"

#include <cstring>

#include "game/core/players.h"
#include "game/world/blueprints.h"
#include "game/world/furnishing.h"
#include "game/world/held_objects.h"
#include "game/world/object_states.h"
#include "game/world/objects.h"
#include "game/world/things.h"

namespace {

// The player's room under construction or edit, or null.
Room* blueprint_room_record(int player)
{
    const uint16_t room = blueprint_room(player);
    return room_index_ok(room) ? room_record(room) : nullptr;
}

} // namespace

RoomEditState& room_edit_state()
{
    static RoomEditState state;
    return state;
}

void room_edit_state_reset() { room_edit_state() = RoomEditState{}; }

uint16_t room_waiting_for_clear_door(int player)
{
    const Room* r = blueprint_room_record(player);
    return r && r->awaiting_clear ? blueprint_room(player) : 0;
}

int room_door_clear(uint16_t room)
{
    const Room* r = room_index_ok(room) ? room_record(room) : nullptr;
    if (!r || r->first_occupant != 0)
        return 0;
    const Thing* door = thing_record(find_thing_of_kind_on_cell(r->door_cell, THING_ANIMATED_OBJECT));
    return door && door->object.user != 0 ? 0 : 1;
}

void end_room_door_wait(int player)
{
    // Only a room that waits: the command may come from a peer or a replay
    // at any time, and a room still being built has no walls to furnish.
    Room* r = blueprint_room_record(player);
    if (!r || !r->awaiting_clear)
        return;
    r->state = ROOM_FURNISHING;
    r->awaiting_clear = 0;
}

// Wait for the blueprint record: nothing is finished, lifted or removed.
void finish_room_build(int) {}
void pick_up_object(uint16_t, int) {}
void clear_room_for_rebuild(int) {}
void restore_use_marks(uint16_t) {}
void cancel_room_edit(int) {}
void demolish_room(int) {}
int room_build_in_progress() { return 0; }

void discard_held_objects(int player)
{
    const bool network = is_network_game();
    for (int i = 0; i < HELD_ENTRIES; ++i) {
        const uint16_t index = held_entry(player, i);
        const Thing* t = thing_record(index);
        if (network && t && t->sub_kind == OBJECT_BURNER)
            continue;
        // Only an object off the map is refunded and freed: an entry that
        // names anything else (a damaged save) is just forgotten.
        if (t && (t->kind == THING_OBJECT || t->kind == THING_ANIMATED_OBJECT) && t->state == STATE_OBJECT_OFF_MAP)
            refund_held_object(index, player);
        set_held_entry(player, i, 0);
    }
    if (is_local_player(player)) {
        PlacementState& s = placement_state();
        const uint8_t kept = network ? s.to_place[OBJECT_BURNER] : 0;
        std::memset(s.to_place, 0, sizeof s.to_place);
        s.to_place[OBJECT_BURNER] = kept;
    }
}
