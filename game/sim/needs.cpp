/*
 * Runs the needs of patients who walk or wait in the corridors. update_patient_needs runs on every
 * call but does its full step only once next_needs_tick comes round; it folds warmth, plants and
 * litter into happiness, nausea, thirst, bowel and waiting time. try_idle_action turns those
 * counters into one-off animations: start_object_action saves the state, frame and mirror flag,
 * and patient_one_off_action_state restores them at the end of the cycle and drops any litter that
 * is owed. Warmth comes from a room's heater count, or, outside rooms, from the owner's corridor
 * radiators, kept as a heat table for each player that is rebuilt at most once per thing pass. The
 * toilet states chain through script entries, using fail_state and return_state to choose the next
 * state.
 */
#include "game/sim/needs.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iterator>

#include "game/core/players.h"
#include "game/core/random.h"
#include "game/core/rodadezi.h"
#include "game/core/ticks.h"
#include "game/sim/events.h"
#include "game/sim/level_tables.h"
#include "game/sim/patient_tables.h"
#include "game/sim/patients.h"
#include "game/sim/script_entries.h"
#include "game/sim/treatment.h"
#include "game/world/animation.h"
#include "game/world/map.h"
#include "game/world/object_search.h"
#include "game/world/object_types.h"
#include "game/world/person_animations.h"
#include "game/world/rooms.h"
#include "game/world/scripts.h"
#include "game/world/status_icons.h"
#include "game/world/thing_pass.h"
#include "game/world/things.h"
#include "game/world/walk_states.h"

namespace {

constexpr int OBJECT_RADIATOR = 44;
constexpr int OBJECT_TOILET = 51;
constexpr int OBJECT_SINK = 32;
// The reach limits each axis on its own, so a radiator warms a 17 by 17 square of cells centred on
// it.
constexpr int RADIATOR_REACH = 8;
constexpr int ROOM_HEAT = 1250;
// The comfortable warmth band: above 80 a patient gains nausea and loses happiness, below 20 it
// only loses happiness.
constexpr int WARM = 80;
constexpr int COLD = 20;
// Above this warmth a patient loses 2 refreshment in each warmth step, on top of the 1 it loses in
// each needs step.
constexpr int WARM_THIRST = 60;
constexpr int THIRSTY_BELOW = 30;
// The emergency_state value at which an emergency patient's time has run out.
constexpr int EMERGENCY_OUT_OF_TIME = 2;
constexpr int NAUSEA_AFTER_VOMIT = 5;
constexpr int ACTION_HEALTH_COST = -10;
constexpr int IDLE_CHANCE = 200;
constexpr int LITTER_CHANCE = 10;
constexpr int LITTER_KINDS = 3;
constexpr int LAST_NON_VISUAL_STEP = 15; // a disease above this washes its hands

int16_t clamp16(int v, int low, int high) { return static_cast<int16_t>(v < low ? low : v > high ? high : v); }

void add_nausea(Thing& t, int amount) { t.patient.nausea = clamp16(t.patient.nausea + amount, 0, 32767); }

// The tick has reached next_needs_tick on 16 bits.
bool needs_due(const Thing& t)
{
    // Both sides are 16-bit, and the difference is taken in int. Example: now 5 and next 65530
    // gives a difference of 65525, above 32767, so the step is due. When now equals next, the step
    // is not yet due.
    const uint16_t now = static_cast<uint16_t>(game_clock().tick);
    return now > t.next_needs_tick || t.next_needs_tick - now > 32767;
}

bool idle_condition_holds(const Thing& t, uint16_t condition)
{
    // waiting_time is read as signed. Example: LeaveMax 40 means half is passed above 20 and three
    // quarters above 30. Unknown condition codes never hold.
    const int waited = static_cast<int16_t>(t.patient.waiting_time);
    const int leave = level_tables().gbv.LeaveMax;
    switch (condition) {
    case IDLE_ALWAYS:
        return true;
    case IDLE_WAITED_HALF:
        return waited > leave / 2;
    case IDLE_WAITED_THREE_QUARTERS:
    case IDLE_WAITED_THREE_QUARTERS_TOO:
        return waited > leave * 3 / 4;
    default:
        return false;
    }
}

bool idle_row_allowed(const Thing& t, const IdleActionRow& row)
{
    // A disease or capability of 0 in a row places no limit. A facing counts only for facings 0-3
    // that the row lists, unless the row accepts any facing.
    if (row.disease != 0 && row.disease != t.patient.disease)
        return false;
    if (row.capability != 0 && !model_can(t.sub_kind, row.capability))
        return false;
    const bool facing = t.facing < 4 && row.facings[t.facing];
    return (facing || row.any_facing) && idle_condition_holds(t, row.condition);
}

} // namespace

