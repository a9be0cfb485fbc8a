/*
 * Places, links and removes the objects that stand on the map. Placement checks kind, orientation,
 * ground and free cells, then corridor access and people in the way, then takes a held object or
 * allocates and charges a new one. init_object_thing marks the cells, sets position and use cells,
 * links the object into its room's list and its owner's list for the kind, counts it and places
 * any partner. Door objects take a lighter path with no charge, count or lists. unplace_object
 * undoes marks, counts, jobs and links, and remove_object also zeroes the record; one ObjectState
 * holds local plant and bench counts and a one-shot placement bypass.
 */
#include "game/world/objects.h"

#include <cstddef>
#include <cstring>

#include "game/core/books.h"
#include "game/core/map_changes.h"
#include "game/core/players.h"
#include "game/core/random.h"
#include "game/core/rodadezi.h"
#include "game/world/anim_tables.h"
#include "game/world/animation.h"
#include "game/world/blueprints.h"
#include "game/world/furnishing.h"
#include "game/world/held_objects.h"
#include "game/world/interface_hooks.h"
#include "game/world/jobs.h"
#include "game/world/map.h"
#include "game/world/object_marks.h"
#include "game/world/object_states.h"
#include "game/world/plants.h"
#include "game/world/rooms.h"
#include "game/world/scripts.h"
#include "game/world/simulation_hooks.h"
#include "game/world/staff_calls.h"
#include "game/world/things.h"

