/*
 * Per-tick state handlers for objects and doors, chosen by object_state_handler from the thing's
 * kind and state. They work on the thing's frame, mirrored, state and timer fields and on its
 * object fields. frame_step_due gates each frame advance, and frame_completes_cycle marks the
 * frame that ends an animation. An automatic door cycles closed, opening, open, closing, and back
 * to closed, and a person at the door sends a closing door back to opening. A burning object moves
 * one stage every 48 ticks, and after its last stage it drops debris and litter and is removed. In
 * this file only scatter_litter draws random numbers.
 */
#include "game/world/object_states.h"

#include <initializer_list>

#include "game/core/random.h"
#include "game/core/ticks.h"
#include "game/world/anim_tables.h"
#include "game/world/animation.h"
#include "game/world/map.h"
#include "game/world/object_types.h"
#include "game/world/objects.h"
#include "game/world/rooms.h"
#include "game/world/simulation_hooks.h"
#include "game/world/things.h"

namespace {

constexpr uint32_t BURN_PERIOD = 16;
constexpr uint8_t BURN_PERIODS_A_STAGE = 3;
constexpr int LITTER_KINDS = 3;
// Animation chains are walked at most this far.
constexpr int LONGEST_ANIMATION = 1024;

// Every handler returns without change when the thing is missing or is not an object.
Thing* object_thing(uint16_t thing)
{
    Thing* t = thing_record(thing);
    return t && (t->kind == THING_OBJECT || t->kind == THING_ANIMATED_OBJECT) ? t : nullptr;
}

// A frame past the table has no next (and ends its animation, as
// frame_completes_cycle says), so nothing waits on an animation that cannot
// play.
uint16_t next_frame(uint16_t frame)
{
    const AnimFrame* f = anim_frame(frame);
    return f ? f->next : frame;
}

// At a frame step the frame moves on; true when the new frame ends its
// animation.
bool step_to_last_frame(Thing& t)
{
    // Returns false whenever no frame step is due, so callers act only on the tick the end frame
    // is reached.
    if (!frame_step_due(t))
        return false;
    t.frame = next_frame(t.frame);
    return frame_completes_cycle(t.frame);
}

void show_row(Thing& t, int row, bool with_mirror)
{
    // A negative row, or one anim_start does not know, leaves the frame as it is. with_mirror also
    // copies the row's mirror setting.
    if (row < 0)
        return;
    if (const AnimStart* start = anim_start(static_cast<uint32_t>(row))) {
        t.frame = start->frame;
        if (with_mirror)
            t.mirrored = start->mirror != 0;
    }
}

uint16_t first_frame(int row)
{
    // Gives frame 0 for a row that is negative or unknown.
    const AnimStart* start = row < 0 ? nullptr : anim_start(static_cast<uint32_t>(row));
    return start ? start->frame : 0;
}

bool person_on_cell(int cell)
{
    return search_cell(cell, [](const Thing& t) { return is_person(t); }) != 0;
}

} // namespace

ObjectHandler object_state_handler(int kind, int state)
{
    // A kind-8 thing has only the door-swing handler. Every other state listed here applies only
    // to kind 6.
    if (kind == THING_ANIMATED_OBJECT)
        return state == STATE_DOOR_SWING ? door_swing_state : nullptr;
    if (kind != THING_OBJECT)
        return nullptr;
    switch (state) {
    case STATE_OBJECT_IDLE:
        return object_idle_state;
    case STATE_OBJECT_PLAY_ONCE:
        return object_play_once_state;
    case STATE_DOOR_SWING:
        return door_swing_state;
    case STATE_AUTO_DOOR_CLOSED:
        return auto_door_closed_state;
    case STATE_AUTO_DOOR_OPENING:
        return auto_door_opening_state;
    case STATE_AUTO_DOOR_OPEN:
        return auto_door_open_state;
    case STATE_AUTO_DOOR_CLOSING:
        return auto_door_closing_state;
    case STATE_BURNING:
        return burning_state;
    default:
        return nullptr;
    }
}

