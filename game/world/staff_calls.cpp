#include "game/world/staff_calls.h"

#include <cstring>

#include "game/core/memory_areas.h"
#include "game/core/players.h"

namespace {

uint8_t* entry_bytes(int player, int entry)
{
    uint8_t* heads = area_data(AREA_LISTHEAD);
    if (!heads || player < 0 || player >= MAX_PLAYERS || entry < 0 || entry >= LIST_HEADS)
        return nullptr;
    return heads + (player * LIST_HEADS + entry) * sizeof(uint16_t);
}

} // namespace

uint16_t list_head(int player, int entry)
{
    uint16_t value = 0;
    if (const uint8_t* bytes = entry_bytes(player, entry))
        std::memcpy(&value, bytes, sizeof value);
    return value;
}

void set_list_head(int player, int entry, uint16_t value)
{
    if (uint8_t* bytes = entry_bytes(player, entry))
        std::memcpy(bytes, &value, sizeof value);
}

// Note and forget nothing: there is no treatable-disease list yet, nor a
// staff call.
void note_diseases_for_room(uint16_t) {}
// Until staff calls are built there is no call to answer.
void find_staff_call_for(uint16_t) {}
void forget_diseases_for_room(uint16_t) {}
void clear_room_staff_calls(uint16_t) {}
// Leaves the list heads as they are: no room is entered as the first of
// its kind yet.
void update_first_room_of_kind(uint16_t) {}
