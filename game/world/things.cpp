/*
 * Helpers over thing records and map cells. Each cell heads a doubly linked list of the things on
 * it (MapCell.first_thing, Thing.prev_in_cell and next_in_cell), and link, unlink, move and delete
 * keep that list consistent. unlink finds a list head from the thing's current position, so a
 * position may change only after unlinking. Positions are 8.8 fixed point, with the high byte
 * giving the cell. The room searches walk records from index 1 and stop at the first missing one.
 */
#include "game/world/things.h"

#include <cstring>
#include <initializer_list>

#include "game/core/memory_areas.h"
#include "game/core/random.h"
#include "game/core/rodadezi.h"
#include "game/world/map.h"
#include "game/world/rooms.h"

// Example: x 0x0305 and y 0x0A00 give column 3, row 10; an off-map position gives -1.
int thing_cell(const Thing& t)
{
    const int column = t.x >> 8;
    const int row = t.y >> 8;
    return on_map(column, row) ? cell_index(column, row) : -1;
}

bool is_person(const Thing& t)
{
    return t.kind == THING_PATIENT || t.kind == THING_STAFF || t.kind == THING_VIP || t.kind == THING_INSPECTOR;
}

// i must be 0..12. Persons and the two object kinds keep their layers in different fields, and
// every other kind gives 0.
uint8_t thing_layer(const Thing& t, int i)
{
    if (i < 0 || i >= 13)
        return 0;
    if (is_person(t))
        return t.layers[i];
    if (t.kind == THING_OBJECT || t.kind == THING_ANIMATED_OBJECT)
        return t.object.layers[i];
    return 0;
}

// Searches from 1, since 0 means none, and never hands out the last reserve records. The record is
// not claimed here, so the same index comes back until its kind is set.
uint16_t allocate_thing(int reserve)
{
    Thing* things = thing_table();
    if (!things || reserve < 0)
        return 0;
    for (int i = 1; i < MAX_THINGS - reserve; ++i)
        if (things[i].kind == THING_FREE)
            return static_cast<uint16_t>(i);
    return 0;
}

void delete_thing(int thing)
{
    Thing* t = thing_record(thing);
    if (!t)
        return;
    // Unlinking first still uses the old position and links; the memset then clears every field,
    // links included.
    unlink_thing_from_tile(thing);
    std::memset(t, 0, sizeof *t);
}

// Pushes the thing at the head of its cell's list. prev_in_cell must already be 0, as
// unlink_thing_from_tile and delete_thing leave it. Only a positive old head gets its prev pointed
// back.
void link_thing_to_tile(int thing, uint16_t x, uint16_t y)
{
    Thing* t = thing_record(thing);
    MapCell* c = map_cell_at(x >> 8, y >> 8);
    if (!t || !c)
        return;
    const int16_t old = c->first_thing;
    t->next_in_cell = old; // a marker stays at the end
    if (Thing* head = old > 0 ? thing_record(old) : nullptr)
        head->prev_in_cell = static_cast<int16_t>(thing);
    c->first_thing = static_cast<int16_t>(thing);
}

void unlink_thing_from_tile(int thing)
{
    Thing* t = thing_record(thing);
    if (!t)
        return;
    const int16_t prev = t->prev_in_cell;
    const int16_t next = t->next_in_cell;
    // A thing with no predecessor is the head, found from its current cell. The equality check
    // keeps an unlinked thing from clearing another thing's list.
    if (prev != 0) {
        if (Thing* p = thing_record(prev))
            p->next_in_cell = next;
    } else if (MapCell* c = map_cell(thing_cell(*t))) {
        if (c->first_thing == thing)
            c->first_thing = next;
    }
    if (Thing* n = next > 0 ? thing_record(next) : nullptr)
        n->prev_in_cell = prev;
    t->prev_in_cell = 0;
    t->next_in_cell = 0;
}

int move_thing(int thing, uint16_t x, uint16_t y)
{
    Thing* t = thing_record(thing);
    // Coordinates with the top bit set are refused. Within the same cell only the position changes
    // and 0 comes back; a change of cell relinks the thing and gives 1.
    if (!t || (x & 0x8000) || (y & 0x8000))
        return 0;
    if ((x >> 8) == (t->x >> 8) && (y >> 8) == (t->y >> 8)) {
        t->x = x;
        t->y = y;
        return 0;
    }
    // Unlinking must come before x and y change, since it finds the old cell from them.
    unlink_thing_from_tile(thing);
    link_thing_to_tile(thing, x, y);
    t->x = x;
    t->y = y;
    return 1;
}

namespace {

bool room_state_usable(uint8_t state) { return !(state & 0x80); }

} // namespace

uint16_t find_thing_of_kind_on_cell(int cell, int kind)
{
    return search_cell(cell, [kind](const Thing& t) { return t.kind == kind; });
}

uint16_t find_anim_thing_on_cell(int cell, int room)
{
    return search_cell(cell, [room](const Thing& t) { return t.kind == THING_ANIMATED_OBJECT && t.object.room == room; });
}

