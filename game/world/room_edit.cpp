#include "game/world/room_edit.h"

#include <cstring>

#include "game/core/books.h"
#include "game/core/players.h"
#include "game/world/animation.h"
#include "game/world/blueprints.h"
#include "game/world/cell_markers.h"
#include "game/world/furnishing.h"
#include "game/world/held_objects.h"
#include "game/world/interface_hooks.h"
#include "game/world/map.h"
#include "game/world/object_states.h"
#include "game/world/objects.h"
#include "game/world/person_animations.h"
#include "game/world/queues.h"
#include "game/world/scripts.h"
#include "game/world/simulation_hooks.h"
#include "game/world/staff_calls.h"
#include "game/world/things.h"
#include "game/world/walls.h"

namespace {

constexpr int STAFF_RECEPTIONIST = 3;
constexpr int BUILD_MODE_MARK_OUT = 0;
constexpr int INFO_BOX_ROOM = 0;

Room* room_of(uint16_t room) { return room_index_ok(room) ? room_record(room) : nullptr; }

// The player's blueprint and the room it builds or edits.
struct Editing {
    Blueprint* blueprint;
    Room* room; // null when there is none
    uint16_t index;
};
Editing editing(int player)
{
    Blueprint* b = player_blueprint(player);
    Room* r = b ? room_of(b->room) : nullptr;
    return {b, r, r ? b->room : uint16_t{0}};
}

// The player's room under construction or edit, or null.
Room* blueprint_room_record(int player) { return editing(player).room; }

// Clears the markers over the blueprint's rectangle and the row and column
// beyond it, where its outline markers lie.
void clear_blueprint_markers(const Blueprint& b) { clear_cell_markers(b.x1, b.y1, b.x2 + 1, b.y2 + 1); }

// A lifted object's user is sent off: a receptionist back to its work
// outside rooms, anybody else off what it was doing.
void send_off_user(Thing& object)
{
    const uint16_t user = object.object.user;
    Thing* person = thing_record(user);
    if (!object.object.busy || !person)
        return;
    if (person->kind == THING_STAFF && person->sub_kind == STAFF_RECEPTIONIST) {
        // abandon_complex ends in the fail state: that is where the work
        // state outside rooms takes effect.
        queue_script_entry(user, ENTRY_STAFF_LEAVE_OBJECT, 0);
        person->fail_state = static_cast<uint8_t>(simulation_hooks().staff_work_cell(0, user));
        abandon_complex(user);
        start_stand_animation(user);
    } else {
        abandon_complex(user);
        person->last_entry = 0;
    }
}

// Placement of the lifted object starts again for the local player.
void place_lifted_again(const Thing& t, int kind, uint16_t room, int cell)
{
    PlacementState& s = placement_state();
    if (s.to_place[kind] < MOST_TO_PLACE)
        ++s.to_place[kind];
    s.place_orientation = t.facing;
    begin_object_placement(kind, s.place_mode, room,
                           static_cast<uint16_t>(cell - interface_hooks().pointer_grab_offset()));
    room_edit_state().picked_thing = 0;
}

} // namespace

RoomEditState& room_edit_state()
{
    static RoomEditState state;
    return state;
}

void room_edit_state_reset() { room_edit_state() = RoomEditState{}; }

uint16_t room_waiting_for_clear_door(int player)
{
    const Room* r = blueprint_room_record(player);
    return r && r->awaiting_clear ? player_blueprint(player)->room : 0;
}

int room_door_clear(uint16_t room)
{
    const Room* r = room_of(room);
    if (!r || r->first_occupant != 0)
        return 0;
    // The door stands on the outer cell of a door in a bottom or right
    // wall and on the inner cell of one in a top or left wall.
    uint16_t door = find_anim_thing_on_cell(r->door_cell, room);
    if (!door)
        door = find_anim_thing_on_cell(r->door_cell_2, room);
    const Thing* t = thing_record(door);
    return t && t->object.user != 0 ? 0 : 1;
}

void end_room_door_wait(int player)
{
    // Only a room that waits: the command may come from a peer or a replay
    // at any time, and a room still being built has no walls to furnish.
    Room* r = blueprint_room_record(player);
    if (!r || !r->awaiting_clear)
        return;
    r->state = ROOM_FURNISHING;
    r->awaiting_clear = 0;
}

