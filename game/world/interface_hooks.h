// What the world and the simulation tell the interface. They sit below the
// view and the windows and never read or write their records; they call
// these instead, and the view (game/view/), the interface (game/ui/) and
// the shell's pointer and windows (game/shell/) implement them. Each acts
// only on this machine's screen: none decides the world.
#pragma once
#include <cstdint>

// The view: the renderer's per-view tile table is stale (the composite
// floor sprites are being rebuilt).
void clear_view_tile_table();

// The view: recomputes bit 0x20 of the cell's flags from what stands on it
// (a person using the object that is its target, or an object covering
// two cells or more).
void update_cell_occupied_flag(uint16_t cell);

// The view: the map has changed under the world views, which are drawn
// whole in the next frame.
void redraw_world_views();

// The advisor: the local player's balance has gone far from the level's
// starting cash.
void advise_low_balance();
// The advisor's pending message for the local player.
constexpr int ADVISOR_BLUEPRINT_REFUSED = 4;        // a blueprint's rectangle was refused
constexpr int ADVISOR_BLUEPRINT_CUTS_OFF = 5;       // a blueprint would cut off part of the hospital
constexpr int ADVISOR_DOOR_CUTS_OFF = 6;            // a door would cut off part of the hospital
constexpr int ADVISOR_CORRIDOR_OBJECT_CUTS_OFF = 7; // a corridor object would cut off a door
void set_advisor_message(int message);
// The advisor's count of finished rooms moves by delta (not below 0).
void count_finished_rooms(int delta);

// The pointer's tool and look for an action (0: the plain pointer); the
// shell's cursor (game/shell/cursor.h) implements it.
void set_cursor_for_action(int action);
// The shell: closes the window of a kind; no window kind is open then.
void close_window_of_kind(int kind);

// The build and furnishing window: its mode (0 marking out, 2 the door, 4
// windows, 6 furnishing, 8 picking up, 10 corridor objects), the room kind
// it shows and the object kind being placed.
void set_build_mode(int mode);
void show_room_kind(int room_kind);
void show_object_kind(int object_kind);
// The build window's flag that one object outside rooms is being moved.
void set_single_object_move(int on);
// The cell offset between a lifted object's cell and the pointer's.
int pointer_grab_offset();
// The modal information box of kind 0..3 with its value (kind 0: the room
// kind's information, shown when the first room of the kind is finished).
void show_info_box(int kind, int value);

// The town map: the player's winning bid for the parcel being auctioned
// (what a network game's purchase costs).
int32_t parcel_bid(int player);

// The control panel: a new player call gets one of the icon places of the
// panel, and a removed one gives its place back; nothing for the calls of
// other players than the local one.
void add_call_icon(uint16_t call);
void release_call_icon(uint16_t call);

// The fax: the local player answers the message shown with `answer`, the
// message's value going with it (the shell's commands implement it); the
// value the next answer carries.
void post_fax_choice(int answer);
void set_fax_message_value(uint16_t value);
