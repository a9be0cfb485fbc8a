#include "game/world/blueprints.h"

#include <cstring>

#include "game/core/rodadezi.h"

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

// Nobody marks out a room: these do nothing.
void finish_pending_blueprints() {}
void start_blueprint(int, int) {}
void drag_blueprint(int, int, uint16_t) {}
int confirm_blueprint(int) { return 0; }
void erase_blueprint_marks(int) {}
void build_room_from_blueprint(int) {}
