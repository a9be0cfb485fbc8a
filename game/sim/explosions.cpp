/*
 * Wrecks a room when a machine explodes. explode_machine runs the rest in order: debris flies from
 * a centre near the machine, damage_blast_area clears objects and breaks walls within the room,
 * staff are dismissed and patients start dying, the room becomes a wreck, the owner's count and
 * reputation take the blow, and the room's queue goes back to reception. Each debris particle is a
 * THING_DEBRIS record that update_debris moves under gravity and drag until it lands, leaves the
 * room's interior or ends its animation.
 */
#include "game/sim/explosions.h"

#include "game/core/players.h"
#include "game/core/random.h"
#include "game/core/rodadezi.h"
#include "game/core/sine_table.h"
#include "game/core/ticks.h"
#include "game/sim/awards.h"
#include "game/sim/death.h"
#include "game/sim/patients.h"
#include "game/sim/reputation.h"
#include "game/sim/staff.h"
#include "game/world/anim_tables.h"
#include "game/world/animation.h"
#include "game/world/cell_markers.h"
#include "game/world/interface_hooks.h"
#include "game/world/map.h"
#include "game/world/object_types.h"
#include "game/world/objects.h"
#include "game/world/queues.h"
#include "game/world/rooms.h"
#include "game/world/sound_hooks.h"
#include "game/world/sounds.h"
#include "game/world/staff_calls.h"
#include "game/world/things.h"
#include "game/world/tile_tables.h"
#include "game/world/treatable_diseases.h"

namespace {

int32_t sine(int step) { return sine_table()[step]; }
// The cosine is read from the same table, SINE_COSINE_OFFSET steps further on.
int32_t cosine(int step) { return sine_table()[step + SINE_COSINE_OFFSET]; }

// The thing's room rectangle holds the tile.
bool tile_in_room(const Room& r, int column, int row)
{
    const int left = cell_column(r.top_left_cell);
    const int top = cell_row(r.top_left_cell);
    // Half-open bounds: the room covers columns left to left+width-1 and rows top to top+height-1.
    return column >= left && column < left + r.width && row >= top && row < top + r.height;
}

// Codes above BLOCK_TYPES give no flags, so such an edge is neither a door nor a wall.
uint8_t edge_flags(uint8_t code) { return code <= BLOCK_TYPES ? tile_table_state().block_types[code].flags : 0; }

// The edge of a cell breaks: a breakable door or a wall takes its broken
// marker. True when the edge is a door or a wall (broken or not).
bool break_edge(int cell, uint8_t code, int door_marker, int wall_marker)
{
    const uint8_t f = edge_flags(code);
    // A door marked not breakable stays whole but still returns true, so the caller tries no
    // further edge.
    if (f & EDGE_IS_DOOR) {
        if (!(f & EDGE_NOT_BREAKABLE))
            set_cell_marker(cell, door_marker, 1);
        return true;
    }
    if (f & EDGE_IS_WALL) {
        set_cell_marker(cell, wall_marker, 1);
        return true;
    }
    return false;
}

} // namespace

void explode_machine(uint16_t machine)
{
    const Thing* t = thing_record(machine);
    if (!t || t->kind != THING_OBJECT)
        return;
    const uint16_t room = t->object.room;
    const int owner = t->owner;
    const int cell = thing_cell(*t);
    if (cell < 0)
        return;
    // A centre off the map is taken as the machine's own cell.
    int centre = cell_at_offset(cell, EXPLOSION_CENTRE_OFFSET);
    if (centre < 0)
        centre = cell;
    spawn_explosion_debris(static_cast<uint16_t>(centre), ANIM_DEBRIS);
    damage_blast_area(static_cast<uint16_t>(centre), room);
    kill_room_occupants(room);
    // Only a room that has a kind is wrecked. The disease bookkeeping runs while the room still
    // has its old kind, before the kind becomes ROOM_WRECK.
    if (Room* r = room_index_ok(room) ? room_record(room) : nullptr; r && r->kind != 0) {
        forget_diseases_for_room(room);
        update_first_room_of_kind(room);
        r->kind = ROOM_WRECK;
        r->state = ROOM_WRECK_STATE;
    }
    if (Rodadezi* h = rodadezi_record(owner)) {
        h->machines_exploded = static_cast<uint16_t>(h->machines_exploded + 1);
        apply_reputation_event(0, REPUTATION_EXPLOSION, 0, owner, 0);
        if (is_local_player(owner))
            awards_state().statistics.machine_exploded = 1;
    }
    empty_room_queue(room);
}