bool room_or_blueprint_cell(int cell) { return room_number_at_tile(cell) != 0 || on_blueprint_floor(cell); }

namespace {

// The player's radiators as the heat rule walks them (the list of the kind,
// at most once round the thing table): for each, its column and row and
// RADIATOR_IN_CORRIDOR when it stands outside every room, or 0 for one that
// warms no corridor. The count walked.
constexpr uint32_t RADIATOR_IN_CORRIDOR = 0x10000;
int walk_radiators(int player, uint32_t* out)
{
    int n = 0;
    uint16_t radiator = random_object_of_kind(OBJECT_RADIATOR, 0, 0, player);
    // The guard stops the walk after MAX_THINGS radiators, so the out buffer, which callers size
    // to MAX_THINGS, cannot overrun.
    for (int guard = 0; radiator != 0 && guard < MAX_THINGS; ++guard) {
        const Thing* o = thing_record(radiator);
        // Packed as column in bits 0-7, row in bits 8-15 and the corridor flag in bit 16;
        // positions are fixed-point, and >> 8 gives the cell. A missing record or a radiator
        // inside a room gives 0.
        out[n++] = o && o->object.room == 0
                       ? static_cast<uint32_t>(o->x >> 8) | static_cast<uint32_t>(o->y >> 8) << 8 | RADIATOR_IN_CORRIDOR
                       : 0;
        radiator = next_object_of_kind(radiator);
    }
    return n;
}

// The warmth that one radiator gives a cell dx, dy away from it.
int radiator_heat(int level, int dx, int dy)
{
    // dx and dy are distances of 0 or more. Example: level 30 (heating level 3), dx 2 and dy 1
    // give 30 / 3 = 10; 8 and 8 give 1. The radiator's own cell gets 0.
    return dx <= RADIATOR_REACH && dy <= RADIATOR_REACH && dx + dy > 0 ? level / (dx + dy) : 0;
}

// The corridor warmth at column x, row y from the walked radiators.
int corridor_heat_of(const uint32_t* radiators, int count, int level, int x, int y)
{
    // For any cell on the map this gives the same sum as fill_corridor_heat, because radiator_heat
    // is 0 outside the reach square; the debug check in local_heat depends on this.
    int heat = 0;
    for (int i = 0; i < count; ++i)
        if (radiators[i] & RADIATOR_IN_CORRIDOR)
            heat += radiator_heat(level, std::abs(static_cast<int>(radiators[i] & 0xFF) - x),
                                  std::abs(static_cast<int>(radiators[i] >> 8 & 0xFF) - y));
    return heat;
}

// One hospital's corridor warmth of every cell of the map, kept during a
// thing pass (game/world/thing_pass.h): within a pass no radiator is put
// down, taken up or moved, and the heating level stays. It is derived from
// the things and the hospital's record alone and is neither saved nor
// hashed.
struct CorridorHeat {
    // Indexed by cell_index(x, y); every cell is cleared and summed again on each refill.
    int32_t heat[MAP_CELLS];
    uint32_t radiators[MAX_THINGS]; // the walk it was made from
    int count = 0;
    int level = 0;
    uint32_t checked_in = 0; // the pass that last found it up to date
};

CorridorHeat& corridor_heat(int player)
{
    // The tables are static and so start zeroed: checked_in 0 never equals a real pass, so the
    // first call in a pass always walks.
    static CorridorHeat tables[MAX_PLAYERS];
    return tables[player];
}

void fill_corridor_heat(CorridorHeat& c)
{
    std::fill(std::begin(c.heat), std::end(c.heat), 0);
    for (int i = 0; i < c.count; ++i) {
        if (!(c.radiators[i] & RADIATOR_IN_CORRIDOR))
            continue;
        const int rx = static_cast<int>(c.radiators[i] & 0xFF);
        const int ry = static_cast<int>(c.radiators[i] >> 8 & 0xFF);
        // The loops cover only the radiator's reach square, clipped to the map edges, instead of
        // the whole map for each radiator.
        for (int y = std::max(ry - RADIATOR_REACH, 0); y <= std::min(ry + RADIATOR_REACH, MAP_SIZE - 1); ++y)
            for (int x = std::max(rx - RADIATOR_REACH, 0); x <= std::min(rx + RADIATOR_REACH, MAP_SIZE - 1); ++x)
                c.heat[cell_index(x, y)] += radiator_heat(c.level, std::abs(rx - x), std::abs(ry - y));
    }
}

// The table of the player brought up to date, once a pass.
const CorridorHeat& corridor_heat_for_pass(int player, int level, uint32_t pass)
{
    CorridorHeat& c = corridor_heat(player);
    // A second query in the same pass uses the table without walking the radiators again.
    if (c.checked_in == pass)
        return c;
    // Static, so the MAX_THINGS-entry buffer is not placed on the stack on each call.
    static uint32_t walked[MAX_THINGS];
    const int n = walk_radiators(player, walked);
    // The whole packed list is compared in order. Any change in the count, a position, a room flag
    // or the heating level refills the table; otherwise the old heat stays.
    if (n != c.count || level != c.level || !std::equal(walked, walked + n, c.radiators)) {
        std::copy(walked, walked + n, c.radiators);
        c.count = n;
        c.level = level;
        fill_corridor_heat(c);
    }
    // Set even when nothing changed, so the walk runs at most once per pass.
    c.checked_in = pass;
    return c;
}

} // namespace