void object_idle_state(uint16_t thing)
{
    Thing* t = object_thing(thing);
    if (!t || !frame_step_due(*t))
        return;
    // The damage overlay steps with the main frame so both stay in step. A damage_frame of 0 means
    // there is no overlay.
    t->frame = next_frame(t->frame);
    if (t->object.damage_frame != 0)
        t->object.damage_frame = next_frame(t->object.damage_frame);
}

void object_play_once_state(uint16_t thing)
{
    Thing* t = object_thing(thing);
    if (!t || !step_to_last_frame(*t))
        return;
    // A queued after_frame wins over remove_at_end. It is cleared once shown so it is not applied
    // again at the next end of cycle.
    if (t->object.after_frame != 0) {
        t->frame = t->object.after_frame;
        t->mirrored = t->object.after_mirror;
        t->object.after_frame = 0;
        t->object.after_mirror = 0;
    } else if (t->object.remove_at_end) {
        remove_object(thing, t->owner);
    }
}

void door_swing_state(uint16_t thing)
{
    Thing* t = object_thing(thing);
    if (!t || !step_to_last_frame(*t))
        return;
    // At the end of the swing the door is freed and returns to idle. Its frame is set to the rest
    // row for its facing, and the second half of a double door uses its own rest row.
    t->object.busy = 0;
    t->state = STATE_OBJECT_IDLE;
    const int rest =
        check_anim_frame(t->sub_kind == OBJECT_DOUBLE_DOOR_2 ? ANIM_DOUBLE_DOOR_REST : ANIM_DOOR_REST, thing);
    show_row(*t, rest + t->facing, false);
}

int person_at_auto_door(uint16_t thing)
{
    const Thing* t = object_thing(thing);
    const AutoDoorType* door = t ? auto_door_type(t->sub_kind) : nullptr;
    const int cell = t ? thing_cell(*t) : -1;
    // Answers 0 for a kind that is not an automatic door, a thing off the map, or a facing of 4 or
    // more.
    if (!door || cell < 0 || t->facing >= OBJECT_ORIENTATIONS)
        return 0;
    const Footprint& f = object_footprint(t->sub_kind, t->facing);
    const int front = cell_at_offset(cell, door->front[t->facing]);
    for (int use : {static_cast<int>(USE_PATIENT), static_cast<int>(IN_USE_PATIENT)}) {
        // Both patient use cells are offsets from the front cell, not from the door's own cell.
        const int watched = front < 0 ? -1 : cell_at_offset(front, f.use_cells[use]);
        if (watched >= 0 && person_on_cell(watched))
            return 1;
    }
    return 0;
}

void auto_door_closed_state(uint16_t thing)
{
    // A closed door only watches; its frame is left alone until it starts opening.
    if (Thing* t = object_thing(thing); t && person_at_auto_door(thing))
        t->state = STATE_AUTO_DOOR_OPENING;
}

void auto_door_opening_state(uint16_t thing)
{
    Thing* t = object_thing(thing);
    if (!t || !frame_step_due(*t))
        return;
    // Checks the next frame before moving, so the door stops on the frame just before the one that
    // ends the animation. It then holds there with the timer set to 50.
    if (frame_completes_cycle(next_frame(t->frame))) {
        t->timer = AUTO_DOOR_OPEN_TICKS;
        t->state = STATE_AUTO_DOOR_OPEN;
    } else {
        t->frame = next_frame(t->frame);
    }
}

void auto_door_open_state(uint16_t thing)
{
    Thing* t = object_thing(thing);
    const AutoDoorType* door = t ? auto_door_type(t->sub_kind) : nullptr;
    if (!door)
        return;
    // A person at the door sets the timer back to 50 on every tick.
    if (person_at_auto_door(thing)) {
        t->timer = AUTO_DOOR_OPEN_TICKS;
        return;
    }
    // From 50, the 50th tick in a row without a person brings the timer to 0 and starts the
    // closing animation.
    if (--t->timer > 0)
        return;
    show_row(*t, door->close_anim + t->facing, true);
    t->state = STATE_AUTO_DOOR_CLOSING;
}

