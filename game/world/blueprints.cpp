#include "game/world/blueprints.h"

#include <cstring>

#include "game/sim/rodadezi.h"

// Seam until blueprints are built.
void finish_pending_blueprints() {}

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