int local_heat(uint16_t person)
{
    const Thing* t = thing_record(person);
    const Rodadezi* h = t ? rodadezi_record(t->owner) : nullptr;
    if (!t || !h)
        return 0;
    // Example: heating level 3 gives 30 as the strength of each corridor radiator. At 0 nobody is
    // warmed anywhere, not even in rooms.
    const int level = h->heating_level * 10;
    if (level == 0)
        return 0;
    if (t->room != 0) {
        const Room* r = room_index_ok(static_cast<int>(t->room)) ? room_record(static_cast<int>(t->room)) : nullptr;
        const int area = r ? r->width * r->height : 0;
        // Room heat ignores the heating level. Example: 2 heaters in a 5 by 5 room give 2 × 1250 /
        // 25 = 100; a room of unknown size or zero area gives 0.
        return area > 0 ? r->heater_count * ROOM_HEAT / area : 0;
    }
    const int x = t->x >> 8;
    const int y = t->y >> 8;
    const uint32_t pass = thing_pass();
    // Pass 0 means no thing pass is running. Cells off the map skip the table, which holds map
    // cells only.
    if (pass != 0 && x < MAP_SIZE && y < MAP_SIZE) {
        const int heat = corridor_heat_for_pass(t->owner, level, pass).heat[cell_index(x, y)];
#ifndef NDEBUG
        // A build with checks walks the radiators as well and stops the
        // program when the two differ: a radiator put down, taken up or
        // moved during a pass.
        static uint32_t walked[MAX_THINGS];
        if (heat != corridor_heat_of(walked, walk_radiators(t->owner, walked), level, x, y)) {
            std::fprintf(stderr, "needs: the radiators changed during a thing pass\n");
            std::abort();
        }
#endif
        return heat;
    }
    // Outside a pass, the radiators are walked and summed for this one cell.
    static uint32_t walked[MAX_THINGS];
    return corridor_heat_of(walked, walk_radiators(t->owner, walked), level, x, y);
}

