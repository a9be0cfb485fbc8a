#include "game/world/held_objects.h"

#include <cstddef>
#include <cstring>

#include "game/core/books.h"
#include "game/core/rodadezi.h"
#include "game/world/object_states.h"
#include "game/world/object_types.h"
#include "game/world/things.h"

namespace {

// The entry's bytes in the hospital record (a packed field is never
// addressed directly).
uint8_t* entry_bytes(int player, int i)
{
    Rodadezi* h = rodadezi_record(player);
    if (!h || i < 0 || i >= HELD_ENTRIES)
        return nullptr;
    return reinterpret_cast<uint8_t*>(h) + offsetof(Rodadezi, held_sync) + i * sizeof(uint16_t);
}

} // namespace

uint16_t held_entry(int player, int i)
{
    uint16_t v = 0;
    if (const uint8_t* at = entry_bytes(player, i))
        std::memcpy(&v, at, sizeof v);
    return v;
}

void set_held_entry(int player, int i, uint16_t thing)
{
    if (uint8_t* at = entry_bytes(player, i))
        std::memcpy(at, &thing, sizeof thing);
}

int free_held_entries(int player)
{
    if (!rodadezi_record(player))
        return 0;
    int n = 0;
    for (int i = 0; i < HELD_ENTRIES; ++i)
        n += held_entry(player, i) == 0;
    return n;
}

bool hold_object(int player, uint16_t thing)
{
    if (!rodadezi_record(player))
        return false;
    for (int i = 0; i < HELD_ENTRIES; ++i)
        if (held_entry(player, i) == 0) {
            set_held_entry(player, i, thing);
            return true;
        }
    return false;
}

int held_object_of_kind(int player, int kind)
{
    for (int i = 0; i < HELD_ENTRIES; ++i) {
        const Thing* t = thing_record(held_entry(player, i));
        if (t && t->kind == THING_OBJECT && t->sub_kind == kind && t->owner == player &&
            t->state == STATE_OBJECT_OFF_MAP)
            return i;
    }
    return -1;
}

void refund_held_object(uint16_t thing, int player)
{
    Thing* t = thing_record(thing);
    if (!t)
        return;
    if (const ObjectType* type = object_type(t->sub_kind))
        book_transaction(MONEY_OBJECTS, type->StartCost * HELD_REFUND_PERCENT / 100, 0, static_cast<uint16_t>(player));
    std::memset(t, 0, sizeof *t);
}
