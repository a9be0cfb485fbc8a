// Objects: placing, ordering, picking up and replacing them, clearing a
// cell, calling a handyman to a machine, and the rat hunt's shots.
#include "game/session/handlers.h"

#include "game/core/rodadezi.h"
#include "game/sim/awards.h"
#include "game/sim/events.h"
#include "game/sound/sound.h"
#include "game/ui/confirm_box.h"
#include "game/ui/window_system.h"
#include "game/world/effect_things.h"
#include "game/world/furnishing.h"
#include "game/world/jobs.h"
#include "game/world/objects.h"
#include "game/world/room_edit.h"
#include "game/world/sounds.h"
#include "game/world/status_icons.h"
#include "game/world/things.h"

// The low byte of arg2 and the high byte go to place_object as two separate values. Only a nonzero
// result counts as placed; then the local player hears the sound and moves on to the next ordered
// object.
bool cmd_place_object(int p, CommandRecord& r)
{
    const uint16_t placed = place_object(r.arg1, r.arg2 & 0xFF, r.arg2 >> 8, p);
    if (placed && is_local_player(p)) {
        local_sound(Sound::PLACE);
        place_next_object();
    }
    return false;
}

bool cmd_clear_cell(int p, CommandRecord& r)
{
    // The cell is cleared on every machine; only the sound stays local.
    clear_cell_objects(r.arg1, p);
    if (is_local_player(p))
        local_sound(Sound::PLACE);
    return false;
}

bool cmd_list_corridor_objects(int p, CommandRecord&)
{
    // This changes only the local player's window state and its object list, so other machines do
    // nothing.
    if (is_local_player(p)) {
        window_state().choice = 1;
        list_room_objects(3);
    }
    return false;
}

bool cmd_order_object(int p, CommandRecord& r)
{
    // The order list is kept only on the local machine, so peers ignore this record.
    if (is_local_player(p))
        add_object_to_place(r.arg1, r.arg2);
    return false;
}

bool cmd_place_ordered_objects(int p, CommandRecord&)
{
    if (!is_local_player(p))
        return false;
    close_open_window();
    // With nothing ordered this yields 0 and no placement starts, but the window still closes and
    // the menu bar unlocks.
    if (const int kind = first_object_to_place())
        begin_object_placement(kind, 2, 0, 0);
    unlock_menu_bar();
    return false;
}

bool cmd_pick_up_object(int p, CommandRecord& r)
{
    // A player lifts only objects of its own hospital: a record that names
    // another player's object does nothing, on every machine alike.
    const Thing* object = thing_record(r.arg1);
    // This check runs before pick_up_object, so no machine lifts another hospital's object.
    if (!object || object->owner != p)
        return false;
    pick_up_object(r.arg1, r.arg2 & 0xFF);
    if (is_local_player(p))
        local_sound(Sound::PICK_UP_OBJECT);
    return false;
}

bool cmd_unorder_object(int p, CommandRecord& r)
{
    if (is_local_player(p))
        reduce_order_count(r.arg1, r.arg2);
    return false;
}

bool cmd_call_handyman(int p, CommandRecord& r)
{
    if (Rodadezi* h = rodadezi_record(p))
        update_job_list(h->repair_jobs, r.arg1, PRIORITY_URGENT);
    // The icon is set even when the player record is missing and no job was queued.
    set_status_icon(r.arg1, ICON_REPAIR);
    return false;
}

bool cmd_replace_machine(int p, CommandRecord& r)
{
    if (is_local_player(p))
        close_confirm_box(0);
    replace_worn_object(r.arg1);
    return false;
}

bool cmd_shoot(int p, CommandRecord& r)
{
    Rodadezi* h = rodadezi_record(p);
    if (!h)
        return false;
    const uint16_t target = r.arg1;
    const int weapon = r.arg2 & 0xFF;
    // arg2 packs the weapon in its low byte and the hit flag in its high byte. For example, 0x0102
    // gives weapon 2 with a hit.
    const bool hit = (r.arg2 >> 8) != 0;
    // Only a rat is ever hit or blasted: a shot at anything else misses.
    const Thing* t = thing_of_kind(target, THING_RAT);
    const bool rat = t != nullptr;
    // -1 means not a rat, so the blast, the floating number and the litter are skipped.
    const int cell = rat ? thing_cell(*t) : -1;
    if (weapon == 3) {
        if (cell >= 0)
            rat_blast(static_cast<uint16_t>(cell), p);
    } else if (is_local_player(p)) {
        local_sound(weapon == 1 ? Sound::SHOT_1 : weapon == 2 ? Sound::SHOT_2 : Sound::SHOT);
    }
    // Every machine counts the hospital's shots, but only the local machine counts its yearly
    // statistics.
    h->shots_fired = static_cast<uint16_t>(h->shots_fired + 1);
    YearlyStatistics& year = awards_state().statistics;
    if (is_local_player(p))
        ++year.shots_fired;
    if (!hit || !rat)
        return false;
    h->rats_shot = static_cast<uint16_t>(h->rats_shot + 1);
    if (is_local_player(p))
        ++year.rats_shot;
    if (is_local_player(p))
        local_sound(Sound::HIT);
    // Adding in unsigned arithmetic makes an overflow wrap instead of being undefined.
    h->score = static_cast<int32_t>(static_cast<uint32_t>(h->score) + 1);
    if (cell >= 0) {
        spawn_floating_number(0, 1, static_cast<uint16_t>(cell), 0, 64);
        leave_shot_rat_litter(cell, p);
    }
    // The thing is deleted last, since t and cell were read from it above.
    delete_thing(target);
    return false;
}