namespace {

// Any of these flags on a cell means an object already covers or uses it, and placement is refused
// there.
constexpr uint8_t OBJECT_BITS = CELL_OBJECT_FOOTPRINT | CELL_OBJECT_USE | CELL_OBJECT_OTHER;
constexpr uint8_t CELL_OCCUPIED = 0x20;
constexpr uint8_t PATIENT_WAITING = 24;
constexpr uint16_t WAITING_ENTRY_KEPT = 70; // a waiting patient who last queued this entry blocks
constexpr uint8_t PATIENT_WAITING_FOR_TREATMENT = 68;
// Offset from a door's cell to the cell whose room owns the door, by orientation: the same cell
// for 0 and 3, north for 2 (-MAP_SIZE), west for 1.
constexpr int DOOR_FRONT[OBJECT_ORIENTATIONS] = {0, -1, -MAP_SIZE, 0};

// Keeps player indices in range, also for the 1u << player owner bit.
bool player_ok(int player) { return player >= 0 && player < MAX_PLAYERS; }

int footprint_cells(const Footprint& f)
{
    // Clamps the stored count to 0..FOOTPRINT_MAX_CELLS so the loops never read past the cell
    // arrays.
    return f.cell_count < 0 ? 0 : (f.cell_count > FOOTPRINT_MAX_CELLS ? FOOTPRINT_MAX_CELLS : f.cell_count);
}

// A kind, orientation and cell that can be placed at all: a real kind (row
// 0 is empty), an orientation it takes, a cell on the map.
bool placeable(uint16_t cell, int kind, int orientation)
{
    return kind > 0 && kind < OBJECT_KIND_COUNT && object_orientation_ok(kind, orientation) && cell_on_map(cell);
}

// An edge that must be open is not.
bool edge_closed(const MapCell& c, uint8_t open_edges)
{
    return (c.north_edge != 0 && (open_edges & EDGE_NORTH_OPEN)) || (c.west_edge != 0 && (open_edges & EDGE_WEST_OPEN));
}

// Negative rows, and rows with no start entry, leave the frame and mirroring as they were.
void show_start_row(Thing& t, int row)
{
    if (row < 0)
        return;
    if (const AnimStart* start = anim_start(static_cast<uint32_t>(row))) {
        t.frame = start->frame;
        t.mirrored = start->mirror != 0;
    }
}

// Positions use 256 units per cell, at the middle of the cell: column 3 gives 3 * 256 + 128 = 896.
uint16_t centre(int column_or_row) { return static_cast<uint16_t>(column_or_row * 256 + 128); }

Room* room_of(int index) { return room_index_ok(index) ? room_record(index) : nullptr; }

void step_count(uint16_t& count, int delta)
{
    // Clamps at zero, so taking one from 0 leaves 0.
    const int v = count + delta;
    count = static_cast<uint16_t>(v < 0 ? 0 : v);
}

// The object statistics of the player, by the kind's class; sign +1 adds
// the object, -1 takes it away.
void count_object(int kind, int player, int sign)
{
    // Only equipment and furniture change objects_value, by the price current at the call, so a
    // removal subtracts today's price. The narrow counters wrap through their casts.
    Rodadezi* h = rodadezi_record(player);
    const ObjectType* type = object_type(kind);
    if (!h || !type)
        return;
    const int32_t price = h->object_kinds[kind].price;
    h->objects_bought = static_cast<uint8_t>(h->objects_bought + sign);
    switch (type->stat_class) {
    case CLASS_EQUIPMENT_1:
    case CLASS_EQUIPMENT_2:
        h->objects_class12_bought = static_cast<uint8_t>(h->objects_class12_bought + sign);
        h->objects_value += sign * price;
        break;
    case CLASS_FURNITURE:
        h->objects_class3_bought = static_cast<uint16_t>(h->objects_class3_bought + sign);
        h->objects_value += sign * price;
        break;
    case CLASS_SMALL:
        h->objects_class4_bought = static_cast<uint16_t>(h->objects_class4_bought + sign);
        break;
    case CLASS_SAFETY:
        h->plants_bought = static_cast<uint16_t>(h->plants_bought + sign);
        break;
    case CLASS_HEATER:
        h->radiators_bought = static_cast<uint16_t>(h->radiators_bought + sign);
        break;
    default:
        break;
    }
}

// The first room of kind 4 (reception) the player owns, 0 when none.
uint16_t first_reception_room(int player)
{
    // Room 0 is never looked at, so 0 can mean none; the search stops at the first missing room
    // record.
    for (int i = 1; i < MAX_ROOMS; ++i) {
        const Room* r = room_record(i);
        if (!r)
            break;
        if (r->kind == ROOM_RECEPTION && r->owner == player)
            return static_cast<uint16_t>(i);
    }
    return 0;
}

// Only people block: patients, staff, VIPs, inspectors and the death figure. On a covered cell any
// of them blocks, on a neighbouring cell only one facing the footprint. A patient waiting for
// treatment, or waiting with a last entry other than 70, never blocks.
bool blocks_use(const Thing& t, bool on_footprint, int facing)
{
    if (t.kind != THING_PATIENT && t.kind != THING_STAFF && t.kind != THING_VIP && t.kind != THING_INSPECTOR &&
        t.kind != THING_DEATH_FIGURE)
        return false;
    if (!on_footprint && t.facing != facing)
        return false;
    const bool waiting = t.kind == THING_PATIENT && t.state == PATIENT_WAITING && t.last_entry != WAITING_ENTRY_KEPT;
    const bool waiting_for_treatment = t.kind == THING_PATIENT && t.state == PATIENT_WAITING_FOR_TREATMENT;
    return !waiting && !waiting_for_treatment;
}

bool someone_blocks(int tested, bool on_footprint, int facing)
{
    return search_cell(tested, [&](const Thing& t) { return blocks_use(t, on_footprint, facing); }) != 0;
}

} // namespace

// A single function-local instance, made on the first call and shared by every caller.
ObjectState& object_state()
{
    static ObjectState state;
    return state;
}

void object_state_reset() { object_state() = ObjectState{}; }