// Throws debris in DEBRIS_RINGS rings, each a higher step up the sine table. Each ring's particles
// go round a full turn, more of them where the ring's cosine is large, because the step is a turn
// divided by ce/32/95+1: a ce of 6080 gives 3, so particles lie a third of a turn apart.
void spawn_explosion_debris(uint16_t cell, int animation)
{
    uint16_t slot = 1;
    for (int ring = 0; ring < DEBRIS_RINGS; ++ring) {
        const int e = ring * DEBRIS_RING_STEP;
        const int32_t ce = cosine(e);
        const int32_t se = sine(e);
        const int step = SINE_STEPS_PER_TURN / ((ce / 32) / 95 + 1);
        for (int a = 0; a < SINE_STEPS_PER_TURN; a += step) {
            // Speed s runs from 100 to 149. The ring's cosine turns it into the horizontal part,
            // aimed by angle a, and the sine turns it into the rising speed.
            const int64_t s = game_random() % 50 + 100;
            const int64_t h = (s * ce) >> 16;
            const auto vx = static_cast<int16_t>((h * cosine(a)) >> 16);
            const auto vy = static_cast<int16_t>((h * sine(a)) >> 16);
            const auto vz = static_cast<int16_t>((s * se) >> 10);
            // The returned slot is passed back as the next search's start, so each search resumes
            // at the last particle made.
            slot = spawn_debris_particle(slot, cell, vx, vy, vz, animation);
            if (slot == 0) // no record is free beyond this one: none will be
                break;
        }
        if (slot == 0)
            break;
    }
    sound_hooks().play_sound_effect(SOUND_GENERAL, Sound::EXPLOSION, -1, -1);
}

// Takes the first free record from first up to MAX_THINGS - RESERVE_PATIENT, so the top records
// stay free for patients. Returns 0 when the cell is off the map or no record is free.
uint16_t spawn_debris_particle(uint16_t first, uint16_t cell, int16_t vx, int16_t vy, int16_t vz, int animation)
{
    if (!cell_on_map(cell))
        return 0;
    uint16_t index = 0;
    for (int i = first < 1 ? 1 : first; i < MAX_THINGS - RESERVE_PATIENT; ++i) {
        const Thing* t = thing_record(i);
        if (t && t->kind == THING_FREE) {
            index = static_cast<uint16_t>(i);
            break;
        }
    }
    Thing* t = thing_record(index);
    if (!t)
        return 0;
    t->kind = THING_DEBRIS;
    show_start_row(index, static_cast<uint32_t>(animation));
    // Frame ticks of 1 or 2 stagger the particles' animations.
    t->frame_ticks = static_cast<uint8_t>((game_random() & 1) + 1);
    // Positions use 256 units to a cell, and the particle starts at the cell's centre: column 3
    // gives x 896.
    t->x = static_cast<uint16_t>(cell_column(cell) * 256 + 128);
    t->y = static_cast<uint16_t>(cell_row(cell) * 256 + 128);
    link_thing_to_tile(index, t->x, t->y);
    t->debris.height = 0;
    t->debris.velocity_x = vx;
    t->debris.velocity_y = vy;
    t->debris.velocity_z = vz;
    t->debris.room = static_cast<uint16_t>(room_number_at_tile(cell));
    return index;
}

// Each step moves the particle by its velocity, raises its height by the vertical speed, and takes
// 512 off that speed for gravity; then a quarter of every speed is lost to drag. For example, vx
// 400 becomes 300, and a vz of 1000 becomes 488 after gravity and 366 after drag.
void update_debris(uint16_t particle)
{
    Thing* t = thing_record(particle);
    if (!t || t->kind != THING_DEBRIS)
        return;
    DebrisFields& d = t->debris;
    move_thing(particle, static_cast<uint16_t>(t->x + d.velocity_x), static_cast<uint16_t>(t->y + d.velocity_y));
    d.height = static_cast<int16_t>(d.height + d.velocity_z);
    d.velocity_z = static_cast<int16_t>(d.velocity_z - 512);
    d.velocity_x = static_cast<int16_t>(d.velocity_x - (d.velocity_x >> 2));
    d.velocity_y = static_cast<int16_t>(d.velocity_y - (d.velocity_y >> 2));
    d.velocity_z = static_cast<int16_t>(d.velocity_z - (d.velocity_z >> 2));
    // A height below 0 means the particle has landed, and it is deleted.
    bool gone = d.height < 0;
    if (!gone && d.room != 0) {
        // Out of its room, or on the room's last column or row, where the
        // far walls stand.
        const Room* r = room_record(d.room);
        const int column = t->x >> 8;
        const int row = t->y >> 8;
        if (r) {
            const int left = cell_column(r->top_left_cell);
            const int top = cell_row(r->top_left_cell);
            gone = column < left || column >= left + r->width - 1 || row < top || row >= top + r->height - 1;
        }
    }
    if (!gone && frame_step_due(*t)) {
        const AnimFrame* f = anim_frame(t->frame);
        const AnimFrame* next = f ? anim_frame(f->next) : nullptr;
        // A particle also ends when its animation's next frame is missing or marked last.
        if (!next || (next->flags & ANIM_FRAME_LAST))
            gone = true;
        else
            t->frame = f->next;
    }
    if (gone)
        delete_thing(particle);
}

