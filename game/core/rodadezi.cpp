#include "game/core/rodadezi.h"

#include <cstring>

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

bool shared_fields_equal(const Rodadezi& a, const Rodadezi& b)
{
    Rodadezi x;
    Rodadezi y;
    std::memcpy(&x, &a, sizeof x);
    std::memcpy(&y, &b, sizeof y);
    for (const LocalOnlyField& f : LOCAL_ONLY_FIELDS) {
        std::memset(reinterpret_cast<uint8_t*>(&x) + f.offset, 0, f.size);
        std::memset(reinterpret_cast<uint8_t*>(&y) + f.offset, 0, f.size);
    }
    return std::memcmp(&x, &y, sizeof x) == 0;
}