int can_place_object(uint16_t cell, int kind, int orientation, int player)
{
    if (!placeable(cell, kind, orientation) || !player_ok(player))
        return 0;
    // The bypass skips every ground and cell test, but not the kind, orientation, cell and player
    // checks above.
    if (object_state().placement_bypass)
        return 1;
    const Footprint& f = object_footprint(kind, orientation);
    // The ground must carry this player's bit and no other, so shared or unowned cells refuse;
    // outside cells refuse even a burner.
    const uint8_t own_bit = static_cast<uint8_t>(1u << player);
    const MapCell& own = *map_cell(cell);
    if (own.owner_bits & OWNER_OUTSIDE)
        return 0;
    // A kind that covers no cell still stands on its own cell, which must
    // be the player's ground as a covered cell would.
    if (kind != OBJECT_BURNER && own.owner_bits != own_bit)
        return 0;
    // Each covered cell must be on the map, keep open the edges the footprint needs, hold no
    // object and, except for burners, be the player's ground.
    for (int i = 0; i < footprint_cells(f); ++i) {
        const MapCell* c = map_cell(cell_at_offset(cell, f.cells[i]));
        if (!c || edge_closed(*c, f.cell_edges[i]) || (c->flags & OBJECT_BITS))
            return 0;
        if (kind != OBJECT_BURNER && c->owner_bits != own_bit)
            return 0;
    }
    // Use cells from USE_STAFF to USE_HANDYMAN must be on the map, keep the use edges open and
    // hold no object; their owner is not checked.
    for (int i = USE_STAFF; i <= USE_HANDYMAN; ++i) {
        const MapCell* c = map_cell(cell_at_offset(cell, f.use_cells[i]));
        if (!c || edge_closed(*c, f.use_edges) || (c->flags & OBJECT_BITS))
            return 0;
    }
    return 1;
}

uint16_t place_object(uint16_t cell, int kind, int orientation, int player)
{
    if (!placeable(cell, kind, orientation) || !player_ok(player))
        return 0;
    // Temporary objects skip the test. The bypass is cleared whatever the result, so it serves one
    // placement only.
    const bool tested = kind == OBJECT_TEMPORARY || can_place_object(cell, kind, orientation, player);
    object_state().placement_bypass = 0;
    if (!tested)
        return 0;

    // In a corridor (room 0) the access check runs while TrialMarks exists, inside the braces
    // only, so it sees the object where it would stand and later steps do not.
    if (room_number_at_tile(cell) == 0) {
        int keeps_access;
        {
            const TrialMarks marks(cell, kind, orientation);
            keeps_access = blueprint_keeps_access(player);
        }
        if (!keeps_access) {
            if (is_local_player(player))
                interface_hooks().set_advisor_message(ADVISOR_CORRIDOR_OBJECT_CUTS_OFF);
            return 0;
        }
    }
    if (!use_cells_reachable(cell, kind, orientation))
        return 0;

    Rodadezi* hospital = rodadezi_record(player);
    if (!hospital)
        return 0;
    uint16_t index = 0;
    // A held object of the kind is reused without charge, keeping its own strength and uses, and
    // its held slot is emptied.
    const int held = held_object_of_kind(player, kind);
    if (held >= 0) {
        index = held_entry(player, held);
        set_held_entry(player, held, 0);
    } else {
        // The thing is allocated before the charge, so a failed allocation books nothing; a zero
        // price books nothing either.
        index = allocate_thing(RESERVE_OBJECT);
        if (!index)
            return 0;
        const RodadeziObjectKind& own = hospital->object_kinds[kind];
        const int32_t price = own.price;
        if (price != 0)
            simulation_hooks().book_transaction(MONEY_OBJECTS, -price, 0, static_cast<uint16_t>(player));
        Thing& t = *thing_record(index);
        t.kind = THING_OBJECT;
        t.sub_kind = static_cast<uint8_t>(kind);
        t.frame_ticks = 2;
        t.object.use_type = object_type(kind)->use_type;
        t.owner = static_cast<uint8_t>(player);
        t.object.strength = own.strength;
        t.object.uses = 0;
        t.object.layers[10] = 0;
        const uint32_t first = game_random();
        const uint32_t second = game_random();
        // Two random draws in fixed order give layers 11 and 12 a value 0 to 3 each.
        t.object.layers[11] = static_cast<uint8_t>(first & 3);
        t.object.layers[12] = static_cast<uint8_t>(second & 3);
        if (kind == OBJECT_PLANT) {
            t.object.after_frame = PLANT_WATER_FULL;
            if (is_local_player(player)) {
                ObjectState& s = object_state();
                // local_plants rises only later, in init_object_thing, so the cap is the step
                // times the plants before this one: with none yet the total stays 0.
                const int32_t most = PLANT_TOTAL_STEP * s.local_plants;
                const int32_t total = s.plant_total + PLANT_TOTAL_STEP;
                s.plant_total = total < 0 ? 0 : (total > most ? most : total);
            }
        }
    }
    // The research bench's flag waits for the bench itself.
    if (kind == OBJECT_RESEARCH)
        simulation_hooks().set_expertise_research_flag(EXPERTISE_RESEARCH_BENCH, player, true);
    // New and held objects both end here, so both are marked, linked and counted alike.
    init_object_thing(index, cell, orientation);
    return index;
}

