/*
 * Turns each frame's mouse state into actions for the main view and its bottom panel.
 * game_view_mouse is the per-frame entry: it stops early when input is blocked or an info box is
 * up, adds edge-scroll flags, shows an arrow while a menu is open, then decides whether the
 * pointer is over the panel or the world, where choose_context records what lies under it. Presses
 * and holds then go to game_view_click, game_view_left_held, game_view_right_click or
 * game_view_right_held, and frames with no button go to game_view_hover. These branch on the tool
 * mode and mostly act by posting commands through the view hooks. All of them share one static
 * ViewMouseState, which holds the context, the timed action, the carried-figure test cache and the
 * queue-sound timing.
 */
#include "game/view/view_mouse.h"

#include "game/core/command_codes.h"
#include "game/core/players.h"
#include "game/core/rodadezi.h"
#include "game/sim/events.h"
#include "game/sim/level_tables.h"
#include "game/sim/rat_level.h"
#include "game/sim/sim_state.h"
#include "game/sim/staff.h"
#include "game/view/frame_drawing.h"
#include "game/view/layout_entries.h"
#include "game/view/projection.h"
#include "game/view/screen_layout.h"
#include "game/view/tile_contents.h"
#include "game/view/view_hooks.h"
#include "game/view/world_view.h"
#include "game/world/anim_tables.h"
#include "game/world/blueprints.h"
#include "game/world/cell_markers.h"
#include "game/world/furnishing.h"
#include "game/world/interface_hooks.h"
#include "game/world/map.h"
#include "game/world/object_types.h"
#include "game/world/person_animations.h"
#include "game/world/room_edit.h"
#include "game/world/rooms.h"
#include "game/world/routing.h"
#include "game/world/sounds.h"
#include "game/world/status_icons.h"
#include "game/world/things.h"
#include "library/screen.h"