void warmth_need(uint16_t person)
{
    Thing* t = thing_record(person);
    if (!t || !is_person(*t))
        return;
    const int heat = local_heat(person);
    // The warmth moves one point per call towards the heat. Example: warmth 50 under heat 100
    // becomes 51. It never jumps.
    int warmth = t->warmth;
    if (warmth < heat)
        ++warmth;
    else if (warmth > heat)
        --warmth;
    if (t->kind == THING_PATIENT && warmth > WARM_THIRST)
        t->patient.refreshment = static_cast<int16_t>(t->patient.refreshment - 2);
    t->warmth = clamp16(warmth, 0, 100);
}

void plants_step(uint16_t patient)
{
    Thing* p = patient_record(patient);
    if (!p)
        return;
    Thing& t = *p;
    const int x = t.x >> 8;
    const int y = t.y >> 8;
    int total = 0;
    // The rows are read until the first inactive one. A plant counts once for each row whose
    // object kind finds it within that row's square radius, and only when it stands outside rooms.
    for (const SurroundingsRow& row : SURROUNDINGS) {
        if (!row.active)
            break;
        uint16_t object = random_object_of_kind(row.object_kind, 0, 0, t.owner);
        for (int guard = 0; object != 0 && guard < MAX_THINGS; ++guard) {
            const Thing* o = thing_record(object);
            if (o && o->sub_kind == OBJECT_PLANT && o->object.room == 0 && std::abs((o->x >> 8) - x) <= row.radius &&
                std::abs((o->y >> 8) - y) <= row.radius)
                total += static_cast<int16_t>(o->object.after_frame) < 0 ? -1 : 1;
            object = next_object_of_kind(object);
        }
    }
    // Only the sign of the net count matters: each step moves nausea and happiness by exactly one
    // point.
    if (total < 0) {
        add_nausea(t, 1);
        t.happiness = static_cast<int16_t>(t.happiness - 1);
    } else if (total > 0) {
        add_nausea(t, -1);
        t.happiness = static_cast<int16_t>(t.happiness + 1);
    }
    // A waiting patient whose model can sit but whose last script entry was not the bench entry
    // loses one more happiness point.
    if (t.state == PATIENT_WAIT && model_can(t.sub_kind, CAN_SIT) && t.last_entry != ENTRY_PATIENT_BENCH)
        t.happiness = static_cast<int16_t>(t.happiness - 1);
}

void litter_step(uint16_t patient)
{
    Thing* p = patient_record(patient);
    if (!p || p->room != 0)
        return;
    Thing& t = *p;
    const int here = thing_cell(t);
    if (here < 0)
        return;
    // Each neighbouring cell adds its own effect, so litter on several cells adds up within one
    // step.
    for (const CellStep& s : NEIGHBOUR_STEPS) {
        const int cell = cell_step(here, s.dx, s.dy);
        const MapCell* c = cell >= 0 ? map_cell(cell) : nullptr;
        if (!c)
            continue;
        const int kind = c->tile_bits & TILE_LITTER_MASK;
        // Kinds 0, 7 and 8 have no effect on the patient.
        if (kind == 0 || kind == 7 || kind == 8)
            continue;
        // Example: a patient next to one vomit and one other piece of litter gains 3 nausea, loses
        // 3 happiness and gains 3 litter urge.
        if (kind == LITTER_VOMIT || kind == LITTER_PUDDLE) {
            add_nausea(t, 1);
            t.happiness = static_cast<int16_t>(t.happiness - 2);
            t.patient.litter_urge = static_cast<uint16_t>(t.patient.litter_urge + 2);
        } else {
            add_nausea(t, 2);
            t.happiness = static_cast<int16_t>(t.happiness - 1);
            t.patient.litter_urge = static_cast<uint16_t>(t.patient.litter_urge + 1);
        }
    }
}