// Expects sub_kind to be set already; place_object sets it on new things.
void init_object_thing(uint16_t thing, uint16_t cell, int orientation)
{
    Thing* t = thing_record(thing);
    const int kind = t ? t->sub_kind : 0;
    const ObjectType* type = object_type(kind);
    if (!t || !type || !cell_on_map(cell) || orientation < 0 || orientation >= OBJECT_ORIENTATIONS)
        return;
    const Footprint& f = object_footprint(kind, orientation);
    const int column = cell_column(cell);
    const int row = cell_row(cell);

    t->state = type->initial_state;
    t->facing = static_cast<uint8_t>(orientation);
    show_start_row(*t, type->anim + orientation);
    // A burning object belongs to whoever owns the ground it burns on; it
    // joins that hospital's list and counts from the start.
    if (kind == OBJECT_BURNER)
        t->owner = static_cast<uint8_t>(cell_owner(cell));

    mark_object_cells(cell, f, orientation, kind, true);
    // Use cells that fall off the map are stored as 0.
    for (int i = 0; i < USE_CELLS; ++i) {
        const int use = cell_at_offset(cell, f.use_cells[i]);
        t->object.use_cells[i] = static_cast<uint16_t>(use < 0 ? 0 : use);
    }
    t->draw_variant = f.draw_variant;
    t->x = centre(column);
    t->y = centre(row);
    // The use position is the cell centre shifted by the footprint's whole-cell use offset.
    t->object.use_x = centre(column + f.use_dx);
    t->object.use_y = centre(row + f.use_dy);
    link_thing_to_tile(thing, t->x, t->y);

    // Must come before the heater count, which reads the object.room that link_object stores.
    link_object(cell, thing, kind);
    // Every placement counts, held objects included, which matches the subtraction in
    // unplace_object.
    count_object_purchase(kind, t->owner);
    if (type->stat_class == CLASS_HEATER) {
        if (Room* r = room_of(t->object.room))
            ++r->heater_count;
    } else if (type->stat_class == CLASS_RECEPTION) {
        // From its first desk on the hospital has a reception, and idle
        // receptionists go to a free desk. The desk stands in no room: with
        // no reception room yet, it opens the one its first receptionist
        // takes, so that one who came before the desk finds it.
        const int head = LIST_FIRST_ROOM + ROOM_RECEPTION;
        if (list_head(t->owner, head) == 0) {
            uint16_t room = first_reception_room(t->owner);
            if (room == 0)
                room = allocate_special_room(t->owner);
            set_list_head(t->owner, head, room);
        }
    }

    if (const PartnerObject* partner = object_partner(kind)) {
        const PartnerPlace& place = partner->places[orientation];
        const int at = cell_at_offset(cell, place.offset);
        if (place.orientation < OBJECT_ORIENTATIONS && at >= 0) {
            // The partner goes through the full place_object test and charge for the same owner;
            // the two point at each other only when that placement returns a record.
            const uint16_t other = place_object(static_cast<uint16_t>(at), partner->kind, place.orientation, t->owner);
            if (Thing* p = thing_record(other)) {
                t->object.partner = other;
                p->object.partner = thing;
            }
        }
    }

    // An auto door at orientation 1 flags the cell one row south and one column west as occupied,
    // in place of updating its own cell's flag.
    if ((kind == OBJECT_AUTO_DOOR || kind == OBJECT_AUTO_DOOR_2) && orientation == 1) {
        if (MapCell* south_west = map_cell(cell_at_offset(cell, MAP_SIZE - 1)))
            south_west->flags |= CELL_OCCUPIED;
    } else {
        interface_hooks().update_cell_occupied_flag(cell);
    }

    ObjectState& s = object_state();
    if (kind == OBJECT_PLANT) {
        t->frame = plant_frame_for_water(thing);
        if (is_local_player(t->owner))
            ++s.local_plants;
    } else if (kind == OBJECT_BENCH) {
        if (is_local_player(t->owner))
            ++s.local_benches;
    } else if (kind == OBJECT_BURNER) {
        // The burning row follows the burn stage, as checked by check_anim_frame, and the
        // orientation is added to it.
        const int anim = check_anim_frame(ANIM_BURNING + t->object.burn_stage, thing);
        show_start_row(*t, anim + orientation);
    }
}

