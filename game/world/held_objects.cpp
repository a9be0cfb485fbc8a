/*
 * Reads and writes the held entries kept in a player's blueprint, counts free ones, finds an entry
 * of a given object kind and refunds a held object. Every access goes through player_blueprint, so
 * for a player without a blueprint held_entry gives 0, no entry counts as free and hold_object
 * refuses.
 */
#include "game/world/held_objects.h"
#include "game/world/simulation_hooks.h"

#include <cstring>

#include "game/core/books.h"
#include "game/world/object_states.h"
#include "game/world/object_types.h"
#include "game/world/things.h"

uint16_t held_entry(int player, int i)
{
    const Blueprint* b = player_blueprint(player);
    return b && i >= 0 && i < HELD_OBJECTS ? b->held[i] : 0;
}

void set_held_entry(int player, int i, uint16_t thing)
{
    if (Blueprint* b = player_blueprint(player); b && i >= 0 && i < HELD_OBJECTS)
        b->held[i] = thing;
}

int free_held_entries(int player)
{
    if (!player_blueprint(player))
        return 0;
    int n = 0;
    for (int i = 0; i < HELD_OBJECTS; ++i)
        n += held_entry(player, i) == 0;
    return n;
}

bool hold_object(int player, uint16_t thing)
{
    for (int i = 0; i < HELD_OBJECTS && player_blueprint(player); ++i)
        if (held_entry(player, i) == 0) {
            set_held_entry(player, i, thing);
            return true;
        }
    return false;
}

int held_object_of_kind(int player, int kind)
{
    for (int i = 0; i < HELD_OBJECTS; ++i) {
        const Thing* t = thing_record(held_entry(player, i));
        // An entry counts only while its record is still an object of this player's and off the
        // map; an id whose record has changed is passed over.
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
        simulation_hooks().book_transaction(MONEY_OBJECTS, type->StartCost * HELD_REFUND_PERCENT / 100, 0,
                                            static_cast<uint16_t>(player));
    // The record is cleared even when the kind has no type and nothing was booked.
    std::memset(t, 0, sizeof *t);
}