namespace {

// Stored in panel_entry whenever the pointer is off the panel, and by view_mouse_state_reset.
constexpr int PANEL_NO_ENTRY = 99;
// Compared with open_window_kind(): a held call icon is raised only when this comes back, meaning
// no window is open.
constexpr int WINDOW_KIND_NONE = 99;

// Tool modes.
constexpr int TOOL_SELECT = 0;
constexpr int TOOL_MARK_OUT = 1;
constexpr int TOOL_PLACE_DOOR = 2;
constexpr int TOOL_CARRY = 3;
constexpr int TOOL_PLACE_OBJECT = 5;
constexpr int TOOL_PLACE_MARKER = 6;
constexpr int TOOL_MOVE_OBJECTS = 11;
constexpr int TOOL_CHOOSE_EDIT = 12;
constexpr int TOOL_EDIT_WAIT = 14;
constexpr int TOOL_VACCINATE = 15;
constexpr int TOOL_SEND_TO_ROOM = 18;
// Shares its value with ACTION_INFO_BOX; game_view_mouse deals with this mode before anything
// else, edge scrolling included.
constexpr int TOOL_INFO_BOX = ACTION_INFO_BOX;


// A carried staff member is drawn toward this red (of the palette's alarm
// colours) where he may not be put down.
constexpr uint8_t REFUSAL_COLOUR = 213;

// The one staff kind that may be put down in a room that is neither being built nor in use (see
// may_drop_at).
constexpr uint8_t STAFF_KIND_HANDYMAN = 2;
constexpr uint8_t STAFF_KIND_RECEPTIONIST = 3;
// A desk leads to a room only through its user; see desk_room and click_thing.
constexpr uint8_t OBJECT_DESK = 11;
// These two room states are the ones in which carried staff other than handymen may be put down.
constexpr uint8_t ROOM_BEING_BUILT = 0;
constexpr uint8_t ROOM_IN_USE = 1;
// First argument of CMD_PLAYER_CALL: staff with a pending call use the pay-claim kind, waiting
// patients use the patient kind.
constexpr uint8_t CALL_KIND_PAY_CLAIM = 1;
constexpr uint8_t CALL_KIND_PATIENT = 8;
// An object whose use_type has this value opens no window when left-clicked in click_thing.
constexpr uint16_t OBJECT_NO_USE_WINDOW = 4;

// A null thing gives false, so helpers built on this accept null records.
bool is_object(const Thing* t) { return t && (t->kind == THING_OBJECT || t->kind == THING_ANIMATED_OBJECT); }

// Null gives false, so a missing record is treated as someone else's.
bool owned_by_local(const Thing* t) { return t && is_local_player(t->owner); }

// Unused command arguments default to 0.
void post(uint8_t code, uint16_t a1 = 0, uint16_t a2 = 0) { view_hooks().post_command(code, a1, a2); }

// Clears both one-shot press flags so that no later step in this frame treats the same press as a
// click.
void clear_latches()
{
    GaScreen& g = ga_screen();
    g.press_left = 0;
    g.press_right = 0;
}

// Selects a sprite only when the kind changes, so calling this every frame does not reselect the
// same sprite.
void show_pointer(int kind)
{
    if (view_hooks().pointer_kind() != kind)
        view_hooks().select_cursor_sprite(kind);
}

// Game mode 0 is the only mode in which world clicks and hover act.
bool in_game() { return view_hooks().game_mode() == 0; }

uint16_t cursor_cell() { return view_state().cursor_cell; }

// The room of a thing: a person's room, an object's room (0 in a corridor).
uint16_t room_of(const Thing* t)
{
    if (!t)
        return 0;
    // Objects keep their room in object.room, all other things in room.
    return is_object(t) ? t->object.room : static_cast<uint16_t>(t->room);
}

// The room of a receptionist at a desk, or of a desk's user.
uint16_t desk_room(const Thing* t)
{
    if (!t)
        return 0;
    if (t->kind == THING_STAFF && t->sub_kind == STAFF_KIND_RECEPTIONIST) {
        // Her desk stands in a corridor; the room is the reception room she
        // works in, as for a click on the desk.
        const Thing* desk = thing_record(t->target);
        // The room is read from the person using the desk, not from the desk itself; a desk with
        // no user gives 0.
        if (is_object(desk) && desk->sub_kind == OBJECT_DESK && desk->object.user != 0)
            return room_of(thing_record(desk->object.user));
        return 0;
    }
    if (is_object(t) && t->sub_kind == OBJECT_DESK && t->object.user != 0)
        return room_of(thing_record(t->object.user));
    return 0;
}

// True only for objects whose type sets machine_flag; non-objects and unknown types give false.
bool object_breakable(const Thing* t)
{
    const ObjectType* type = is_object(t) ? object_type(t->sub_kind) : nullptr;
    return type && type->machine_flag;
}

bool room_has_queue_window(uint16_t room)
{
    // Room 0 (the corridor) never has a queue window here; otherwise the room type's clickable
    // flag decides.
    const Room* r = room ? room_record(room) : nullptr;
    const RoomType* type = r ? room_type(r->kind) : nullptr;
    return type && type->clickable;
}

// Result of choose_for_thing. The defaults mean nothing is offered; a pointer of 0 leaves the
// sprite unchanged.
struct Choice {
    uint8_t action = POINTER_ACTION_NONE;
    uint16_t context = CONTEXT_NONE;
    int pointer = 0;
    uint16_t thing = 0;
};

// What the hovered thing offers in tool mode 0.
Choice choose_for_thing(uint16_t hovered)
{
    Choice c;
    const Thing* t = thing_record(hovered);
    if (!t)
        return c;
    // A person using an object: the desk names the receptionist's room; a
    // breakable object the person uses is what the pointer is over.
    if (t->kind == THING_PATIENT || t->kind == THING_STAFF) {
        const Thing* target = thing_record(t->target);
        // Only when the target object names this very person as its user; someone walking toward
        // an object is handled as himself.
        if (is_object(target) && target->object.user == hovered) {
            if (target->sub_kind == OBJECT_DESK) {
                restart_status_icon(hovered);
                return Choice{POINTER_ACTION_ROOM_OBJECT, CONTEXT_THING, POINTER_ROOM_OBJECT, hovered};
            }
            if (object_breakable(target)) {
                // From here the machine stands in for the person. For example, a patient using a
                // breakable machine yields POINTER_ACTION_BREAKABLE carrying the machine's index,
                // not the patient's.
                hovered = t->target;
                t = target;
            }
        }
    }
    if (is_object(t)) {
        const ObjectType* type = object_type(t->sub_kind);
        if (object_breakable(t))
            return Choice{POINTER_ACTION_BREAKABLE, CONTEXT_THING, POINTER_BREAKABLE, hovered};
        // Object types with this select flag offer the uses action and keep the current pointer.
        if (type && (type->select_flags & 0x02))
            return Choice{POINTER_ACTION_USES, CONTEXT_THING, 0, hovered};
    }
    // A plain THING_OBJECT that reaches this switch falls to default and offers nothing.
    switch (t->kind) {
    case THING_PATIENT:
        restart_status_icon(hovered);
        return Choice{POINTER_ACTION_PATIENT, CONTEXT_THING, POINTER_PATIENT, hovered};
    case THING_STAFF:
        restart_status_icon(hovered);
        return Choice{POINTER_ACTION_STAFF, CONTEXT_THING, POINTER_STAFF, hovered};
    case THING_ANIMATED_OBJECT:
        // Uses CONTEXT_ROOM_OBJECT instead of CONTEXT_THING, so a click opens the room's queue
        // window at the object's cell.
        if (room_has_queue_window(room_of(t)))
            return Choice{POINTER_ACTION_ROOM_OBJECT, CONTEXT_ROOM_OBJECT, POINTER_ROOM_OBJECT, hovered};
        break;
    case THING_VIP:
    case THING_INSPECTOR:
        // Visitors get an action but keep the current pointer sprite.
        return Choice{POINTER_ACTION_VISITOR, CONTEXT_THING, 0, hovered};
    default:
        break;
    }
    return c;
}

// The pointer over the world: the context and, in tool mode 0, the action.
// False when the frame's mouse handling ends here (a thing hovered on the
// rat-shooting level).
bool choose_context(int tool)
{
    // The order of the checks is the priority: advisor right press, vaccination tool, other tools
    // (context stays NONE), held call icon, hovered rat, nearby rat, then the hovered thing.
    ViewMouseState& m = view_mouse_state();
    const ViewHooks& h = view_hooks();
    const GaScreen& g = ga_screen();
    const HoverState& hover = hover_state();
    m.context = CONTEXT_NONE;
    // advisor_hit is cleared by game_view_mouse every frame before this runs, so right_click_world
    // sees it only on the frame of the press.
    if (g.press_right && h.advisor_hit(g.pointer_x, g.pointer_y)) {
        m.context = CONTEXT_ADVISOR;
        m.advisor_hit = 1;
        return true;
    }
    if (tool == TOOL_VACCINATE) {
        const bool target = hover.hovered_thing && hover_vaccination_target(hover.hovered_thing);
        m.context = target ? CONTEXT_VACCINATION_TARGET : CONTEXT_NOT_VACCINATION_TARGET;
        show_pointer(target ? POINTER_VACCINATION : POINTER_NOT_VACCINATION);
        return true;
    }
    // Tools other than select and vaccinate leave the context at CONTEXT_NONE from above.
    if (tool != TOOL_SELECT)
        return true;
    if (h.held_call_kind()) {
        m.context = CONTEXT_CALL_ICON;
        show_pointer(POINTER_ARROW);
        return true;
    }
    if (hover.hovered_rat) {
        m.context = CONTEXT_RAT;
        show_pointer(POINTER_RAT);
        return true;
    }
    if (hover.rat_near) {
        m.context = CONTEXT_RAT_NEAR;
        show_pointer(POINTER_RAT_NEAR);
        return true;
    }
    Choice c;
    // Things are offered only while window slot 0 holds no thing.
    if (h.window_slot_thing(0) == 0 && hover.hovered_thing) {
        // Returning false makes game_view_mouse leave the frame without counting down or handling
        // any press.
        if (sim_state().rat_hunt)
            return false;
        c = choose_for_thing(hover.hovered_thing);
    }
    if (c.action != POINTER_ACTION_NONE) {
        m.context = c.context;
        // The countdown restarts every frame the thing stays hovered. Because count_down_action
        // runs later in the same frame, the action lapses ACTION_FRAMES - 1 counted frames after
        // the pointer leaves.
        m.previous_action = m.action;
        m.action = c.action;
        m.action_thing = c.thing;
        m.countdown = ACTION_FRAMES;
        if (c.pointer)
            show_pointer(c.pointer);
    } else if (h.pointer_kind() != POINTER_ARROW || m.context != CONTEXT_NONE) {
        show_pointer(POINTER_ARROW);
        m.context = CONTEXT_NONE;
    }
    return true;
}

void count_down_action()
{
    ViewMouseState& m = view_mouse_state();
    // Decrements only a nonzero countdown, so it never wraps; it clears the action when it reaches
    // zero.
    if (m.countdown && --m.countdown == 0) {
        m.previous_action = m.action;
        m.action = POINTER_ACTION_NONE;
    }
}

// Another hospital's staff member marked for hiring away: not one marked
// by a player already, nor one of too little skill (a quarter of the
// level's doctor threshold). The strip says which.
void mark_other_staff(uint16_t index, const Thing& t)
{
    const ViewHooks& h = view_hooks();
    // poach_marks holds one bit per player. For local player 1, mine is 0b10; marks of 0b01 mean
    // another player got there first. The local player's own bit does not block a new mark.
    const auto mine = static_cast<uint8_t>(1u << local_player());
    if (t.staff.poach_marks & ~mine) {
        h.show_panel_message(MESSAGE_ALREADY_MARKED);
    } else if (t.staff.skill < level_tables().gbv.DoctorThreshold / 4) {
        h.show_panel_message(MESSAGE_SKILL_TOO_LOW);
    } else {
        post(CMD_MARK_THING, index);
        h.show_panel_message(MESSAGE_MARKED);
    }
}

// A left click on the acted-on thing in tool mode 0.
void click_thing()
{
    ViewMouseState& m = view_mouse_state();
    const ViewHooks& h = view_hooks();
    const Thing* t = thing_record(m.action_thing);
    if (!t)
        return;
    // Things of other hospitals do nothing, except staff in a network game.
    if (!owned_by_local(t)) {
        // Another hospital's staff member can be marked in a network game.
        if (is_network_game() && t->kind == THING_STAFF)
            mark_other_staff(m.action_thing, *t);
        return;
    }
    // Read once, before any window is closed below.
    const bool no_window = h.open_window_count() == 0;
    if (t->kind == THING_PATIENT) {
        // Patients react only when no window is open.
        if (!no_window)
            return;
        h.close_game_windows();
        // A patient waiting for the player raises his call; any other patient opens his own
        // window.
        if (t->patient.care_flags & CARE_WAITS_FOR_PLAYER)
            post(CMD_PLAYER_CALL, CALL_KIND_PATIENT, t->call_id);
        else
            post(CMD_OPEN_THING_WINDOW, m.action_thing);
        return;
    }
    // A receptionist with a reception room opens that room's queue window; one without a room
    // falls through to the checks below.
    if (t->kind == THING_STAFF && t->sub_kind == STAFF_KIND_RECEPTIONIST && desk_room(t)) {
        post(CMD_OPEN_QUEUE_WINDOW, desk_room(t));
        return;
    }
    // A staff member with a pending call raises it as a pay-claim call instead of opening a
    // window.
    if (t->kind == THING_STAFF && t->call_id) {
        if (no_window)
            h.close_game_windows();
        post(CMD_PLAYER_CALL, CALL_KIND_PAY_CLAIM, t->call_id);
        return;
    }
    // A desk never opens a window of its own, even when it has no room.
    if (is_object(t) && t->sub_kind == OBJECT_DESK) {
        if (desk_room(t))
            post(CMD_OPEN_QUEUE_WINDOW, desk_room(t));
        return;
    }
    if (is_object(t) && t->object.use_type == OBJECT_NO_USE_WINDOW)
        return;
    // Anything that falls through to here opens its own window.
    post(CMD_OPEN_THING_WINDOW, m.action_thing);
}

// The object under the pointer when it stands in the room the local
// player edits (tool mode 11); 0 otherwise. It blinks.
uint16_t selected_object_of_room()
{
    // A nonzero blueprint room means the local player is editing that room.
    const uint16_t room = blueprint_room(local_player());
    const uint16_t hovered = hover_state().hovered_thing;
    const Thing* t = thing_record(hovered);
    const uint16_t object = room && is_object(t) && t->object.room == room ? hovered : 0;
    // Written on every call, 0 included, so the blink stops as soon as the pointer leaves the
    // room's objects.
    hover_state().blink_targets[0] = object;
    return object;
}

// The object a right click lifts to put down elsewhere: the one under the
// pointer, or the one the patient under it uses, when it is the local
// player's; inside a room only a kind that may be moved there, and never a
// kind that is not moved outside rooms. 0 when there is none.
uint16_t object_to_move()
{
    uint16_t thing = hover_state().hovered_thing;
    const Thing* t = thing_record(thing);
    // A patient counts only while he is the user of his target object; otherwise the result is 0
    // instead of the patient himself.
    if (t && t->kind == THING_PATIENT) {
        const Thing* used = thing_record(t->target);
        if (!is_object(used) || used->object.user != thing)
            return 0;
        thing = t->target;
        t = used;
    }
    // Only the local player's objects may be lifted.
    if (!is_object(t) || !owned_by_local(t))
        return 0;
    const ObjectType* type = object_type(t->sub_kind);
    const uint8_t flags = type ? type->select_flags : 0;
    if (flags & SELECT_NOT_OUTSIDE)
        return 0;
    if (t->object.room != 0 && !(flags & SELECT_INSIDE))
        return 0;
    return thing;
}

// The icons over the view: what runs for the local hospital.
struct IconsRunning {
    bool coverup, countdown, emergency;
};

IconsRunning icons_running()
{
    const Rodadezi* r = rodadezi_record(local_player());
    // A missing record reports that nothing is running.
    if (!r)
        return {};
    // The cover-up counts only while it is both flagged as running and has time left.
    return {r->coverup_running && r->coverup_time_left > 0, r->opening_countdown > 0, r->emergency_time_left > 0};
}

// Hit-tests the current pointer position, not the position of the last press.
int icon_under_pointer() { return view_hooks().view_icon_at(ga_screen().pointer_x, ga_screen().pointer_y); }

// The main view over a patient the icons last showed.
void show_patient(uint16_t patient)
{
    const Thing* t = thing_record(patient);
    if (!t || t->kind != THING_PATIENT)
        return;
    // Shifting right by 8 drops the low byte of the position, so x = 0x0A80 gives tile 10.
    centre_view_on_tile(MAIN_VIEW, t->x >> 8, t->y >> 8);
    view_hooks().request_full_redraw();
    view_hooks().play_sound(Sound::NEXT_THING, -1, -1);
}

// A left press on the icons in tool mode 0; true when one took it.
bool click_view_icons()
{
    const IconsRunning run = icons_running();
    const int icon = icon_under_pointer();
    const ViewHooks& h = view_hooks();
    // The clock icon serves three purposes, in this order: emergency, cover-up, then opening
    // countdown. With both an emergency and a cover-up running, the clock shows the emergency
    // patient and the vaccination tool is not entered.
    if (icon == VIEW_ICON_CLOCK && run.emergency) {
        show_patient(view_mouse_state().emergency_shown);
    } else if (icon == VIEW_ICON_CLOCK && run.coverup) {
        // Switching to the vaccination tool; clicking the clock again in that tool switches back
        // (see click_world).
        interface_hooks().set_cursor_for_action(TOOL_VACCINATE);
        h.play_sound(Sound::CLICK, -1, -1);
    } else if (icon == VIEW_ICON_COVER_UP && run.coverup) {
        show_patient(view_mouse_state().epidemic_shown);
    } else if (icon == VIEW_ICON_CLOCK && run.countdown) {
        post(CMD_RESET_COUNTDOWN);
        h.play_sound(Sound::FANFARE, -1, -1);
    } else {
        return false;
    }
    return true;
}

// A right press on the epidemic's or the emergency's icon steps through
// the local player's patients of that kind; true when one took it.
bool right_click_view_icons()
{
    ViewMouseState& m = view_mouse_state();
    const IconsRunning run = icons_running();
    const int icon = icon_under_pointer();
    uint16_t* shown = nullptr;
    uint8_t mask = 0;
    if (icon == VIEW_ICON_COVER_UP && run.coverup) {
        shown = &m.epidemic_shown;
        mask = CARE_CONTAGIOUS;
    } else if (icon == VIEW_ICON_CLOCK && run.emergency) {
        shown = &m.emergency_shown;
        mask = CARE_EMERGENCY;
    } else {
        return false;
    }
    const ViewHooks& h = view_hooks();
    // Steps on from the patient shown last, which is stored so that a left click or hold on the
    // icon centres the view on the same patient.
    if (const uint16_t next = h.next_visible_patient(*shown, mask)) {
        *shown = next;
        post(CMD_OPEN_THING_WINDOW, next);
        h.play_sound(Sound::NEXT_THING, -1, -1);
    } else {
        // With no further patient, the thing window is closed and the refused sound plays.
        post(CMD_CLOSE_THING_WINDOW, 1);
        h.play_sound(Sound::REFUSED, -1, -1);
    }
    return true;
}

// The room a patient is sent to in tool mode 18: the room chosen, or a
// hovered receptionist's or desk's room.
uint16_t send_target_room()
{
    // A room chosen by choose_send_room wins over the desk under the pointer.
    if (edit_selection().edit_room)
        return edit_selection().edit_room;
    return desk_room(thing_record(hover_state().hovered_thing));
}

// Tool mode 18's hover: a room of the kind the patient is sent from.
void choose_send_room()
{
    const Room* r = room_at_tile(cursor_cell());
    const Room* from = room_record(view_mouse_state().send_from_room);
    // Only rooms of the same kind as the send_from_room are chosen; anything else clears the
    // choice, leaving only a hovered desk as a target.
    if (r && from && r->kind == from->kind)
        select_room_for_edit(cursor_cell());
    else
        edit_selection().edit_room = 0;
}

// Tool mode 6: the marker's first frame over the pointer's tile.
void draw_marker_preview()
{
    const CellMarker* marker = cell_marker_row(view_mouse_state().marker_kind);
    const AnimStart* start = marker && marker->anim ? anim_start(marker->anim) : nullptr;
    if (!start)
        return;
    const ViewState& v = view_state();
    const ScreenLayout& l = screen_layout();
    // A cell index is row * 128 + column, so cell 1290 is column 10, row 10.
    const ScreenPoint anchor = tile_to_view_pixel(MAIN_VIEW, cursor_cell() % 128, cursor_cell() / 128);
    // Clips drawing to the main view's area.
    GaScreenSetGraphicsWindow(v.view_area.x1, v.view_area.y1, v.view_area.x2 - v.view_area.x1,
                              v.view_area.y2 - v.view_area.y1);
    // Drawn half a tile right of and half a tile above the tile's anchor pixel, the same offset
    // used for the carried figure.
    draw_anim_frame_remap(start->frame, anchor.x + l.tile_width / 2, anchor.y - l.tile_height / 2, nullptr,
                          start->mirror != 0);
}

bool cell_is_local(uint16_t cell)
{
    const MapCell* c = map_cell(cell);
    // The owner bits must equal the local player's bit exactly: for player 2 that is 4, so a cell
    // also owned by another player fails.
    return c && c->owner_bits == (1u << local_player());
}

void click_world()
{
    ViewMouseState& m = view_mouse_state();
    const ViewHooks& h = view_hooks();
    const HoverState& hover = hover_state();
    switch (h.tool_mode()) {
    case TOOL_SELECT:
        // In select mode the view icons take a click before the context does.
        if (click_view_icons())
            break;
        switch (m.context) {
        case CONTEXT_VACCINATION_TARGET:
            post(CMD_TOGGLE_PERSON_FLAG, hover.hovered_thing);
            break;
        case CONTEXT_THING:
            click_thing();
            break;
        case CONTEXT_ROOM_OBJECT:
            if (const Thing* t = thing_record(m.action_thing); owned_by_local(t)) {
                // The same row * 128 + column cell index, built from the object's tile position.
                const uint16_t cell = static_cast<uint16_t>((t->y >> 8) * 128 + (t->x >> 8));
                post(CMD_OPEN_QUEUE_WINDOW, room_of(t), cell);
            }
            break;
        case CONTEXT_CALL_ICON:
            // The call is raised only when no window is open. Clearing both latches afterwards
            // also stops game_view_mouse from running a right click in the same frame.
            if (h.open_window_kind() == WINDOW_KIND_NONE) {
                h.close_game_windows();
                post(CMD_PLAYER_CALL, static_cast<uint16_t>(h.held_call_kind()), 0);
            }
            clear_latches();
            break;
        case CONTEXT_RAT_NEAR:
        case CONTEXT_RAT: {
            const uint16_t gun = rat_level_state().power;
            // 0x100 is set only when a rat is directly hovered; a rat-near shot passes 0 as the
            // rat and leaves the bit clear.
            post(CMD_SHOOT, hover.hovered_rat, static_cast<uint16_t>(gun | (hover.hovered_rat ? 0x100 : 0)));
            break;
        }
        default:
            break;
        }
        break;
    case TOOL_MARK_OUT:
        post(CMD_BLUEPRINT_PRESS, cursor_cell());
        break;
    case TOOL_PLACE_DOOR:
        post(CMD_PLACE_DOOR, 0);
        break;
    case TOOL_CARRY: {
        // Called first so that may_drop reflects the current cell before it is tested.
        draw_held_staff();
        const Rodadezi* r = rodadezi_record(local_player());
        if (m.may_drop && r)
            post(CMD_DROP_PERSON, cursor_cell(), r->held_thing);
        break;
    }
    case TOOL_PLACE_OBJECT: {
        uint16_t cell = 0;
        uint8_t kind = 0;
        uint8_t orientation = 0;
        if (h.check_object_placement(&cell, &kind, &orientation))
            post(CMD_PLACE_OBJECT, cell, static_cast<uint16_t>(kind | orientation << 8));
        break;
    }
    case TOOL_PLACE_MARKER:
        post(CMD_CLEAR_CELL, cursor_cell(), m.marker_kind);
        break;
    case TOOL_MOVE_OBJECTS:
        // Gives 0, and so posts nothing, unless the pointer is on an object of the room being
        // edited.
        if (const uint16_t object = selected_object_of_room())
            post(CMD_PICK_UP_OBJECT, object, 1);
        break;
    case TOOL_CHOOSE_EDIT:
        // The room chosen here is this machine's; the command asks every
        // machine to open it for editing.
        if (cell_is_local(cursor_cell())) {
            select_room_for_edit(cursor_cell());
            if (edit_selection().edit_room)
                post(CMD_EDIT_ROOM, edit_selection().edit_room);
        }
        break;
    case TOOL_VACCINATE:
        // The clock leaves the vaccination tool again; otherwise only vaccination targets are
        // toggled.
        if (icons_running().coverup && icon_under_pointer() == VIEW_ICON_CLOCK)
            interface_hooks().set_cursor_for_action(TOOL_SELECT);
        else if (m.context == CONTEXT_VACCINATION_TARGET)
            post(CMD_TOGGLE_PERSON_FLAG, hover.hovered_thing);
        break;
    case TOOL_SEND_TO_ROOM:
        // Without a target room nothing happens and the tool stays; after a send the tool returns
        // to select.
        if (const uint16_t room = send_target_room()) {
            post(CMD_SEND_TO_ROOM, room, m.send_patient);
            interface_hooks().set_cursor_for_action(TOOL_SELECT);
        }
        break;
    default:
        break;
    }
}

void right_click_world()
{
    ViewMouseState& m = view_mouse_state();
    const ViewHooks& h = view_hooks();
    // During the rat hunt every right click is ignored.
    if (sim_state().rat_hunt)
        return;
    switch (h.tool_mode()) {
    case TOOL_SELECT:
        if (right_click_view_icons())
            break;
        if (m.context == CONTEXT_NONE || m.context == CONTEXT_THING) {
            // With windows open and the pointer not over one, the right click acts as the cancel
            // key instead.
            const bool free_hand = h.pointer_over_window() || h.open_window_count() == 0;
            if (!free_hand) {
                h.cancel_key();
                break;
            }
            const Thing* t = thing_record(m.action_thing);
            // While a room is being edited, a right click lifts that room's hovered object with
            // argument 1, as in the move-objects tool; otherwise the local player's own staff come
            // before movable objects.
            if (blueprint_room(local_player())) {
                if (const uint16_t object = selected_object_of_room())
                    post(CMD_PICK_UP_OBJECT, object, 1);
            } else if (m.context == CONTEXT_THING && owned_by_local(t) && t->kind == THING_STAFF) {
                post(CMD_PICK_UP_STAFF, m.action_thing);
                h.play_sound(Sound::PICK_UP_STAFF, -1, -1);
            } else if (const uint16_t object = object_to_move()) {
                // The lifted object is recorded before the command is posted, and argument 0 marks
                // a pick-up from select mode.
                room_edit_state().picked_thing = object;
                post(CMD_PICK_UP_OBJECT, object, 0);
            }
        } else if (m.context == CONTEXT_CALL_ICON) {
            // A right click drops the held call icon without raising it.
            clear_latches();
        } else if (m.context == CONTEXT_ADVISOR && m.advisor_hit) {
            m.advisor_hit = 0;
            h.request_advisor_click();
        }
        break;
    case TOOL_PLACE_DOOR:
        post(CMD_PLACE_DOOR, 1);
        break;
    case TOOL_PLACE_OBJECT: {
        // A wall object's side follows the pointer; any other turns to its
        // next orientation.
        if (placement_state().place_mode != PLACE_ON_WALL && set_placement_orientation(-1))
            h.play_sound(Sound::TURNED, -1, -1);
        uint16_t cell = 0;
        uint8_t kind = 0;
        uint8_t orientation = 0;
        // The outputs are discarded; only the call itself matters here, as in the hover handler.
        h.check_object_placement(&cell, &kind, &orientation);
        break;
    }
    case TOOL_CARRY:
    case TOOL_CHOOSE_EDIT:
    case TOOL_VACCINATE:
        // Cancels only when the pointer is not over a window.
        if (!h.pointer_over_window())
            h.cancel_key();
        break;
    case TOOL_EDIT_WAIT:
        post(CMD_CANCEL_ROOM_EDIT);
        break;
    default:
        break;
    }
}

} // namespace

