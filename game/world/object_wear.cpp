/*
 * Counts machine use and turns wear into warnings, smoke, repair jobs and explosions, for kinds
 * whose type has a damage animation. Each use raises the use count and queues a repair job once
 * wear passes a third of strength. From the warning share on, the wear check runs, and it may blow
 * the machine up once uses reach strength. Replacing charges the owner's price, resets strength,
 * uses and smoke, and drops the repair job.
 */
#include "game/world/object_wear.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "game/core/books.h"
#include "game/core/players.h"
#include "game/core/random.h"
#include "game/core/rodadezi.h"
#include "game/world/anim_tables.h"
#include "game/world/jobs.h"
#include "game/world/object_search.h"
#include "game/world/object_types.h"
#include "game/world/rooms.h"
#include "game/world/simulation_hooks.h"
#include "game/world/sound_hooks.h"
#include "game/world/sounds.h"
#include "game/world/status_icons.h"
#include "game/world/things.h"

namespace {

Thing* machine_thing(uint16_t thing)
{
    Thing* t = thing_record(thing);
    return t && t->kind == THING_OBJECT && object_type(t->sub_kind) ? t : nullptr;
}

bool wears(int kind)
{
    const ObjectType* type = object_type(kind);
    return type && type->damage_anim != 0;
}

// uses >= percent of strength, in whole numbers.
bool worn_to(const Thing& t, int percent)
{
    // The product is taken in 64 bits; strength 10 at 75 percent gives 750 / 100 = 7, so 7 uses
    // already count as worn.
    return t.object.uses >= static_cast<int64_t>(t.object.strength) * percent / 100;
}

void show_smoke(Thing& t, int puff)
{
    t.object.smoke[puff] = 1;
    const AnimStart* start = anim_start(object_type(t.sub_kind)->damage_anim);
    t.object.damage_frame = start ? start->frame : 0;
}

} // namespace

int use_object_once(int disease_row, uint16_t cell)
{
    const int kind = simulation_hooks().expertise_object_kind(disease_row);
    if (!wears(kind))
        return 0;
    const Room* r = room_at_tile(cell);
    if (const uint16_t object = find_object_in_room(cell, kind, 0, 0, r ? r->owner : 0))
        return count_machine_use(object);
    return 0;
}

int count_machine_use(uint16_t object)
{
    Thing* t = machine_thing(object);
    if (!t || !wears(t->sub_kind))
        return 0;
    const int64_t strength = t->object.strength;
    // The count stops at twice the strength, where the explosion odds below are already certain.
    if (t->object.uses < 2 * strength)
        ++t->object.uses;
    const int64_t uses = t->object.uses;
    // Priority is the wear percent, capped at 100, with strength + 1 keeping the divisor above
    // zero: strength 10 and 8 uses give 800 / 11 = 72.
    if (uses > strength / 3) {
        if (Rodadezi* owner = rodadezi_record(t->owner)) {
            const int64_t priority = std::min<int64_t>(100, uses * 100 / (strength + 1));
            update_job_list(owner->repair_jobs, object, static_cast<int>(priority));
        }
    }
    if (worn_to(*t, WEAR_WARNING_PERCENT))
        return check_object_wear(object);
    return 0;
}

int check_object_wear(uint16_t thing)
{
    Thing* t = machine_thing(thing);
    if (!t || !wears(t->sub_kind))
        return 0;
    if (worn_to(*t, WEAR_WARNING_PERCENT)) {
        if (is_local_player(t->owner))
            sound_hooks().queue_announcement(WEAR_WARNING_ANNOUNCEMENT + t->sub_kind);
        int showing = 0;
        int first_showing = -1;
        for (int i = 0; i < SMOKE_PUFFS; ++i)
            if (t->object.smoke[i]) {
                ++showing;
                if (first_showing < 0)
                    first_showing = i;
            }
        // Below the hiss share, or with no puff lit, one random puff lights. Past it the hiss
        // plays; at the smoke share every puff lights, and a single lit puff gets one of the next
        // two: first lit 2 gives puff 0 or 1. Two lit puffs below the smoke share stay as they
        // are.
        if (worn_to(*t, WEAR_SOUND_PERCENT) && showing > 0) {
            sound_hooks().play_world_sound(Sound::WORN_MACHINE);
            if (worn_to(*t, WEAR_SMOKE_PERCENT)) {
                for (int i = 0; i < SMOKE_PUFFS; ++i)
                    show_smoke(*t, i);
            } else if (showing == 1) {
                show_smoke(*t, static_cast<int>((first_showing + 1 + (game_random() & 1)) % SMOKE_PUFFS));
            }
        } else {
            show_smoke(*t, static_cast<int>(game_random() % SMOKE_PUFFS));
        }
    }
    if (t->object.uses < t->object.strength)
        return 0;
    // Once uses reach strength the machine explodes one time in chance: strength 10 and 10 uses
    // give 15 - 10 + 1 = 6, one in 6; from 15 uses chance is at most 1 and it always explodes.
    const int64_t chance = static_cast<int64_t>(t->object.strength) * 3 / 2 - t->object.uses + 1;
    if (chance > 1 && game_random() % static_cast<uint64_t>(chance) != 0)
        return 0;
    simulation_hooks().explode_machine(thing);
    return 1;
}

void replace_worn_object(uint16_t thing)
{
    Thing* t = machine_thing(thing);
    Rodadezi* owner = t ? rodadezi_record(t->owner) : nullptr;
    if (!owner)
        return;
    const bool local = is_local_player(t->owner);
    const RodadeziObjectKind& own = owner->object_kinds[t->sub_kind];
    const int32_t price = own.price;
    // A balance below the price, or one not above zero, refuses, with a sound only for the local
    // player.
    if (owner->balance < price || owner->balance <= 0) {
        if (local)
            sound_hooks().play_world_sound(Sound::CLOSE);
        return;
    }
    simulation_hooks().book_transaction(MONEY_REPLACEMENT, -price, 0, t->owner);
    t->object.strength = own.strength;
    t->object.uses = 0;
    t->object.damage_frame = 0;
    for (int i = 0; i < SMOKE_PUFFS; ++i)
        t->object.smoke[i] = 0;
    JobList jobs;
    // The scan reads a copy of the list, from its end and over at most JOB_ENTRIES entries, and
    // frees the handyman on this machine's job before the job is removed.
    std::memcpy(&jobs, owner->repair_jobs, sizeof jobs);
    for (int i = std::min<int>(jobs.count, JOB_ENTRIES) - 1; i >= 0; --i) {
        if (jobs.entries[i].thing != thing)
            continue;
        if (jobs.entries[i].handyman != 0)
            simulation_hooks().detach_staff_from_work(jobs.entries[i].handyman);
        break;
    }
    remove_job(owner->repair_jobs, thing);
    clear_status_icon(thing, ICON_REPAIR);
    if (local)
        sound_hooks().play_world_sound(Sound::CLICK);
}
