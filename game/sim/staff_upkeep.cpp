// Staff upkeep: tiredness, happiness and discontent at every needs step,
// the mood of the surroundings, walking speed and rest.
#include <algorithm>
#include <cstdlib>

#include "game/core/random.h"
#include "game/core/ticks.h"
#include "game/sim/level_tables.h"
#include "game/sim/needs.h"
#include "game/sim/sim_state.h"
#include "game/sim/staff.h"
#include "game/sim/staff_duty.h"
#include "game/world/map.h"
#include "game/world/plants.h"
#include "game/world/rooms.h"
#include "game/world/staff_calls.h"
#include "game/world/status_icons.h"
#include "game/world/things.h"

namespace {

// Status icon ids passed to set_status_icon and clear_status_icon.
constexpr int ICON_TIRED = 10;
constexpr int ICON_HOT = 17;
constexpr int ICON_COLD = 18;
// Compared against Room::kind, which room_kind_of returns.
constexpr uint8_t ROOM_TRAINING = 22;
constexpr uint8_t ROOM_STAFF_ROOM = 25;
// Added to LIST_FIRST_OBJECT to reach the player's list of plants.
constexpr int OBJECT_KIND_PLANT = 45;
constexpr int PLANT_REACH = 5;   // cells in x and in y
constexpr int PLANT_WILTING = 2; // dry frames from which a plant counts as wilting
// Vomit costs one point of mood; every other counted litter code costs two.
constexpr uint8_t LITTER_VOMIT = 5;
// Checked once per needs step while tiredness is above CrackUpTired.
constexpr int CRACK_UP_ODDS = 1000;

// Returns null both for a missing record and for a thing that is not staff, so callers need only
// one check.
Thing* staff_record(uint16_t staff)
{
    Thing* t = thing_record(staff);
    return t && t->kind == THING_STAFF ? t : nullptr;
}

// Gives 0 when outside any room or when the room record is missing, so 0 never matches the room
// kinds tested here.
int room_kind_of(const Thing& t)
{
    const Room* r = t.room != 0 ? room_record(static_cast<int>(t.room)) : nullptr;
    return r ? r->kind : 0;
}

// Does not clamp; update_staff_needs clamps happiness after all of a step's changes.
void add_happiness(Thing& t, int change) { t.happiness = static_cast<int16_t>(t.happiness + change); }

// What the litter of a cell does to a staff member's mood.
int litter_mood(int x, int y)
{
    if (!on_map(x, y))
        return 0;
    const MapCell* c = map_cell(cell_index(x, y));
    const uint8_t litter = c ? c->tile_bits & TILE_LITTER_MASK : 0;
    // Codes 0, 7 and 8 leave mood alone. For example, the four neighbours each holding code 3 give
    // -8.
    if (litter == 0 || litter == 7 || litter == 8)
        return 0;
    return litter == LITTER_VOMIT ? -1 : -2;
}

} // namespace

// Positions keep the cell in their high bits, so x >> 8 is the cell column.
void staff_surroundings_mood(uint16_t staff)
{
    Thing* t = staff_record(staff);
    // list_head is per player, so an owner outside the player range is skipped.
    if (!t || t->owner >= MAX_PLAYERS)
        return;
    const int x = t->x >> 8, y = t->y >> 8;
    int index = list_head(t->owner, LIST_FIRST_OBJECT + OBJECT_KIND_PLANT);
    // The guard stops the walk after MAX_THINGS steps even if next_of_kind links ever form a
    // cycle.
    for (int guard = 0; guard < MAX_THINGS && index > 0; ++guard) {
        const Thing* p = thing_record(index);
        if (!p)
            break;
        // Only plants outside rooms count, within PLANT_REACH cells on both axes, so the area is
        // an 11 by 11 square.
        if (p->object.room == 0 && std::abs((p->x >> 8) - x) <= PLANT_REACH &&
            std::abs((p->y >> 8) - y) <= PLANT_REACH) {
            // For example, water 240 gives (160)/80 = 2, which is wilting and costs -1; water 241
            // gives 1 and adds +1. Each plant in reach moves happiness by one.
            const int dry = (400 - plant_water(static_cast<uint16_t>(index))) / 80;
            add_happiness(*t, dry >= PLANT_WILTING ? -1 : 1);
        }
        index = p->object.next_of_kind;
    }
    // Litter counts only for staff standing outside rooms.
    if (t->room != 0)
        return;
    add_happiness(*t, litter_mood(x, y) + litter_mood(x + 1, y) + litter_mood(x - 1, y) + litter_mood(x, y + 1) +
                          litter_mood(x, y - 1));
}