ViewMouseState& view_mouse_state()
{
    // One function-local instance, created on first use and shared by every handler in this file.
    static ViewMouseState state;
    return state;
}

void view_mouse_state_reset()
{
    // Reset to its defaults, after which panel_entry is set to the no-entry value instead of 0.
    view_mouse_state() = ViewMouseState{};
    view_mouse_state().panel_entry = PANEL_NO_ENTRY;
}

// Bounds are inclusive, and the two axes are tested separately, so a corner sets two bits. With
// left 2, top 2, right 637 and bottom 477, the point (0, 300) gives EDGE_LEFT only and (0, 0)
// gives EDGE_LEFT | EDGE_UP.
uint8_t edge_scroll_bits(int x, int y, int left, int top, int right, int bottom)
{
    uint8_t bits = 0;
    if (x <= left)
        bits |= EDGE_LEFT;
    else if (x >= right)
        bits |= EDGE_RIGHT;
    if (y <= top)
        bits |= EDGE_UP;
    else if (y >= bottom)
        bits |= EDGE_DOWN;
    return bits;
}

void game_view_mouse()
{
    ViewMouseState& m = view_mouse_state();
    const ViewHooks& h = view_hooks();
    GaScreen& g = ga_screen();
    // Presses made while input is blocked are dropped, not kept for later frames.
    if (h.input_blocked()) {
        clear_latches();
        return;
    }
    const int tool = h.tool_mode();
    // Any press during an info box is used up here; the box closes only when the press landed on
    // its close spot, and nothing else runs this frame.
    if (tool == TOOL_INFO_BOX) {
        if (g.press_left || g.press_right) {
            clear_latches();
            if (h.on_info_box_close(g.last_press_x, g.last_press_y))
                h.close_info_box();
        }
        return;
    }
    // Four consecutive layout constants give the left, top, right and bottom edge limits.
    const uint8_t edges = edge_scroll_bits(
        g.pointer_x, g.pointer_y, layout_constant(CONSTANT_EDGE_SCROLL), layout_constant(CONSTANT_EDGE_SCROLL + 1),
        layout_constant(CONSTANT_EDGE_SCROLL + 2), layout_constant(CONSTANT_EDGE_SCROLL + 3));
    if (edges)
        h.add_scroll_flags(edges);
    // Cleared every frame; the move-objects handlers set it again while an object is hovered.
    hover_state().blink_targets[0] = 0;
    m.advisor_hit = 0;
    // While a menu is open, a left press is dropped and the current pointer is saved once; a held
    // call icon keeps working as normal.
    if (h.menu_is_open() && !h.held_call_kind()) {
        g.press_left = 0;
        if (!m.menu_arrow) {
            m.saved_pointer_kind = static_cast<uint8_t>(h.pointer_kind());
            h.select_cursor_sprite(POINTER_ARROW);
            m.menu_arrow = 1;
        }
        return;
    }
    if (m.menu_arrow) {
        m.menu_arrow = 0;
        // The saved sprite comes back only if the arrow is still showing, so a pointer chosen in
        // the meantime is kept.
        if (h.pointer_kind() == POINTER_ARROW)
            h.select_cursor_sprite(m.saved_pointer_kind);
    }
    if (h.pointer_over_window()) {
        clear_latches();
        return;
    }
    // A call icon held in the panel's message strip is clicked as the
    // world's context is, not as a panel button.
    m.over_panel = g.pointer_y >= screen_layout().panel_top && !h.held_call_kind();
    if (m.over_panel) {
        m.panel_entry = static_cast<uint8_t>(h.panel_button_at_pointer());
        if (tool == TOOL_SELECT)
            show_pointer(POINTER_ARROW);
    } else {
        m.panel_entry = PANEL_NO_ENTRY;
        if (!choose_context(tool))
            return;
    }
    // Runs after choose_context so that a refreshed countdown is counted from this frame.
    count_down_action();
    // With no button pressed or held, only hover runs.
    if (!g.press_left && !g.press_right && !g.held_left && !g.held_right) {
        game_view_hover();
        return;
    }
    // In the world a fresh press beats a hold; over the panel a hold beats a press. Each press
    // latch is cleared before its handler runs.
    if (!m.over_panel) {
        if (g.press_left) {
            g.press_left = 0;
            game_view_click();
        } else if (g.held_left) {
            game_view_left_held();
        }
    } else if (g.held_left) {
        game_view_left_held();
    } else if (g.press_left) {
        g.press_left = 0;
        game_view_click();
    }
    // The right button is handled after the left and independently of it, unless a left handler
    // has already cleared press_right.
    if (g.press_right) {
        g.press_right = 0;
        game_view_right_click();
    } else if (g.held_right) {
        game_view_right_held();
    }
}