// Pushes the object onto the front of its room's list, when the cell is in a known room, and onto
// the front of the owner's list for the kind. The room number is stored even when it is 0.
void link_object(uint16_t cell, uint16_t thing, int kind)
{
    Thing* t = thing_record(thing);
    if (!t || kind < 0 || kind >= OBJECT_KIND_COUNT)
        return;
    const int room = room_number_at_tile(cell);
    t->object.prev_object = 0;
    t->object.next_object = 0;
    t->object.room = static_cast<uint16_t>(room);
    if (Room* r = room_of(room)) {
        t->object.next_object = r->first_object;
        if (Thing* head = thing_record(r->first_object))
            head->object.prev_object = thing;
        r->first_object = thing;
    }
    const int entry = LIST_FIRST_OBJECT + kind;
    const uint16_t head = list_head(t->owner, entry);
    t->object.prev_of_kind = 0;
    t->object.next_of_kind = head;
    if (Thing* h = thing_record(head))
        h->object.prev_of_kind = thing;
    set_list_head(t->owner, entry, thing);
}

void unlink_object(uint16_t, uint16_t thing)
{
    Thing* t = thing_record(thing);
    if (!t)
        return;
    // Splices the object out of both doubly linked lists; with no predecessor the list head moves
    // to the next object, if this object is the head.
    const uint16_t prev = t->object.prev_object;
    const uint16_t next = t->object.next_object;
    if (Thing* p = thing_record(prev))
        p->object.next_object = next;
    else if (Room* r = room_of(t->object.room); r && r->first_object == thing)
        r->first_object = next;
    if (Thing* n = thing_record(next))
        n->object.prev_object = prev;

    const int entry = LIST_FIRST_OBJECT + t->sub_kind;
    const uint16_t prev_kind = t->object.prev_of_kind;
    const uint16_t next_kind = t->object.next_of_kind;
    if (Thing* p = thing_record(prev_kind))
        p->object.next_of_kind = next_kind;
    else if (list_head(t->owner, entry) == thing)
        set_list_head(t->owner, entry, next_kind);
    if (Thing* n = thing_record(next_kind))
        n->object.prev_of_kind = prev_kind;

    t->object.prev_object = 0;
    t->object.next_object = 0;
    t->object.prev_of_kind = 0;
    t->object.next_of_kind = 0;
    // Any unlink clears the owner's research bench flag once no research bench is left on the
    // owner's list.
    if (list_head(t->owner, LIST_FIRST_OBJECT + OBJECT_RESEARCH) == 0)
        simulation_hooks().set_expertise_research_flag(EXPERTISE_RESEARCH_BENCH, t->owner, false);
}

void count_object_purchase(int kind, int player) { count_object(kind, player, 1); }

// Checks only that the covered cells exist and hold no object, not ownership, edges or use cells.
int object_cells_free(uint16_t cell, int kind, int orientation)
{
    if (!placeable(cell, kind, orientation))
        return 0;
    const Footprint& f = object_footprint(kind, orientation);
    for (int i = 0; i < footprint_cells(f); ++i) {
        const MapCell* c = map_cell(cell_at_offset(cell, f.cells[i]));
        if (!c || (c->flags & OBJECT_BITS))
            return 0;
    }
    return 1;
}