void update_patient_needs(uint16_t patient)
{
    Thing* p = patient_record(patient);
    if (!p)
        return;
    Thing& t = *p;
    // Emergency patients skip every other need. Once time runs out they take -1000 health and lose
    // the emergency flag and icon. Until then, any health change held in health_pending is applied
    // at once.
    if (t.patient.care_flags & CARE_EMERGENCY) {
        const Rodadezi* h = rodadezi_record(t.owner);
        if (h && h->emergency_state == EMERGENCY_OUT_OF_TIME) {
            change_patient_health(patient, -1000);
            t.patient.care_flags = static_cast<uint8_t>(t.patient.care_flags & ~CARE_EMERGENCY);
            clear_status_icon(patient, ICON_EMERGENCY);
        } else {
            set_status_icon(patient, ICON_EMERGENCY);
            if (t.patient.health_pending != 0) {
                const int pending = t.patient.health_pending;
                t.patient.health_pending = 0;
                change_patient_health(patient, pending);
            }
        }
        return;
    }
    // The contagion icons are refreshed on every call, before the needs_due check.
    if (t.patient.care_flags & CARE_CONTAGIOUS) {
        if (t.patient.contagion > 0)
            set_status_icon(patient, ICON_EPIDEMIC);
        else if (t.patient.contagion < 0)
            set_status_icon(patient, ICON_VACCINATED);
    }
    if (!needs_due(t))
        return;
    const GlobalValues& g = level_tables().gbv;
    // The next step is scheduled before the cell check, so a patient in a room or on a blueprint
    // also waits a full ModifyFreq before its next step. The sum is truncated to 16 bits, as
    // needs_due reads it.
    t.next_needs_tick = static_cast<uint16_t>(game_clock().tick + g.ModifyFreq);
    const int cell = thing_cell(t);
    // Off the map (cell below 0) or inside a room or blueprint, nothing more happens in this step.
    if (cell < 0 || room_or_blueprint_cell(cell))
        return;
    warmth_need(patient);
    plants_step(patient);
    litter_step(patient);
    // Contagion is spread only above 1; 1 and the negative values marked as vaccinated do not
    // spread.
    if (t.patient.contagion > 1)
        spread_contagion(patient, t.warmth);
    ++t.patient.waiting_time;
    ++t.patient.visit_time;
    --t.patient.refreshment;
    // The bowel fills on roughly one step in three. This is a game_random draw, so adding or
    // moving draws here shifts every later random result.
    if (game_random() % 3 == 0)
        ++t.patient.bowel;
    // The comfort band is judged on the warmth warmth_need just set: too hot costs nausea and
    // happiness, too cold costs happiness, and comfortable restores a point.
    if (t.warmth > WARM) {
        add_nausea(t, 1);
        set_status_icon(patient, ICON_TOO_HOT);
        --t.happiness;
    } else if (t.warmth < COLD) {
        set_status_icon(patient, ICON_TOO_COLD);
        --t.happiness;
    } else {
        clear_status_icon(patient, ICON_TOO_HOT);
        clear_status_icon(patient, ICON_TOO_COLD);
        ++t.happiness;
    }
    // Each unmet need adds one more waiting point. Example: an unhappy, thirsty patient with a
    // full bowel gains 1 + 3 = 4 waiting time this step.
    if (t.happiness < g.Unhappy) {
        set_status_icon(patient, ICON_UNHAPPY);
        ++t.patient.waiting_time;
    } else {
        clear_status_icon(patient, ICON_UNHAPPY);
    }
    if (t.patient.bowel > g.BowelFull) {
        set_status_icon(patient, ICON_TOILET);
        ++t.patient.waiting_time;
    }
    if (t.patient.refreshment < THIRSTY_BELOW) {
        set_status_icon(patient, ICON_THIRSTY);
        ++t.patient.waiting_time;
    }
    // Happiness may leave 0..100 while plants, litter and temperature act; it is brought back only
    // here. Refreshment only gets a floor.
    t.happiness = clamp16(t.happiness, 0, 100);
    if (t.patient.refreshment < 0)
        t.patient.refreshment = 0;
    // Every due step costs one health point, whatever the needs.
    change_patient_health(patient, -1);
}