void finish_room_build(int player)
{
    const auto [b, r, room] = editing(player);
    if (!r)
        return;
    const bool local = is_local_player(player);
    RoomEditState& e = room_edit_state();
    r->state = ROOM_READY;
    clear_room_staff_calls(room);
    clear_blueprint_markers(*b);
    discard_held_objects(player);
    if (!r->cost_paid) {
        if (const RoomType* type = room_type(r->kind))
            simulation_hooks().book_transaction(MONEY_ROOMS, -type->Cost, 0, static_cast<uint16_t>(player));
        r->cost_paid = 1;
    }
    if (local && !e.edit_flag) {
        e.last_finished_kind = r->kind;
        interface_hooks().set_last_finished_room(r->kind);
    }
    recompute_tile_flags();
    interface_hooks().redraw_world_views();
    e.edit_flag = 0;
    if (local) {
        interface_hooks().set_cursor_for_action(ACTION_NONE);
        interface_hooks().close_window_of_kind(WINDOW_KIND_ROOM_EDIT);
        // The interface shows the kind's introduction the first time only.
        interface_hooks().show_info_box(INFO_BOX_ROOM, r->kind);
    }
    b->room = 0;
    interface_hooks().count_finished_rooms(1);
}

void pick_up_object(uint16_t thing, int move)
{
    Thing* t = thing_record(thing);
    if (!t || t->kind != THING_OBJECT || t->state == STATE_OBJECT_OFF_MAP)
        return;
    const int player = t->owner;
    Blueprint* b = player_blueprint(player);
    Thing* partner = move ? thing_record(t->object.partner) : nullptr;
    if (partner && (partner->kind != THING_OBJECT || partner->state == STATE_OBJECT_OFF_MAP))
        partner = nullptr;
    // Refused, not written past the list, when it cannot take them all.
    if (!b || free_held_entries(player) < (partner ? 2 : 1))
        return;
    const bool local = is_local_player(player);
    hold_object(player, thing);
    const Thing* placed = t;
    uint16_t room = 0;
    if (move) {
        unplace_object(thing);
        if (partner) {
            const uint16_t other = t->object.partner;
            hold_object(player, other);
            unplace_object(other);
            // The pair is placed again through its main object, the one
            // whose kind names the partner.
            if (!object_partner(t->sub_kind) && object_partner(partner->sub_kind))
                placed = partner;
        }
        room = b->room;
    } else {
        send_off_user(*t);
        unplace_object(thing);
        if (local) {
            placement_state().place_mode = PLACE_CORRIDOR;
            interface_hooks().set_single_object_move(1);
        }
    }
    if (local)
        place_lifted_again(*placed, placed->sub_kind, room, thing_cell(*placed));
}

void discard_held_objects(int player)
{
    const bool network = is_network_game();
    for (int i = 0; i < HELD_OBJECTS; ++i) {
        const uint16_t index = held_entry(player, i);
        const Thing* t = thing_record(index);
        if (network && t && t->sub_kind == OBJECT_BURNER)
            continue;
        // Only an object off the map is refunded and freed: an entry that
        // names anything else (a damaged save) is just forgotten.
        if (t && (t->kind == THING_OBJECT || t->kind == THING_ANIMATED_OBJECT) && t->state == STATE_OBJECT_OFF_MAP)
            refund_held_object(index, player);
        set_held_entry(player, i, 0);
    }
    if (is_local_player(player)) {
        PlacementState& s = placement_state();
        const uint8_t kept = network ? s.to_place[OBJECT_BURNER] : 0;
        std::memset(s.to_place, 0, sizeof s.to_place);
        s.to_place[OBJECT_BURNER] = kept;
    }
}

void clear_room_for_rebuild(int player)
{
    const auto [b, r, room] = editing(player);
    if (!r)
        return;
    const bool local = is_local_player(player);
    for (int guard = 0; guard < MAX_THINGS && r->first_object != 0; ++guard) {
        const uint16_t index = r->first_object;
        Thing* t = thing_record(index);
        if (!t || t->state == STATE_OBJECT_OFF_MAP) {
            // A chain that names no object on the map ends here.
            r->first_object = 0;
            break;
        }
        if (local) {
            const Thing* partner = thing_record(t->object.partner);
            if (!(partner && object_partner(partner->sub_kind)) && t->sub_kind < OBJECT_KIND_COUNT &&
                placement_state().to_place[t->sub_kind] < MOST_TO_PLACE)
                ++placement_state().to_place[t->sub_kind];
        }
        unplace_object(index);
        if (!hold_object(player, index))
            refund_held_object(index, player); // the list is full: refunded now as it would be later
    }
    if (r->door_cell != 0 && cell_on_map(r->door_cell))
        b->saved_floor = map_cell(r->door_cell)->floor;
    update_first_room_of_kind(room);
    remove_room_walls(room);
    erase_blueprint_marks(player);
    restore_use_marks(room);
    r->top_left_cell = 0;
    r->door_cell = 0;
    r->door_cell_2 = 0;
    r->width = 0;
    r->height = 0;
    note_room_change();
    r->state = ROOM_BUILDING;
    if (local) {
        interface_hooks().set_build_mode(BUILD_MODE_MARK_OUT);
        interface_hooks().set_cursor_for_action(ACTION_MARK_OUT);
    }
}