// The radius is 4 to 7. Each tile of the square that lies inside the room loses its objects and
// may lose a wall. distance is the squared distance scaled so the circle's edge is 1024, and a
// wall breaks when a draw of 0 to 1023 exceeds it: with radius 4, a tile 2 away gives 256 and
// breaks about three times in four, while corners outside the circle never break. With no valid
// room nothing is damaged, but the views still redraw.
void damage_blast_area(uint16_t cell, uint16_t room)
{
    const Room* r = room_index_ok(room) ? room_record(room) : nullptr;
    const int x = cell_column(cell);
    const int y = cell_row(cell);
    const int radius = static_cast<int>((game_random() & 3) | 4);
    for (int j = y - radius; j <= y + radius; ++j)
        for (int i = x - radius; i <= x + radius; ++i) {
            if (!r || !on_map(i, j) || !tile_in_room(*r, i, j))
                continue;
            const auto at = static_cast<uint16_t>(cell_index(i, j));
            destroy_cell_objects(at);
            const int distance = ((i - x) * (i - x) + (j - y) * (j - y)) * 1024 / (radius * radius);
            if (distance < static_cast<int>(game_random() & 1023))
                break_cell_wall(at);
        }
    interface_hooks().redraw_world_views();
}

void break_cell_wall(uint16_t cell)
{
    const MapCell* c = map_cell(cell);
    if (!c)
        return;
    // The north edge is tried on 699 draws in 1000 (301 to 999). If it is a door or a wall, the
    // west edge is left alone; otherwise the west edge gets its own draw.
    if (game_random() % 1000 > 300 &&
        break_edge(cell, c->north_edge, MARKER_BROKEN_NORTH_DOOR, MARKER_BROKEN_NORTH_WALL))
        return;
    if (game_random() % 1000 > 300)
        break_edge(cell, c->west_edge, MARKER_BROKEN_WEST_DOOR, MARKER_BROKEN_WEST_WALL);
}

void destroy_cell_objects(uint16_t cell)
{
    const MapCell* c = map_cell(cell);
    if (!c)
        return;
    // Each removal starts the walk again; an object its owner may not remove
    // is passed over, so the walk always ends.
    for (int removed = 0; removed < MAX_THINGS; ++removed) {
        int index = c->first_thing;
        bool again = false;
        for (int guard = 0; guard < MAX_THINGS && index > 0; ++guard) {
            const Thing* t = thing_record(index);
            if (!t)
                break;
            const int next = t->next_in_cell;
            if (t->kind == THING_OBJECT) {
                const ObjectType* type = object_type(t->sub_kind);
                const int marker = type ? type->remains_marker : 0;
                const int orientation = t->facing;
                if (remove_object(static_cast<uint16_t>(index), t->owner)) {
                    if (marker != 0)
                        set_cell_marker(cell, marker + orientation, 0);
                    again = true;
                    break;
                }
            }
            index = next;
        }
        if (!again)
            return;
    }
}

void kill_room_occupants(uint16_t room)
{
    const Room* r = room_index_ok(room) ? room_record(room) : nullptr;
    if (!r)
        return;
    // Staff are found and dismissed one at a time, with each search starting again from the head
    // because dismissal changes the occupant list; at most KILL_STAFF_TRIES are dismissed.
    for (int n = 0; n < KILL_STAFF_TRIES; ++n) {
        uint16_t staff = 0;
        int index = r->first_occupant;
        for (int guard = 0; guard < MAX_THINGS && index > 0 && !staff; ++guard) {
            const Thing* t = thing_record(index);
            if (!t)
                break;
            if (t->kind == THING_STAFF)
                staff = static_cast<uint16_t>(index);
            index = t->next_in_room;
        }
        if (!staff)
            break;
        dismiss_staff(staff, DISMISS_AT_ONCE);
    }
    int index = r->first_occupant;
    for (int guard = 0; guard < MAX_THINGS && index > 0; ++guard) {
        const Thing* t = thing_record(index);
        if (!t)
            break;
        // The next link is read before the patient's death starts.
        const int next = t->next_in_room;
        if (t->kind == THING_PATIENT)
            start_patient_death(static_cast<uint16_t>(index));
        index = next;
    }
}

// Takes each queued patient from the head. A step below DISEASE_COUNT naming a disease its
// hospital cannot treat is set back to the GP office; the patient then leaves the queue and the
// room and is sent to reception. If the head stays the same, the loop stops rather than spin.
void empty_room_queue(uint16_t room)
{
    const Room* r = room_index_ok(room) ? room_record(room) : nullptr;
    if (!r)
        return;
    for (int guard = 0; guard < MAX_THINGS && r->queue_head != 0; ++guard) {
        const uint16_t patient = r->queue_head;
        Thing* t = thing_record(patient);
        if (!t)
            return;
        if (t->kind == THING_PATIENT) {
            const Rodadezi* h = rodadezi_record(t->owner);
            if (h && t->patient.step < DISEASE_COUNT && !h->diseases[t->patient.step].treatable)
                t->patient.step = STEP_GP_OFFICE;
        }
        leave_room_queue(patient);
        leave_current_room(patient);
        send_patient_to_reception(patient);
        if (r->queue_head == patient) // the queue did not let go of it
            return;
    }
}