// 1 when no person on a covered cell, or facing it from a neighbouring cell in the same room,
// stands in the way.
int use_cells_reachable(uint16_t cell, int kind, int orientation)
{
    if (!placeable(cell, kind, orientation))
        return 0;
    const Footprint& f = object_footprint(kind, orientation);
    const int room = room_number_at_tile(cell);
    // The footprint cell itself, then the cells north, east, south and
    // west of it, with the facing that looks at the footprint from there.
    constexpr int FACING_TOWARDS[5] = {-1, DIR_SOUTH, DIR_WEST, DIR_NORTH, DIR_EAST};
    constexpr int STEP[5] = {0, -MAP_SIZE, 1, MAP_SIZE, -1};
    // A covered cell off the map refuses; neighbours in another room, or off the map, are skipped.
    for (int i = footprint_cells(f) - 1; i >= 0; --i) {
        const int covered = cell_at_offset(cell, f.cells[i]);
        if (covered < 0)
            return 0;
        for (int k = 0; k < 5; ++k) {
            const int tested = cell_at_offset(covered, STEP[k]);
            if (tested < 0 || room_number_at_tile(tested) != room)
                continue;
            if (someone_blocks(tested, k == 0, FACING_TOWARDS[k]))
                return 0;
        }
    }
    return 1;
}

int place_door_object(uint16_t cell, int kind)
{
    // The orientation is the one the placement state holds; the result is 1 or 0, not the new
    // index.
    const int orientation = placement_state().place_orientation;
    if (!placeable(cell, kind, orientation) || !object_cells_free(cell, kind, orientation))
        return 0;
    const uint16_t index = allocate_thing(RESERVE_OBJECT);
    Thing* t = thing_record(index);
    if (!t)
        return 0;
    const ObjectType& type = *object_type(kind);
    const Footprint& f = object_footprint(kind, orientation);
    // Door cells get only the use flag, and each is noted as a map change.
    for (int i = 0; i < footprint_cells(f); ++i) {
        const int at = cell_at_offset(cell, f.cells[i]);
        if (MapCell* c = map_cell(at)) {
            note_map_change(at);
            c->flags |= CELL_OBJECT_USE;
        }
    }
    t->kind = THING_ANIMATED_OBJECT;
    t->facing = static_cast<uint8_t>(orientation);
    t->sub_kind = static_cast<uint8_t>(kind);
    show_start_row(*t, type.anim + orientation);
    t->frame_ticks = 2;
    // The staff use cell is the door's own side; passing the door from it
    // leads to the staff in-use cell (the script's door step reads that
    // one), which a door must therefore hold as well: left 0, everyone
    // leaving a room through the door would land on the map's first cell.
    const int staff_use = cell_at_offset(cell, f.use_cells[USE_STAFF]);
    const int staff_in_use = cell_at_offset(cell, f.use_cells[IN_USE_STAFF]);
    const int patient_in_use = cell_at_offset(cell, f.use_cells[IN_USE_PATIENT]);
    t->object.use_cells[USE_STAFF] = static_cast<uint16_t>(staff_use < 0 ? 0 : staff_use);
    t->object.use_cells[IN_USE_STAFF] = static_cast<uint16_t>(staff_in_use < 0 ? 0 : staff_in_use);
    t->object.use_cells[IN_USE_PATIENT] = static_cast<uint16_t>(patient_in_use < 0 ? 0 : patient_in_use);
    t->x = centre(cell_column(cell));
    t->y = centre(cell_row(cell));
    t->draw_variant = f.draw_variant;
    t->state = STATE_OBJECT_IDLE;
    link_thing_to_tile(index, t->x, t->y);
    // Room and owner come from the room at the front cell; with no such room neither is set.
    const int front = cell_at_offset(cell, DOOR_FRONT[orientation]);
    const int room = front < 0 ? 0 : room_number_at_tile(front);
    if (const Room* r = room_of(room)) {
        t->object.room = static_cast<uint16_t>(room);
        t->owner = r->owner;
    }
    return 1;
}

