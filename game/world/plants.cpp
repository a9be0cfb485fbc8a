/*
 * Lets plants dry out and call for water. plant_state counts a plant's water down in its
 * after_frame, steps its animation towards the driest frame and adds it to its owner's plant job
 * list, unless no cell beside it can be reached. plant_frame_for_water turns a water level into a
 * frame, and beside_plant_use_edge tells whether a handyman next to the plant faces it across a
 * use mark.
 */
#include "game/world/plants.h"

#include <algorithm>

#include "game/core/players.h"
#include "game/core/random.h"
#include "game/core/rodadezi.h"
#include "game/core/ticks.h"
#include "game/world/anim_tables.h"
#include "game/world/animation.h"
#include "game/world/jobs.h"
#include "game/world/map.h"
#include "game/world/object_types.h"
#include "game/world/objects.h"
#include "game/world/rooms.h"
#include "game/world/routing.h"
#include "game/world/things.h"

namespace {

constexpr uint8_t USE_MARK_FIRST = 142;
constexpr uint8_t USE_MARK_LAST = 145;
// What a plant drying by a step takes from the plant total.
constexpr int32_t PLANT_TOTAL_DRY_STEP = 11;
// The dried-out count rises by this when a dried plant asks again.
constexpr int DRIED_OUT_AGAIN = 2;

bool use_mark(uint8_t edge) { return edge >= USE_MARK_FIRST && edge <= USE_MARK_LAST; }

Thing* plant_thing(uint16_t plant)
{
    Thing* t = thing_record(plant);
    return t && t->kind == THING_OBJECT && t->sub_kind == OBJECT_PLANT ? t : nullptr;
}

void count_dried(const Thing& plant, int step)
{
    if (!is_local_player(plant.owner))
        return;
    uint16_t& dried = object_state().local_dry_plants;
    const int n = dried + step;
    // Clamped so that a large count stops at 0xFFFF rather than wrapping.
    dried = static_cast<uint16_t>(std::clamp(n, 0, 0xFFFF));
}

// The plant asks its owner for water.
void ask_for_water(uint16_t plant, const Thing& t, int priority)
{
    if (plant_unreachable(plant))
        return;
    if (Rodadezi* owner = rodadezi_record(t.owner))
        update_job_list(owner->plant_jobs, plant, priority);
}

} // namespace

int plant_water(uint16_t plant)
{
    const Thing* t = thing_record(plant);
    // The int16 cast keeps water below 0 readable: a stored 0xFFFF reads as -1.
    return t ? static_cast<int16_t>(t->object.after_frame) : 0;
}

uint16_t plant_frame_for_water(uint16_t plant)
{
    const AnimStart* start = anim_start(ANIM_PLANT);
    if (!start)
        return 0;
    // Each PLANT_WATER_STEP below full moves one frame along the chain, up to PLANT_DRY_FRAMES.
    // Water above full gives a negative count, which is clamped to 0 and so shows the start frame.
    const int steps = std::clamp((PLANT_WATER_FULL - plant_water(plant)) / PLANT_WATER_STEP, 0, PLANT_DRY_FRAMES);
    uint16_t frame = start->frame;
    for (int i = 0; i < steps; ++i)
        if (const AnimFrame* f = anim_frame(frame))
            frame = f->next;
    return frame;
}

int beside_plant_use_edge(uint16_t handyman, uint16_t plant)
{
    const Thing* h = thing_record(handyman);
    const Thing* p = thing_record(plant);
    if (!h || !p)
        return 0;
    // Shifting a position right by 8 gives its cell column and row. Each cell holds its own north
    // and west edges, so the edge between the two cells is read from whichever lies south or east.
    // A handyman diagonal to the plant or not beside it gets 0.
    const int hx = h->x >> 8, hy = h->y >> 8;
    const int px = p->x >> 8, py = p->y >> 8;
    const MapCell* own = map_cell_at(hx, hy);
    const MapCell* at = map_cell_at(px, py);
    if (!own || !at)
        return 0;
    if (hx == px && hy == py + 1)
        return use_mark(own->north_edge);
    if (hy == py && hx == px + 1)
        return use_mark(own->west_edge);
    if (hx == px && hy == py - 1)
        return use_mark(at->north_edge);
    if (hy == py && hx == px - 1)
        return use_mark(at->west_edge);
    return 0;
}

int plant_cell_reachable(uint16_t room, int cell, int player)
{
    if (!cell_on_map(cell))
        return 0;
    // Inside a room, the cell must belong to that room and be reachable from its door_cell_2.
    // Outside any room, it must be reachable from the door cell of the owner's first entrance
    // room. A missing record answers 0.
    if (room != 0) {
        const Room* r = room_index_ok(room) ? room_record(room) : nullptr;
        return r && room_at_tile(cell) == r && cell_is_reachable(r->door_cell_2, cell);
    }
    const Rodadezi* h = rodadezi_record(player);
    const int entrance = h ? h->entrance_rooms[0] : 0;
    const Room* r = room_index_ok(entrance) ? room_record(entrance) : nullptr;
    return r && cell_is_reachable(r->door_cell, cell);
}

int plant_unreachable(uint16_t plant)
{
    const Thing* t = thing_record(plant);
    if (!t)
        return 1;
    const int x = t->x >> 8, y = t->y >> 8;
    // One reachable neighbour on the four sides is enough.
    for (int d : {DIR_EAST, DIR_SOUTH, DIR_WEST, DIR_NORTH}) {
        const int nx = x + DIRECTION_DX[d], ny = y + DIRECTION_DY[d];
        if (on_map(nx, ny) && plant_cell_reachable(t->object.room, cell_index(nx, ny), t->owner))
            return 0;
    }
    return 1;
}

void plant_state(uint16_t plant)
{
    Thing* t = plant_thing(plant);
    // Runs only on ticks where tick_div16 is set, and then only when the random draw's low bit is
    // 0.
    if (!t || !game_clock().tick_div16 || (game_random() & 1))
        return;
    const int water = static_cast<int16_t>(t->object.after_frame) - 1;
    t->object.after_frame = static_cast<uint16_t>(water);
    if (water > 0 && water % PLANT_WATER_STEP == 0) {
        // The driest frame is the last before the chain comes back to
        // the flagged one.
        if (!next_frame_completes_cycle(*t))
            step_frame(*t);
        // The priority is the number of steps below full, so it grows as the water falls.
        ask_for_water(plant, *t, (PLANT_WATER_FULL - water) / PLANT_WATER_STEP);
        count_dried(*t, 1);
        if (is_local_player(t->owner))
            object_state().plant_total -= PLANT_TOTAL_DRY_STEP;
    } else if (water == PLANT_WATER_DRIEST) {
        ask_for_water(plant, *t, PRIORITY_DRY_PLANT);
        // Setting the water back to 0 restarts the countdown from there.
        t->object.after_frame = 0;
        count_dried(*t, DRIED_OUT_AGAIN);
    }
}
