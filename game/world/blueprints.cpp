#include "game/world/blueprints.h"

#include <cstring>

#include "game/core/rodadezi.h"
#include "game/world/object_types.h"
#include "game/world/rooms.h"
#include "game/world/routing.h"
#include "game/world/things.h"

uint16_t blueprint_room(int player)
{
    const Rodadezi* hospital = rodadezi_record(player);
    if (!hospital)
        return 0;
    uint16_t room;
    std::memcpy(&room, hospital->blueprint + BLUEPRINT_ROOM, sizeof room);
    return room;
}

void set_blueprint_room(int player, uint16_t room)
{
    if (Rodadezi* hospital = rodadezi_record(player))
        std::memcpy(hospital->blueprint + BLUEPRINT_ROOM, &room, sizeof room);
}

int blueprint_keeps_access(int player)
{
    const Rodadezi* hospital = rodadezi_record(player);
    const Room* entrance =
        hospital && room_index_ok(hospital->entrance_rooms[0]) ? room_record(hospital->entrance_rooms[0]) : nullptr;
    int start = entrance ? entrance->door_cell : 0;
    for (int i = 1; i < MAX_ROOMS; ++i) {
        const Room* r = room_record(i);
        if (!r)
            break;
        if (r->kind == 0 || r->kind == ROOM_ENTRANCE || r->kind == ROOM_RECEPTION || r->state == ROOM_BUILDING ||
            r->owner != player)
            continue;
        if (!cell_is_reachable(start, r->door_cell))
            return 0;
        start = r->door_cell;
    }
    for (int i = 1; i < MAX_THINGS; ++i) {
        const Thing* t = thing_record(i);
        if (!t)
            break;
        if (t->kind != THING_OBJECT || t->sub_kind != OBJECT_RECEPTION_DESK || t->owner != player)
            continue;
        if (!cell_is_reachable(start, t->object.use_cells[USE_STAFF]) ||
            !cell_is_reachable(start, t->object.use_cells[USE_PATIENT]))
            return 0;
    }
    return 1;
}

// Nobody marks out a room: these do nothing.
void finish_pending_blueprints() {}
void start_blueprint(int, int) {}
void drag_blueprint(int, int, uint16_t) {}
int confirm_blueprint(int) { return 0; }
void erase_blueprint_marks(int) {}
void build_room_from_blueprint(int) {}