void game_view_click()
{
    ViewMouseState& m = view_mouse_state();
    if (m.over_panel) {
        view_hooks().panel_button_action(m.panel_entry);
        return;
    }
    // World clicks act only in game mode 0.
    if (in_game())
        click_world();
}

void game_view_left_held()
{
    ViewMouseState& m = view_mouse_state();
    const ViewHooks& h = view_hooks();
    if (m.over_panel) {
        h.draw_panel_button_down(m.panel_entry);
        return;
    }
    // No repeats while a command is still pending.
    if (!in_game() || h.command_pending())
        return;
    const int tool = h.tool_mode();
    // Holding the clock presses it during a cover-up and keeps centring on the emergency patient;
    // when both are running, both happen.
    if ((tool == TOOL_SELECT || tool == TOOL_VACCINATE) && icon_under_pointer() == VIEW_ICON_CLOCK) {
        const IconsRunning run = icons_running();
        if (run.coverup)
            h.press_view_clock();
        if (run.emergency)
            show_patient(m.emergency_shown);
    }
    // Holding the button in mark-out mode keeps posting blueprint presses at the cursor cell.
    if (tool == TOOL_MARK_OUT)
        post(CMD_BLUEPRINT_PRESS, cursor_cell());
}

void game_view_right_click()
{
    ViewMouseState& m = view_mouse_state();
    if (m.over_panel) {
        view_hooks().panel_button_alt_action(m.panel_entry);
        return;
    }
    if (in_game())
        right_click_world();
}

