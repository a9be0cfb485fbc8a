// The Blueprint: each player's building state, 61 bytes kept inside its
// hospital record (Rodadezi::blueprint, held_sync and building_state, from
// byte 4527), saved with it. The hospital record holds the bytes; this is
// their layout.
#pragma once
#include <cstddef>
#include <cstdint>

constexpr int HELD_OBJECTS = 20;

enum BlueprintDrag : uint8_t {
    DRAG_NONE = 0,
    DRAG_CORNER = 1, // the anchor is the fixed corner
    DRAG_EDGE = 2,   // the anchors are the two ends of the fixed edge
    DRAG_MOVE = 3,   // the anchor is the point that was grabbed
};

enum BlueprintShow : uint8_t {
    SHOW_HIDDEN = 0,
    SHOW_MARKING_OUT = 1,
    SHOW_EDIT_HIGHLIGHT = 2, // drawn once, then hidden
};

enum BlueprintStage : uint8_t {
    STAGE_IDLE = 0,
    STAGE_OUTLINED = 1, // confirmed: the walls are marked
    STAGE_PENDING = 2,  // the walls go up as soon as the area is clear
};

// door_stage: the room kind's door_kind (0 double, 1 single) while the door
// is still to be placed, then windows.
constexpr uint8_t DOOR_STAGE_WINDOWS = 2;

#pragma pack(push, 1)
struct Blueprint {
    uint8_t x1; // the rectangle, bounds included
    uint8_t y1;
    uint8_t x2;
    uint8_t y2;
    uint8_t anchor_x; // the fixed corner or the grabbed point of the drag
    uint8_t anchor_y;
    uint8_t anchor2_x; // the other end of the fixed edge of an edge drag
    uint8_t anchor2_y;
    uint16_t room;      // the Room being built or edited; 0 none
    uint16_t edit_room; // the room picked on the map for editing; 0 none
    uint8_t drag;       // BlueprintDrag
    uint8_t room_kind;
    uint8_t show;      // BlueprintShow
    uint16_t door_pos; // the cell chosen for the door or window being placed
    uint8_t door_row;  // its DoorType row
    uint8_t door_stage;
    uint16_t held[HELD_OBJECTS]; // objects lifted out of the room being edited
    uint8_t build_state;         // BlueprintStage
    uint8_t saved_floor;         // the floor of the top-left cell before the blueprint floor
};
#pragma pack(pop)
static_assert(sizeof(Blueprint) == 61);
static_assert(offsetof(Blueprint, x1) == 0);
static_assert(offsetof(Blueprint, y1) == 1);
static_assert(offsetof(Blueprint, x2) == 2);
static_assert(offsetof(Blueprint, y2) == 3);
static_assert(offsetof(Blueprint, anchor_x) == 4);
static_assert(offsetof(Blueprint, anchor_y) == 5);
static_assert(offsetof(Blueprint, anchor2_x) == 6);
static_assert(offsetof(Blueprint, anchor2_y) == 7);
static_assert(offsetof(Blueprint, room) == 8);
static_assert(offsetof(Blueprint, edit_room) == 10);
static_assert(offsetof(Blueprint, drag) == 12);
static_assert(offsetof(Blueprint, room_kind) == 13);
static_assert(offsetof(Blueprint, show) == 14);
static_assert(offsetof(Blueprint, door_pos) == 15);
static_assert(offsetof(Blueprint, door_row) == 17);
static_assert(offsetof(Blueprint, door_stage) == 18);
static_assert(offsetof(Blueprint, held) == 19);
static_assert(offsetof(Blueprint, build_state) == 59);
static_assert(offsetof(Blueprint, saved_floor) == 60);

// Player p's blueprint inside its hospital record; null when p is not a
// player or the hospital records are not in memory.
Blueprint* player_blueprint(int player);
