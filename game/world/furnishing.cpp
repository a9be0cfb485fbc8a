/*
 * Keeps the local player's furnishing in one static PlacementState. set_required_objects and
 * add_object_to_place fill the to_place counters. count_room_objects moves the required kinds a
 * room lacks into missing_required, and add_held_objects moves them back. begin_object_placement
 * and place_next_object take the counters down one object at a time, and each refreshes the counts
 * through count_objects_to_place. Of these functions, start_room_furnishing alone writes room and
 * blueprint records.
 */
#include "game/world/furnishing.h"

#include <algorithm>
#include <cstring>

#include "game/core/players.h"
#include "game/world/blueprints.h"
#include "game/world/footprint_extents.h"
#include "game/world/interface_hooks.h"
#include "game/world/map.h"
#include "game/world/object_types.h"
#include "game/world/objects.h"
#include "game/world/room_edit.h"
#include "game/world/rooms.h"
#include "game/world/things.h"

namespace {

// Kind 0 stands for no kind (first_object_to_place returns it for none), so it is refused along
// with kinds past the table.
bool kind_ok(int kind) { return kind > 0 && kind < OBJECT_KIND_COUNT; }

// At most ten entries of the required list are read.
int required_count(const RoomType& type) { return std::min<int>(type.required_count, 10); }

// The objects standing in the room's chain, counted by kind.
void count_by_kind(uint16_t room, int counts[OBJECT_KIND_COUNT])
{
    std::fill(counts, counts + OBJECT_KIND_COUNT, 0);
    const Room* r = room_index_ok(room) ? room_record(room) : nullptr;
    if (!r)
        return;
    int index = r->first_object;
    // An index of 0 ends the chain; the guard stops a chain that loops after MAX_THINGS steps.
    for (int guard = 0; guard < MAX_THINGS && index != 0; ++guard) {
        const Thing* t = thing_record(index);
        if (!t)
            break;
        if (kind_ok(t->sub_kind))
            ++counts[t->sub_kind];
        index = t->object.next_object;
    }
}

} // namespace

PlacementState& placement_state()
{
    static PlacementState state;
    return state;
}

void placement_state_reset()
{
    placement_state() = PlacementState{};
    // 255 marks no wall mode. The rectangle 255, 255 to 0, 0 has x1 past x2, so it covers nothing.
    placement_state().place_wall_mode = TABLE_NONE;
    placement_state().highlight_rect[0] = 255;
    placement_state().highlight_rect[1] = 255;
}

void set_required_objects(int room_kind)
{
    PlacementState& s = placement_state();
    std::memset(s.to_place, 0, sizeof s.to_place);
    const RoomType* type = room_type(room_kind);
    if (!type)
        return;
    // A required list of {A, A, B} gives to_place[A] 2 and to_place[B] 1.
    for (int i = 0; i < required_count(*type); ++i)
        if (kind_ok(type->required[i]) && s.to_place[type->required[i]] < MOST_TO_PLACE)
            ++s.to_place[type->required[i]];
}

void list_room_objects(int room_kind)
{
    uint8_t* list = room_menu_state().offer_list;
    std::memset(list, 0, OFFER_LIST_SIZE);
    const RoomType* type = room_type(room_kind);
    const Rodadezi* hospital = rodadezi_record(local_player());
    if (!type || !hospital)
        return;
    int n = 0;
    for (int i = 0; i < std::min<int>(type->optional_count, 10) && n < OFFER_LIST_SIZE; ++i) {
        const int kind = type->optional[i];
        // Both availability tests must return exactly 1.
        if (kind_ok(kind) && hospital->object_kinds[kind].available == 1 && object_available_for_level(kind) == 1)
            list[n++] = static_cast<uint8_t>(kind);
    }
}

void add_object_to_place(int kind, int count)
{
    if (!kind_ok(kind) || count < 0)
        return;
    uint8_t& n = placement_state().to_place[kind];
    // A sum above 98 becomes 99: 95 plus 10 gives 99, while 98 stays 98.
    const int sum = n + count;
    n = static_cast<uint8_t>(sum > MOST_TO_PLACE - 1 ? MOST_TO_PLACE : sum);
}

void count_objects_to_place()
{
    PlacementState& s = placement_state();
    // This counts kinds with a nonzero counter, not objects: 3 of A and 1 of B give 2.
    s.kinds_to_place =
        static_cast<uint8_t>(std::count_if(s.to_place, s.to_place + OBJECT_KIND_COUNT, [](uint8_t n) { return n; }));
    interface_hooks().set_build_mode(BUILD_MODE_FURNISH);
}

int first_object_to_place()
{
    const PlacementState& s = placement_state();
    for (int kind = 1; kind < OBJECT_KIND_COUNT; ++kind)
        if (s.to_place[kind])
            return kind;
    return 0;
}