void game_view_right_held()
{
    // Only the place-object tool reacts to a right hold, and it behaves as hover, so the placement
    // keeps following the pointer.
    if (!view_mouse_state().over_panel && in_game() && view_hooks().tool_mode() == TOOL_PLACE_OBJECT)
        game_view_hover();
}

void game_view_hover()
{
    ViewMouseState& m = view_mouse_state();
    const ViewHooks& h = view_hooks();
    if (m.over_panel || !in_game())
        return;
    switch (h.tool_mode()) {
    case TOOL_SELECT: {
        const Room* r = room_at_tile(cursor_cell());
        uint16_t room = 0;
        // The room index is the record's offset in the room table. Failing a local room, a live
        // action on one of the local player's things gives its desk room.
        if (r && is_local_player(r->owner))
            room = static_cast<uint16_t>(r - room_table());
        else if (const Thing* t = thing_record(m.action_thing); m.action && owned_by_local(t))
            room = desk_room(t);
        if (room)
            show_room_queue_icons(room);
        break;
    }
    case TOOL_MARK_OUT:
        // The drag is posted only when no command is pending, so drags do not pile up.
        if (!h.command_pending())
            post(CMD_BLUEPRINT_DRAG, cursor_cell());
        break;
    case TOOL_PLACE_DOOR:
        // Uses the cursor cell of the previous frame.
        post(CMD_FIND_DOOR_POSITION, view_state().previous_cursor_cell);
        break;
    case TOOL_CARRY:
        draw_held_staff();
        break;
    case TOOL_PLACE_OBJECT: {
        uint16_t cell = 0;
        uint8_t kind = 0;
        uint8_t orientation = 0;
        h.check_object_placement(&cell, &kind, &orientation);
        break;
    }
    case TOOL_PLACE_MARKER:
        draw_marker_preview();
        break;
    case TOOL_MOVE_OBJECTS:
        // Called for its blink side effect; its result is not used.
        selected_object_of_room();
        break;
    case TOOL_CHOOSE_EDIT:
        select_room_for_edit(cursor_cell());
        break;
    case TOOL_SEND_TO_ROOM:
        choose_send_room();
        break;
    default:
        break;
    }
}

