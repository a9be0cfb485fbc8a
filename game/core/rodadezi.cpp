#include "game/core/rodadezi.h"

#include "game/core/memory_areas.h"
#include "game/core/players.h"

Rodadezi* rodadezi_record(int player)
{
    uint8_t* area = area_data(AREA_RODADEZI);
    if (!area || player < 0 || player >= MAX_PLAYERS)
        return nullptr;
    return reinterpret_cast<Rodadezi*>(area + static_cast<size_t>(player) * sizeof(Rodadezi));
}

ControlBlock* control_block() { return reinterpret_cast<ControlBlock*>(area_data(AREA_CONTROL)); }