uint16_t find_person_in_room(int room, int kind, int sub_kind)
{
    const Room* r = room_index_ok(room) ? room_record(room) : nullptr;
    if (!r)
        return 0;
    int index = r->first_occupant;
    // guard ends the walk after MAX_THINGS steps, so a looped next_in_room chain cannot hang it.
    for (int guard = 0; guard < MAX_THINGS && index > 0; ++guard) {
        const Thing* t = thing_record(index);
        if (!t)
            return 0;
        if (t->kind == kind && t->sub_kind == sub_kind)
            return static_cast<uint16_t>(index);
        index = t->next_in_room;
    }
    return 0;
}

// Gathers up to 30 matching rooms and picks one at random. Mode 'e' takes any usable state; other
// modes take only ROOM_READY. No match gives 0 and draws no random number.
uint16_t find_room_by_kind(int kind, int mode, int player)
{
    constexpr int MAX_CHOICES = 30;
    uint16_t choices[MAX_CHOICES];
    int count = 0;
    for (int i = 1; i < MAX_ROOMS && count < MAX_CHOICES; ++i) {
        const Room* r = room_record(i);
        if (!r)
            return 0;
        if (r->kind == kind && r->owner == player && room_state_usable(r->state) &&
            (r->state == ROOM_READY || mode == 'e'))
            choices[count++] = static_cast<uint16_t>(i);
    }
    if (count == 0)
        return 0;
    return choices[game_random() % static_cast<uint32_t>(count)];
}

// Returns the first ready match, or the first usable one under 'e'. Mode 'd' falls back to the
// last usable match that was not ready; other modes fall back to 0.
uint16_t find_room_of_kind(int kind, int mode, int player)
{
    uint16_t other = 0;
    for (int i = 1; i < MAX_ROOMS; ++i) {
        const Room* r = room_record(i);
        if (!r)
            return 0;
        if (r->kind != kind || r->owner != player || !room_state_usable(r->state))
            continue;
        if (r->state == ROOM_READY || mode == 'e')
            return static_cast<uint16_t>(i);
        other = static_cast<uint16_t>(i);
    }
    return mode == 'd' ? other : 0;
}

uint16_t find_nearest_room_of_kind(int thing, int kind)
{
    const Thing* t = thing_record(thing);
    if (!t)
        return 0;
    const int column = t->x >> 8;
    const int row = t->y >> 8;
    uint16_t best = 0;
    uint16_t best_distance = NO_DISTANCE;
    for (int i = 1; i < MAX_ROOMS; ++i) {
        const Room* r = room_record(i);
        if (!r)
            return 0;
        if (r->kind != kind || r->owner != t->owner || r->state > 1)
            continue;
        const int dx = cell_column(r->door_cell) - column;
        const int dy = cell_row(r->door_cell) - row;
        // Squared distance to the room's door cell: dx 3 and dy 4 give 25. The strict comparison
        // below keeps the lower index on ties.
        const uint16_t distance = static_cast<uint16_t>(dx * dx + dy * dy);
        if (distance < best_distance) {
            best_distance = distance;
            best = static_cast<uint16_t>(i);
        }
    }
    return best;
}

void count_owned_cells(int player)
{
    Rodadezi* hospital = rodadezi_record(player);
    const MapCell* cells = map_cells();
    if (!hospital || !cells || hospital->player_type == 2)
        return;
    const uint8_t bit = static_cast<uint8_t>(1u << player);
    uint16_t count = 0;
    for (int i = 0; i < MAP_CELLS; ++i)
        if (cells[i].owner_bits & bit)
            ++count;
    hospital->owned_cells = count;
}

int room_equipment_score(int room)
{
    const Room* r = room_index_ok(room) ? room_record(room) : nullptr;
    if (!r)
        return 0;
    int objects = 0;
    int index = r->first_object;
    for (int guard = 0; guard < MAX_THINGS && index > 0; ++guard) {
        const Thing* t = thing_record(index);
        if (!t)
            break;
        ++objects;
        index = t->object.next_object;
    }
    const RoomType* type = room_type(r->kind);
    const int required = type ? type->required_count : 0;
    // Example: a 4 by 5 room with 6 objects, 3 required and 3 windows scores 5*9 + 5*(6 - 3 + 1) =
    // 65. A negative score becomes 0.
    const int score = 5 * (r->width + r->height) + 5 * (objects - required + r->window_count / 2);
    return score > 0 ? score : 0;
}

int direction_to_thing(int target, int viewer)
{
    const Thing* t = thing_record(target);
    const Thing* v = thing_record(viewer);
    if (!t || !v)
        return 0;
    const int tc = t->x >> 8, tr = t->y >> 8;
    const int vc = v->x >> 8, vr = v->y >> 8;
    // Rows are tested before columns, so a target one row north and two columns east gives
    // DIR_NORTH. On the same cell, the target's own facing is returned.
    if (tc == vc && tr == vr)
        return t->facing;
    if (tr < vr)
        return DIR_NORTH;
    if (tc > vc)
        return DIR_EAST;
    if (tr > vr)
        return DIR_SOUTH;
    return DIR_WEST;
}

int thing_next_to_cell(int thing, int cell)
{
    const Thing* t = thing_record(thing);
    if (!t)
        return 0;
    const int own = thing_cell(*t);
    if (own < 0)
        return 0;
    // Adjacency is tested on cell indices, where a row apart is MAP_SIZE and a column apart is 1.
    // The thing's own cell does not count.
    for (int offset : {-MAP_SIZE, 1, MAP_SIZE, -1})
        if (own == cell + offset)
            return 1;
    return 0;
}