namespace {

// Whether the carried staff member may be put down at the cell.
bool may_drop_at(const Thing& carried, const Rodadezi& r, uint16_t cell, int player)
{
    bool may = false;
    const MapCell* c = map_cell(cell);
    if (const Room* room = room_at_tile(cell)) {
        const RoomType* type = room_type(room->kind);
        const bool working_room = room->state == ROOM_BEING_BUILT || room->state == ROOM_IN_USE;
        // Inside a room: the room type must give the staff kind some work, the room must be being
        // built or in use (handymen are exempt from this), and the cell must be reachable from the
        // room's door_cell_2.
        may = type && staff_work_table(type->staff_column, carried.sub_kind) != STAFF_WORK_NONE &&
              (working_room || carried.sub_kind == STAFF_KIND_HANDYMAN) && cell_is_reachable(room->door_cell_2, cell);
    } else {
        // Outside rooms, room type 0 supplies the work table, and reachability is measured from
        // the first entrance room's door; with no entrance room the answer is no.
        const RoomType* corridor = room_type(0);
        const Room* entrance = r.entrance_rooms[0] ? room_record(r.entrance_rooms[0]) : nullptr;
        may = corridor && entrance && staff_work_table(corridor->staff_column, carried.sub_kind) != STAFF_WORK_NONE &&
              cell_is_reachable(entrance->door_cell, cell);
    }
    // Whatever the room test gave, the cell must also belong to the player alone.
    return may && c && c->owner_bits == (1u << player);
}

// The carried figure over the pointer's tile, through the refusal tint
// where he may not be put down.
void draw_carried_figure(const Thing& carried)
{
    const ViewMouseState& m = view_mouse_state();
    const AnimStart* start = anim_start(m.carried_row);
    if (!start)
        return;
    const ViewState& v = view_state();
    const ScreenLayout& l = screen_layout();
    GaScreen& g = ga_screen();
    GaScreenSetGraphicsWindow(v.view_area.x1, v.view_area.y1, v.view_area.x2 - v.view_area.x1,
                              v.view_area.y2 - v.view_area.y1);
    uint8_t refusal[256];
    const uint8_t* remap = nullptr;
    // Each palette index p is remapped to row p of the translucency table at the refusal colour.
    // Without a table, the figure is drawn untinted even where it may not be put down.
    if (!m.may_drop && g.translucency_table) {
        for (int p = 0; p < 256; ++p)
            refusal[p] = g.translucency_table[p * 256 + REFUSAL_COLOUR];
        remap = refusal;
    }
    const ScreenPoint anchor = tile_to_view_pixel(MAIN_VIEW, cursor_cell() % 128, cursor_cell() / 128);
    // Resets the running box before the layered draw.
    reset_running_box();
    draw_anim_frame_layered(start->frame, anchor.x + l.tile_width / 2, anchor.y - l.tile_height / 2, remap,
                            thing_layer_bytes(carried), start->mirror != 0);
}

} // namespace