int32_t room_objects_cost()
{
    const Rodadezi* hospital = rodadezi_record(local_player());
    if (!hospital)
        return 0;
    int32_t sum = 0;
    for (int kind = 0; kind < OBJECT_KIND_COUNT; ++kind)
        sum += placement_state().to_place[kind] * hospital->object_kinds[kind].price;
    return sum;
}

void count_room_objects(uint16_t room)
{
    PlacementState& s = placement_state();
    std::memset(s.missing_required, 0, sizeof s.missing_required);
    const Room* r = room_index_ok(room) ? room_record(room) : nullptr;
    const RoomType* type = r ? room_type(r->kind) : nullptr;
    if (!type)
        return;
    int counts[OBJECT_KIND_COUNT];
    count_by_kind(room, counts);
    // Each standing object answers one required entry. With required {A, A}, one A in the room and
    // to_place[A] 2, the first entry uses the standing A and the second moves one over, leaving
    // to_place 1 and missing 1.
    for (int i = required_count(*type) - 1; i >= 0; --i) {
        const int kind = type->required[i];
        if (!kind_ok(kind))
            continue;
        // A kind the player never ordered stays missing without being counted.
        if (counts[kind] > 0) {
            --counts[kind];
        } else if (s.to_place[kind] > 0) {
            // Only what the counter holds moves over, so that putting it
            // back restores the counter exactly.
            --s.to_place[kind];
            ++s.missing_required[kind];
        }
    }
}

void add_held_objects()
{
    PlacementState& s = placement_state();
    // Putting the held objects back still keeps each counter at most 99.
    for (int kind = 0; kind < OBJECT_KIND_COUNT; ++kind)
        s.to_place[kind] = static_cast<uint8_t>(std::min(s.to_place[kind] + s.missing_required[kind], MOST_TO_PLACE));
}

int room_has_required_objects(uint16_t room)
{
    const Room* r = room_index_ok(room) ? room_record(room) : nullptr;
    const RoomType* type = r ? room_type(r->kind) : nullptr;
    if (!type)
        return 0;
    int counts[OBJECT_KIND_COUNT];
    count_by_kind(room, counts);
    for (int i = required_count(*type) - 1; i >= 0; --i) {
        const int kind = type->required[i];
        // Only presence is tested, so a kind listed twice needs just one object.
        if (!kind_ok(kind) || counts[kind] == 0)
            return 0;
    }
    return 1;
}

void begin_object_placement(int kind, int mode, uint16_t room, uint16_t cell)
{
    const ObjectType* type = object_type(kind);
    if (!kind_ok(kind) || !type)
        return;
    PlacementState& s = placement_state();
    // The caller's choice between room and wall is decided by the kind: a kind with a wall mode
    // always ends in PLACE_ON_WALL, and any other kind ends in PLACE_IN_ROOM. PLACE_CORRIDOR is
    // kept as given.
    if (mode == PLACE_ON_WALL)
        mode = PLACE_IN_ROOM;
    s.place_wall_mode = type->placement_mode;
    if (mode == PLACE_IN_ROOM && s.place_wall_mode != TABLE_NONE)
        mode = PLACE_ON_WALL;
    s.place_kind = static_cast<uint8_t>(kind);
    s.place_mode = static_cast<uint8_t>(mode);
    s.place_room = room;
    s.place_cell = cell;
    // The kept orientation is applied again for the new kind, falling back to 0 when that kind
    // cannot take it, and the extents are recomputed.
    set_placement_orientation(s.place_orientation);
    interface_hooks().set_cursor_for_action(ACTION_PLACE_OBJECT);
    count_objects_to_place();
    interface_hooks().show_object_kind(kind);
    // count_objects_to_place has just set the furnish build mode; corridor placement overrides it
    // here.
    if (mode == PLACE_CORRIDOR)
        interface_hooks().set_build_mode(BUILD_MODE_CORRIDOR);
}