void unplace_object(uint16_t thing)
{
    Thing* t = thing_record(thing);
    // Only objects still on the map go on, so a second call does nothing.
    if (!t || (t->kind != THING_OBJECT && t->kind != THING_ANIMATED_OBJECT) || t->state == STATE_OBJECT_OFF_MAP)
        return;
    const int kind = t->sub_kind;
    const int cell = thing_cell(*t);
    Rodadezi* owner = rodadezi_record(t->owner);
    ObjectState& s = object_state();
    const bool local = is_local_player(t->owner);
    if (kind == OBJECT_BENCH && local) {
        step_count(s.local_benches, -1);
    } else if (kind == OBJECT_PLANT) {
        if (owner)
            remove_job(owner->plant_jobs, thing);
        // after_frame is read as a signed 16-bit water level. A local plant lowers plant_total by
        // (2 * water + 80) / 16: water 40 gives 160 / 16 = 10; a negative level also counts one
        // fewer dry plant.
        const int water = static_cast<int16_t>(t->object.after_frame);
        if (local) {
            s.plant_total -= (2 * water + 80) / 16;
            step_count(s.local_plants, -1);
            if (water < 0)
                step_count(s.local_dry_plants, -1);
        }
    }
    // Any kind's repair job is dropped, since any may have been queued.
    if (owner)
        remove_job(owner->repair_jobs, thing);
    if (cell >= 0)
        unmark_object_cells(static_cast<uint16_t>(cell), object_footprint(kind, t->facing), t->facing, kind);
    // Only plain objects were counted and linked, so door objects skip the counts, heater count
    // and unlinking.
    if (t->kind == THING_OBJECT) {
        count_object(kind, t->owner, -1);
        const ObjectType* type = object_type(kind);
        if (type && type->stat_class == CLASS_HEATER)
            if (Room* r = room_of(t->object.room); r && r->heater_count > 0)
                --r->heater_count;
    }
    // A person using the object is detached before it leaves the map.
    if (t->state == STATE_OBJECT_IN_USE && t->object.user != 0)
        detach_person(t->object.user);
    t->state = STATE_OBJECT_OFF_MAP;
    if (t->kind == THING_OBJECT)
        unlink_object(static_cast<uint16_t>(cell < 0 ? 0 : cell), thing);
    unlink_thing_from_tile(thing);
    // The cell's sort flag without the object.
    if (cell >= 0)
        interface_hooks().update_cell_occupied_flag(static_cast<uint16_t>(cell));
}

int remove_object(uint16_t thing, int player)
{
    Thing* t = thing_record(thing);
    if (!t || (t->kind != THING_OBJECT && t->kind != THING_ANIMATED_OBJECT) || t->state == STATE_OBJECT_OFF_MAP ||
        !player_ok(player))
        return 0;
    // Except for burners and temporary objects, the object's cell must be the player's ground
    // alone.
    if (t->sub_kind != OBJECT_BURNER && t->sub_kind != OBJECT_TEMPORARY) {
        const MapCell* c = map_cell(thing_cell(*t));
        if (!c || c->owner_bits != (1u << player))
            return 0;
    }
    unplace_object(thing);
    // After unplacing, the whole record is zeroed.
    std::memset(t, 0, sizeof *t);
    return 1;
}

void clear_cell_objects(uint16_t cell, int player)
{
    const MapCell* c = map_cell(cell);
    int index = c ? c->first_thing : 0;
    for (int guard = 0; guard < MAX_THINGS && index > 0; ++guard) {
        const Thing* t = thing_record(index);
        if (!t)
            break;
        // The next link is read before removal, which unlinks the thing from the cell. The guard
        // bounds the walk at MAX_THINGS steps, and only plain objects are removed.
        const int next = t->next_in_cell;
        if (t->kind == THING_OBJECT)
            remove_object(static_cast<uint16_t>(index), player);
        index = next;
    }
}