void draw_held_staff()
{
    ViewMouseState& m = view_mouse_state();
    const int player = local_player();
    const Rodadezi* r = rodadezi_record(player);
    const Thing* carried = r ? thing_record(r->held_thing) : nullptr;
    // Anything other than carried staff clears may_drop, so a TOOL_CARRY click then posts no drop.
    if (!carried || carried->kind != THING_STAFF) {
        m.may_drop = 0;
        return;
    }
    const uint16_t cell = cursor_cell();
    // The costly drop test and the animation lookup run again only when the cell or the staff kind
    // changes, or on the first call after a reset.
    if (!m.held_tested || cell != m.held_test_cell || carried->sub_kind != m.held_kind) {
        m.held_tested = 1;
        m.held_test_cell = cell;
        m.held_kind = carried->sub_kind;
        m.may_drop = may_drop_at(*carried, *r, cell, player) ? 1 : 0;
        // The figure in the hand: the staff kind's standing animation,
        // turned a quarter from its first facing.
        const int animation = person_animation(PERSON_ANIMATION_STAFF_ROW + carried->sub_kind, COLUMN_STAFF_STAND);
        // A carried_row of 0 means no figure, so nothing is drawn while may_drop is still updated.
        m.carried_row = static_cast<uint16_t>(animation == NO_ANIMATION ? 0 : animation + 1);
    }
    if (m.carried_row)
        draw_carried_figure(*carried);
}

void show_room_queue_icons(uint16_t room)
{
    ViewMouseState& m = view_mouse_state();
    const uint32_t frame = view_state().frame_counter;
    // The sound plays when the room changes or when the last call was not in the previous frame.
    // Calls at frames 10, 11 and 12 for one room play it once; another call at frame 14 plays it
    // again.
    if (room != m.queue_icon_room || m.queue_icon_frame + 1 != frame)
        view_hooks().play_sound(Sound::QUEUE_SHOWN, -1, -1);
    m.queue_icon_room = room;
    m.queue_icon_frame = frame;
}