void set_staff_walk_speed(uint16_t staff)
{
    Thing* t = staff_record(staff);
    // Speed changes only when the figure stands exactly at a cell centre, where the low byte is
    // 0x80.
    if (!t || (t->x & 0xFF) != 0x80 || (t->y & 0xFF) != 0x80)
        return;
    const GlobalValues& gbv = level_tables().gbv;
    // The code is skill tens plus tiredness units. A doctor above DoctorThreshold who is not
    // VeryTired gives 20 + 3 = 23, so speed 32. A training room forces 31, which gives the slow
    // speed.
    const int tired = t->staff.tiredness > gbv.CrackUpTired ? 1 : t->staff.tiredness > gbv.VeryTired ? 2 : 3;
    const int skill = t->staff.skill >= gbv.ConsultantThreshold ? 30 : t->staff.skill > gbv.DoctorThreshold ? 20 : 10;
    const int code = room_kind_of(*t) == ROOM_TRAINING ? 31 : skill + tired;
    if (code == 33) {
        t->speed = 64;
        t->frame_ticks = 1;
    } else if (code == 23 || code == 32) {
        t->speed = 32;
        t->frame_ticks = 1;
    } else {
        t->speed = 16;
        t->frame_ticks = 2;
    }
}

void update_staff_needs(uint16_t staff)
{
    Thing* t = staff_record(staff);
    if (!t || t->owner >= MAX_PLAYERS || sim_state().rat_hunt || t->sub_kind == STAFF_RECEPTIONIST)
        return;
    const GlobalValues& gbv = level_tables().gbv;
    // The tick is cut to 16 bits to match next_needs_tick, so the due test has to handle wrap.
    const uint16_t now = static_cast<uint16_t>(game_clock().tick);
    const uint16_t ahead = static_cast<uint16_t>(t->next_needs_tick - now);
    // Passed, or so far ahead that the counter must have wrapped.
    const bool due = now > t->next_needs_tick || (ahead != 0 && ahead > gbv.ModifyFreq);
    if (!due)
        return;
    t->next_needs_tick = static_cast<uint16_t>(now + gbv.ModifyFreq);

    // Walk speed reads the tiredness from before this step's gain.
    set_staff_walk_speed(staff);
    warmth_need(staff);
    staff_surroundings_mood(staff);
    // Wandering staff and staff in the staff room gain no tiredness.
    if (t->state != STAFF_STATE_WANDER && room_kind_of(*t) != ROOM_STAFF_ROOM)
        t->staff.tiredness = static_cast<int16_t>(std::min(t->staff.tiredness + gbv.WorkLight, 1000));
    // Between NotTired and CrackUpTired neither happiness nor the tired icon changes.
    if (t->staff.tiredness > gbv.CrackUpTired) {
        if (game_random() % CRACK_UP_ODDS == 0)
            staff_crack_up(staff);
        set_status_icon(staff, ICON_TIRED);
        add_happiness(*t, -1);
    } else if (t->staff.tiredness < gbv.NotTired) {
        clear_status_icon(staff, ICON_TIRED);
        add_happiness(*t, 1);
    }
    // The hot and cold icons are set here but never cleared here.
    if (t->warmth > 80) {
        add_happiness(*t, -1);
        set_status_icon(staff, ICON_HOT);
    } else if (t->warmth < 20) {
        add_happiness(*t, -1);
        set_status_icon(staff, ICON_COLD);
    }
    // Discontent follows the unclamped happiness of this step.
    if (t->happiness < gbv.Unhappy)
        ++t->staff.discontent;
    else if (t->happiness > gbv.Happy)
        --t->staff.discontent;
    // All three clamps come last, so the steps above may push the values out of range in between.
    t->happiness = static_cast<int16_t>(std::clamp<int>(t->happiness, 0, 100));
    t->staff.tiredness = static_cast<int16_t>(std::clamp<int>(t->staff.tiredness, 0, 1000));
    t->staff.discontent = static_cast<int16_t>(std::max<int>(t->staff.discontent, 0));
}

void recover_tiredness(uint16_t staff, int amount)
{
    Thing* t = staff_record(staff);
    if (!t)
        return;
    const GlobalValues& gbv = level_tables().gbv;
    // Above RecoveryFactor/2 the amount is rescaled by tiredness. With RecoveryFactor 400 and
    // amount 10: tiredness 800 gives 5 and tiredness 300 gives 13, each at least RecoveryMinimum.
    if (t->staff.tiredness > gbv.RecoveryFactor / 2) {
        amount = gbv.RecoveryFactor * amount / t->staff.tiredness;
        amount = std::max<int>(amount, gbv.RecoveryMinimum);
    }
    t->staff.tiredness = static_cast<int16_t>(std::max(t->staff.tiredness - amount, 0));
    // Every call adds one point of happiness, up to 100.
    t->happiness = static_cast<int16_t>(std::min(t->happiness + 1, 100));
}

int count_rested_doctors(int player)
{
    const uint16_t tired = level_tables().gbv.Tired;
    int count = 0;
    // The scan stops at the first missing record.
    for (int i = 1; i < MAX_THINGS; ++i) {
        const Thing* t = thing_record(i);
        if (!t)
            break;
        if (t->kind == THING_STAFF && t->owner == player &&
            (t->sub_kind == STAFF_DOCTOR || t->sub_kind == STAFF_FIFTH) && t->staff.tiredness < tired)
            ++count;
    }
    return count;
}