void start_object_action(uint16_t person, int action)
{
    Thing* t = thing_record(person);
    if (!t || !is_person(*t))
        return;
    // The saved fields let patient_one_off_action_state return the person to exactly where it was;
    // starting a second action before the first ends overwrites them.
    t->saved_state = t->state;
    t->saved_frame = t->frame;
    t->saved_mirror = t->mirrored;
    t->state = PATIENT_ONE_OFF_ACTION;
    start_person_column(person, action);
}

void patient_one_off_action_state(uint16_t patient)
{
    Thing* p = patient_record(patient);
    if (!p || !frame_step_due(*p))
        return;
    Thing& t = *p;
    // The state is restored only when the next frame would complete the animation cycle; until
    // then the animation just steps.
    if (!next_frame_completes_cycle(t)) {
        step_frame(t);
        return;
    }
    t.state = t.saved_state;
    t.frame = t.saved_frame;
    t.mirrored = t.saved_mirror;
    const int cell = thing_cell(t);
    // Vomit is checked before the puddle, so if both flags are set the puddle waits for a later
    // action. A flag is cleared even when the cell is off the map and nothing is dropped.
    if (t.patient.care_flags & CARE_LEAVES_VOMIT) {
        t.patient.care_flags = static_cast<uint8_t>(t.patient.care_flags & ~CARE_LEAVES_VOMIT);
        if (cell >= 0)
            put_litter(cell, t.owner, LITTER_VOMIT);
    } else if (t.patient.care_flags & CARE_LEAVES_PUDDLE) {
        t.patient.care_flags = static_cast<uint8_t>(t.patient.care_flags & ~CARE_LEAVES_PUDDLE);
        if (cell >= 0)
            put_litter(cell, t.owner, LITTER_PUDDLE);
    }
}