int set_placement_orientation(int orientation)
{
    PlacementState& s = placement_state();
    const int kind = s.place_kind;
    const int old = s.place_orientation;
    int next = orientation;
    if (orientation == -1) {
        next = old;
        // The orientations after the old one are tried in turn, ending with the old one itself;
        // with old 3 and only orientation 1 allowed, 0 fails and 1 is taken. When none is allowed,
        // next stays old.
        for (int step = 1; step <= OBJECT_ORIENTATIONS; ++step) {
            const int o = (old + step) % OBJECT_ORIENTATIONS;
            if (object_orientation_ok(kind, o)) {
                next = o;
                break;
            }
        }
    } else if (orientation < 0 || orientation >= OBJECT_ORIENTATIONS || !object_orientation_ok(kind, orientation)) {
        next = 0;
    }
    s.place_orientation = static_cast<uint8_t>(next);
    // Set even when the orientation stays the same.
    s.orientation_changed = 1;
    // The footprint's span together with the object's own cell.
    int16_t offsets[FOOTPRINT_MAX_CELLS];
    const FootprintExtent e = footprint_extent_of(offsets, object_footprint_offsets(kind, next, offsets));
    // Including 0 keeps the object's own cell inside the span: a footprint from column offset 1 to
    // 2 gives min 0 and max 2. An empty footprint, whose extent is 100 and -100, comes down to the
    // object's cell alone.
    s.extent_min_x = std::min<int8_t>(e.min_x, 0);
    s.extent_min_y = std::min<int8_t>(e.min_y, 0);
    s.extent_max_x = std::max<int8_t>(e.max_x, 0);
    s.extent_max_y = std::max<int8_t>(e.max_y, 0);
    return next != old ? 1 : 0;
}

void place_next_object()
{
    PlacementState& s = placement_state();
    const int kind = s.place_kind;
    // The placed object comes off its counter. The same kind goes on while any remain, else the
    // lowest kind still to place; with none left the cursor clears, and a corridor placement also
    // closes the room edit window.
    if (kind_ok(kind) && s.to_place[kind] > 0)
        --s.to_place[kind];
    count_objects_to_place();
    if (kind_ok(kind) && s.to_place[kind] > 0) {
        begin_object_placement(kind, s.place_mode, s.place_room, s.place_cell);
    } else if (const int other = first_object_to_place()) {
        begin_object_placement(other, s.place_mode, s.place_room, s.place_cell);
    } else {
        interface_hooks().set_cursor_for_action(ACTION_NONE);
        if (s.place_mode == PLACE_CORRIDOR)
            interface_hooks().close_window_of_kind(WINDOW_KIND_ROOM_EDIT);
    }
}

void start_room_furnishing(uint16_t room)
{
    Room* r = room_index_ok(room) ? room_record(room) : nullptr;
    Blueprint* b = r ? player_blueprint(r->owner) : nullptr;
    // A room needs a kind and a nonzero size, and its owner a blueprint.
    if (!b || r->kind == 0 || r->width == 0 || r->height == 0)
        return;
    const int x1 = cell_column(r->top_left_cell);
    const int y1 = cell_row(r->top_left_cell);
    // The corners are inclusive: width 4 from column 10 gives x2 13.
    const int x2 = x1 + r->width - 1;
    const int y2 = y1 + r->height - 1;
    write_blueprint_marks(x1, y1, x2, y2, 0);
    b->room_kind = r->kind;
    b->room = room;
    b->x1 = static_cast<uint8_t>(x1);
    b->y1 = static_cast<uint8_t>(y1);
    b->x2 = static_cast<uint8_t>(x2);
    b->y2 = static_cast<uint8_t>(y2);
    // The interface changes only for the local owner, while the blueprint and room changes below
    // happen for any owner.
    const bool local = is_local_player(r->owner);
    if (local) {
        interface_hooks().show_room_kind(r->kind);
        placement_state().place_mode = PLACE_IN_ROOM;
    }
    // A room whose door is not clear keeps its state and is marked as waiting for the door
    // instead.
    if (room_door_clear(room)) {
        r->state = ROOM_FURNISHING;
        if (local)
            count_objects_to_place();
    } else {
        r->awaiting_clear = 1;
        if (local)
            interface_hooks().set_cursor_for_action(ACTION_WAIT_FOR_DOOR);
    }
}

void resume_furnishing()
{
    const uint16_t room = blueprint_room(local_player());
    const Room* r = room_index_ok(room) ? room_record(room) : nullptr;
    if (!r)
        return;
    count_room_objects(room);
    list_room_objects(r->kind);
    interface_hooks().show_room_kind(r->kind);
}

void open_corridor_furnishing()
{
    // Only the placement is the local player's: the blueprint's room is
    // world state and stays as every machine has it.
    placement_state().place_room = 0;
    list_room_objects(ROOM_CORRIDOR);
    interface_hooks().show_room_kind(ROOM_CORRIDOR);
    interface_hooks().show_object_kind(0);
}

bool object_placement_pending()
{
    // Outside a network game this is always false.
    return is_network_game() && placement_state().to_place[OBJECT_BURNER] != 0;
}

void restart_object_placement()
{
    const PlacementState& s = placement_state();
    // The kind is placed again with the mode, room and cell last stored.
    begin_object_placement(OBJECT_BURNER, s.place_mode, s.place_room, s.place_cell);
}

void clear_placement()
{
    placement_state().place_kind = 0;
    interface_hooks().set_single_object_move(0);
}