void restore_use_marks(uint16_t room)
{
    const Room* r = room_of(room);
    if (!r)
        return;
    const int x1 = cell_column(r->top_left_cell);
    const int y1 = cell_row(r->top_left_cell);
    for (int y = y1 - 1; y <= y1 + r->height; ++y)
        for (int x = x1 - 1; x <= x1 + r->width; ++x) {
            const bool border = y == y1 - 1 || y == y1 + r->height || x == x1 - 1 || x == x1 + r->width;
            if (!border || !on_map(x, y))
                continue;
            const int cell = cell_index(x, y);
            search_cell(cell, [&](const Thing& t) {
                if (t.kind != THING_OBJECT && t.kind != THING_ANIMATED_OBJECT)
                    return false;
                const UsePositions* p = object_use_positions(t.sub_kind, t.facing);
                for (int i = 0; p && i < p->count && i < USE_POSITIONS_MAX; ++i) {
                    MapCell* c = map_cell(cell_at_offset(cell, p->cells[i]));
                    if (c && cell_edge(*c, p->sides[i] == EDGE_WEST) == 0)
                        mark_edge(cell_at_offset(cell, p->cells[i]), p->sides[i]);
                }
                return false;
            });
        }
}

void cancel_room_edit(int player)
{
    const auto [b, r, room] = editing(player);
    if (!r)
        return;
    // The room is no longer under edit: saving is allowed again.
    room_edit_state().edit_flag = 0;
    r->awaiting_clear = 0;
    clear_blueprint_markers(*b);
    interface_hooks().redraw_world_views();
    b->room = 0;
}

namespace {

// The room's record is freed: half its price back when it was paid, its
// queue sent away, the diseases that needed it marked again.
void free_room_record(Room& r, uint16_t room)
{
    if (r.cost_paid) {
        if (const RoomType* type = room_type(r.kind))
            simulation_hooks().book_transaction(MONEY_ROOMS, type->Cost * DEMOLISH_REFUND_PERCENT / 100, 0, r.owner);
        r.cost_paid = 0;
    }
    send_queue_away(room);
    forget_diseases_for_room(room);
    std::memset(&r, 0, sizeof r);
    note_room_change();
}

} // namespace

void demolish_room(int player)
{
    const auto [b, r, room] = editing(player);
    if (!r)
        return;
    room_edit_state().edit_flag = 0;
    if (b->show == SHOW_HIDDEN)
        erase_blueprint_marks(player);
    b->show = SHOW_HIDDEN;
    b->build_state = STAGE_IDLE;
    free_room_record(*r, room);
    std::memset(b, 0, sizeof *b);
}

void abandon_blueprint(int player)
{
    const auto [b, r, room] = editing(player);
    if (!b || (b->room == 0 && b->build_state == STAGE_IDLE && b->show != SHOW_MARKING_OUT))
        return;
    // A confirmed blueprint's outline, markers and floor come off the map,
    // so that no later wall pass raises them.
    if (b->build_state != STAGE_IDLE)
        erase_blueprint_marks(player);
    discard_held_objects(player);
    if (r && r->state == ROOM_BUILDING) {
        // Taken for the blueprint (or emptied for a rebuild) and never
        // walled: the record is free again, and no room is under edit.
        room_edit_state().edit_flag = 0;
        free_room_record(*r, room);
    } else if (r) {
        // A walled room being furnished or edited keeps its walls and its
        // objects; it is no longer under edit.
        cancel_room_edit(player);
    }
    std::memset(b, 0, sizeof *b);
    interface_hooks().redraw_world_views();
}

int room_build_in_progress()
{
    const Blueprint* b = player_blueprint(local_player());
    if (b && b->show == SHOW_MARKING_OUT)
        return 1;
    for (int cell = 0; cell < MAP_CELLS; ++cell) {
        const int marker = get_cell_marker(cell);
        if (marker >= MARKER_NORTH_WALL && marker <= MARKER_CORNER_WALL)
            return 1;
    }
    return 0;
}

EditSelection& edit_selection()
{
    static EditSelection selection;
    return selection;
}

void edit_selection_reset() { edit_selection() = EditSelection{}; }

void select_room_for_edit(int cell)
{
    constexpr uint8_t ROOM_KIND_NOT_EDITED = 6;
    EditSelection& e = edit_selection();
    const Room* r = room_at_tile(cell);
    if (!r || r->kind == ROOM_KIND_NOT_EDITED) {
        e = EditSelection{};
        return;
    }
    e.edit_room = static_cast<uint16_t>(r - room_table());
    e.show = 1;
    e.x1 = static_cast<uint8_t>(r->top_left_cell & 127);
    e.y1 = static_cast<uint8_t>(r->top_left_cell >> 7);
    e.x2 = static_cast<uint8_t>(e.x1 + r->width - 1);
    e.y2 = static_cast<uint8_t>(e.y1 + r->height - 1);
}