void auto_door_closing_state(uint16_t thing)
{
    Thing* t = object_thing(thing);
    const AutoDoorType* door = t ? auto_door_type(t->sub_kind) : nullptr;
    if (!door)
        return;
    if (person_at_auto_door(thing)) {
        // Reopen from where the door stands: as many frames into the open
        // animation as the close animation had left to show, less one.
        int left = 1;
        for (uint16_t f = next_frame(t->frame); !frame_completes_cycle(f) && left < LONGEST_ANIMATION;
             f = next_frame(f))
            ++left;
        show_row(*t, door->open_anim + t->facing, true);
        for (int i = 0; i < left - 1; ++i)
            t->frame = next_frame(t->frame);
        t->state = STATE_AUTO_DOOR_OPENING;
        return;
    }
    // With no one at the door, the close animation steps on frame ticks.
    if (!frame_step_due(*t))
        return;
    if (frame_completes_cycle(next_frame(t->frame))) {
        // When the close animation ends, the door shows the open animation's first frame, which is
        // the shut picture, and waits closed.
        t->frame = first_frame(door->open_anim + t->facing);
        t->state = STATE_AUTO_DOOR_CLOSED;
    } else {
        t->frame = next_frame(t->frame);
    }
}

void burning_state(uint16_t thing)
{
    Thing* t = object_thing(thing);
    if (!t)
        return;
    // The counter rises only on every 16th tick, because the && skips it otherwise. The stage
    // therefore advances every 3 × 16 = 48 ticks.
    if (game_clock().tick % BURN_PERIOD == 0 && ++t->object.burn_stage_ticks >= BURN_PERIODS_A_STAGE) {
        t->object.burn_stage_ticks = 0;
        // At stage 8 the object burns out. Debris and litter appear only when it has a map cell,
        // but it is removed either way.
        if (++t->object.burn_stage >= BURNING_STAGES) {
            const int cell = thing_cell(*t);
            if (cell >= 0) {
                simulation_hooks().spawn_explosion_debris(static_cast<uint16_t>(cell), ANIM_DEBRIS);
                scatter_litter(static_cast<uint16_t>(cell), t->owner);
            }
            remove_object(thing, t->owner);
            return;
        }
        const int anim = check_anim_frame(ANIM_BURNING + t->object.burn_stage, thing);
        show_row(*t, anim + t->facing, true);
    }
    // Frames advance on every due step, whatever the stage.
    if (frame_step_due(*t))
        t->frame = next_frame(t->frame);
}

void scatter_litter(uint16_t cell, int owner)
{
    if (!cell_on_map(cell))
        return;
    const int x = cell_column(cell);
    const int y = cell_row(cell);
    int left = LITTER_CELLS;
    // One cell of a ring: true once the last litter has been given.
    auto try_cell = [&](int column, int row) {
        if (!on_map(column, row))
            return false;
        // Each on-map cell draws a number before its occupancy is tested, so the draw count does
        // not depend on which cells are free. A draw of 0 to 33 lets the cell through.
        if (game_random() % 100 > LITTER_THRESHOLD)
            return false;
        const int at = cell_index(column, row);
        const MapCell* c = map_cell(at);
        // Skips cells in rooms, cells carrying any object mark, and cells that already have
        // litter.
        if (room_at_tile(at) || (c->flags & (CELL_OBJECT_FOOTPRINT | CELL_OBJECT_USE | CELL_OBJECT_OTHER)) ||
            (c->tile_bits & TILE_LITTER_MASK))
            return false;
        // A second draw picks the litter kind, from 1 to 3.
        put_litter(at, owner, 1 + static_cast<int>(game_random() % LITTER_KINDS));
        return --left == 0;
    };
    // Ring r takes its top and bottom rows in full, then its side columns without the corners.
    // Around (20,20), ring 1 is (19..21,19), (19..21,21), (19,20) and (21,20). The search ends at
    // 10 litters or after ring 10.
    for (int r = 0; r <= LITTER_RINGS; ++r) {
        for (int column = x - r; column <= x + r; ++column)
            if (try_cell(column, y - r) || try_cell(column, y + r))
                return;
        for (int row = y - r + 1; row <= y + r - 1; ++row)
            if (try_cell(x - r, row) || try_cell(x + r, row))
                return;
    }
}