int try_idle_action(uint16_t patient)
{
    Thing* p = patient_record(patient);
    if (!p || p->room != 0)
        return 0;
    Thing& t = *p;
    const int cell = thing_cell(t);
    if (cell < 0 || room_or_blueprint_cell(cell))
        return 0;
    const GlobalValues& g = level_tables().gbv;
    // The checks run in priority order, and only the first that fires starts an action: the
    // diagnosis shake, vomiting, wetting, a random idle row, and then litter.
    if (t.patient.diagnosis_flags & DIAGNOSIS_SHAKE) {
        t.patient.diagnosis_flags = static_cast<uint8_t>(t.patient.diagnosis_flags & ~DIAGNOSIS_SHAKE);
        start_object_action(patient, ACTION_SHAKE);
        return 1;
    }
    // With nausea at the limit, each tile gives a 1 in 5 chance. Vomiting sets nausea to 5 and
    // costs 10 health; the vomit itself is dropped when the animation ends.
    if (t.patient.nausea >= g.VomitLimit && game_random() % 5 == 0) {
        start_object_action(patient, ACTION_VOMIT);
        t.patient.nausea = NAUSEA_AFTER_VOMIT;
        t.patient.care_flags = static_cast<uint8_t>(t.patient.care_flags | CARE_LEAVES_VOMIT);
        change_patient_health(patient, ACTION_HEALTH_COST);
        return 1;
    }
    if (t.patient.bowel >= g.BowelOverflows && game_random() % 5 == 0) {
        clear_status_icon(patient, ICON_TOILET);
        start_object_action(patient, ACTION_WET);
        // Disease 29 is left half full instead of empty.
        t.patient.bowel = static_cast<int16_t>(t.patient.disease == 29 ? g.BowelFull / 2 : 0);
        t.patient.care_flags = static_cast<uint8_t>(t.patient.care_flags | CARE_LEAVES_PUDDLE);
        change_patient_health(patient, ACTION_HEALTH_COST);
        return 1;
    }
    // With a 1 in 200 chance per tile, one row is chosen evenly from every row that
    // idle_row_allowed accepts for this patient.
    if (game_random() % IDLE_CHANCE == 0) {
        int rows[IDLE_ACTION_ROWS];
        int count = 0;
        for (int i = 0; i < IDLE_ACTION_ROWS; ++i)
            if (idle_row_allowed(t, IDLE_ACTIONS[i]))
                rows[count++] = i;
        if (count > 0) {
            start_object_action(patient, IDLE_ACTIONS[rows[game_random() % static_cast<uint32_t>(count)]].action);
            return 1;
        }
    }
    // A LitterRandom of 0 makes r equal 1, so only a litter urge above LitterDrop can lead to
    // litter. Otherwise a 1 in LitterRandom draw can also lead to it.
    const uint32_t r = g.LitterRandom ? game_random() % g.LitterRandom : 1;
    if (static_cast<int16_t>(t.patient.litter_urge) <= g.LitterDrop && r != 0)
        return 0;
    // Even then only 1 in 10 drops a piece of kind 1-3 and resets the urge. A drop returns 0, so
    // the walk goes on.
    if (game_random() % LITTER_CHANCE == 0) {
        put_litter(cell, t.owner, static_cast<int>(game_random() % LITTER_KINDS) + 1);
        t.patient.litter_urge = 0;
    }
    return 0;
}

void patient_use_toilet_state(uint16_t patient)
{
    Thing* p = patient_record(patient);
    if (!p)
        return;
    Thing& t = *p;
    // Step 0 looks for a free toilet. The return state points back here, so after the script this
    // function runs again with step_count 1. With no toilet free, the patient leaves at once.
    if (t.step_count == 0) {
        if (find_free_object_near(patient, OBJECT_TOILET) != 0) {
            t.step_count = 1;
            t.fail_state = PATIENT_LEAVE_TOILET;
            t.return_state = PATIENT_USE_TOILET;
            queue_and_run(patient, ENTRY_PATIENT_USE_TOILET, 0);
        } else {
            t.state = PATIENT_LEAVE_TOILET;
        }
        return;
    }
    // Using the toilet resets the waiting time.
    t.patient.waiting_time = 0;
    // Only diseases numbered above 15 wash their hands, and only when a sink is free. Both
    // outcomes of the script lead on to the leave state.
    if (t.patient.disease > LAST_NON_VISUAL_STEP && find_free_object_near(patient, OBJECT_SINK) != 0) {
        t.fail_state = PATIENT_LEAVE_TOILET;
        t.return_state = PATIENT_LEAVE_TOILET;
        queue_and_run(patient, ENTRY_PATIENT_WASH_HANDS, 0);
        return;
    }
    t.state = PATIENT_LEAVE_TOILET;
}

void patient_leave_toilet_state(uint16_t patient)
{
    Thing* p = patient_record(patient);
    if (!p)
        return;
    Thing& t = *p;
    const Room* r = room_index_ok(static_cast<int>(t.room)) ? room_record(static_cast<int>(t.room)) : nullptr;
    // The fail state is this state again, so a failed way out is retried. A record that is not a
    // valid room sends the patient straight to choosing a room.
    t.fail_state = PATIENT_LEAVE_TOILET;
    t.return_state = PATIENT_CHOOSE_ROOM;
    if (!r) {
        t.state = PATIENT_CHOOSE_ROOM;
        return;
    }
    queue_and_run(patient, ENTRY_PATIENT_LEAVE_ROOM, room_way_out(*r));
}
