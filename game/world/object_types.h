// The object kinds: the ObjectType table (62 kinds, the level settings
// override five of its fields), the cell shapes a kind covers in each
// orientation (Footprint), the edges beside it that get use marks
// (UsePositionSet), the objects placed with another one (PartnerObject)
// and the automatic doors. The program's own values are in
// game/world/object_data.h; the records here are their layouts.
//
// Orientation o is the way a person faces while using the object: 0 north,
// 1 east, 2 south, 3 west. A kind with two orientations shows the second
// as the mirror image of the first (the columns and rows swapped).
#pragma once
#include <cstddef>
#include <cstdint>

#include "game/core/rodadezi.h"
#include "game/world/cell_markers.h"

constexpr int OBJECT_ORIENTATIONS = 4;
constexpr int FOOTPRINT_MAX_CELLS = 9;
constexpr int FOOTPRINT_ROWS = 102; // row 0 is empty
constexpr int USE_POSITION_SETS = 8;
constexpr int USE_POSITIONS_MAX = 4;
constexpr int PARTNER_ROWS = 4;
constexpr uint8_t TABLE_NONE = 255; // no use positions, partner or placement mode

// Object kinds with a part of their own in the world.
enum ObjectKind : uint8_t {
    OBJECT_DOOR = 3,  // the door of a single-door room
    OBJECT_BENCH = 4, // the local player's benches are counted
    OBJECT_RECEPTION_DESK = 11,
    OBJECT_BURNER = 17, // takes the owner of its cell and burns down in stages
    OBJECT_PLANT = 45,
    OBJECT_TEMPORARY = 48,   // placed without the placement test
    OBJECT_DOUBLE_DOOR = 52, // the two halves of a double door
    OBJECT_DOUBLE_DOOR_2 = 53,
    OBJECT_RESEARCH = 55,  // its presence enables research row 44
    OBJECT_AUTO_DOOR = 58, // the two automatic doors
    OBJECT_AUTO_DOOR_2 = 59,
};

// ObjectType::stat_class.
enum ObjectClass : uint8_t {
    CLASS_NONE = 0,
    CLASS_EQUIPMENT_1 = 1, // 1 and 2 count as equipment and add to the hospital's value
    CLASS_EQUIPMENT_2 = 2,
    CLASS_FURNITURE = 3, // adds to the value, counted apart
    CLASS_SMALL = 4,     // 4, 5 and 6 are counted without value
    CLASS_SAFETY = 5,
    CLASS_HEATER = 6, // also counted in the room's heater_count
    CLASS_RECEPTION = 7,
};

// The six use cells of a footprint and of an object.
enum UseCell : uint8_t {
    USE_STAFF = 0,
    USE_PATIENT = 1,
    USE_HANDYMAN = 2,
    IN_USE_STAFF = 3,
    IN_USE_PATIENT = 4,
    IN_USE_HANDYMAN = 5,
    USE_CELLS = 6,
};

// Animation rows the object code shows besides each kind's own (a row for
// facing or orientation o is the row + o).
constexpr int ANIM_DEBRIS = 151;            // debris of a burnt-out object
constexpr int ANIM_PLANT = 975;             // a plant at rest, its frames by water level
constexpr int ANIM_PLANT_WATERED = 976;     // a plant being watered
constexpr int ANIM_DOOR_REST = 998;         // a door at rest
constexpr int ANIM_DOUBLE_DOOR_REST = 1003; // the second half of a double door at rest
constexpr int ANIM_DOOR_SWING_OPEN = 1016;  // a double door swinging open for a person
constexpr int ANIM_DOOR_SWING_SHUT = 1024;  // and shut behind them
constexpr int ANIM_BURNING = 2495;          // + the stage: the burning object's stages
constexpr int BURNING_STAGES = 8;

// ObjectType::select_flags.
constexpr uint8_t SELECT_NOT_OUTSIDE = 0x01; // not picked for editing outside rooms
constexpr uint8_t SELECT_INSIDE = 0x08;      // picked for editing inside rooms

#pragma pack(push, 1)

struct ObjectType {
    uint16_t kind;                          // the row's own kind
    uint8_t footprint[OBJECT_ORIENTATIONS]; // Footprint row; 0: cannot take the orientation
    int8_t script_group;                    // the action scripts' facing row; -1 none
    uint8_t StartAvail;                     // level key: available at level start
    int32_t StartCost;                      // level key: list price
    uint16_t WhenAvail;                     // level key: month from which it is available
    uint16_t anim;                          // start row for orientation o is anim + o
    uint16_t icon;                          // picture in the build and furnishing windows
    uint16_t machine_number;                // 1..14 for the machines that break down; the repair sequence row
    uint8_t stat_class;                     // ObjectClass
    uint8_t use_type;                       // copied into the object
    uint8_t use_positions;                  // UsePositionSet row; TABLE_NONE
    uint8_t partner;                        // PartnerObject row; TABLE_NONE
    uint8_t placement_mode;                 // wall-placement mode of the furnishing code; TABLE_NONE
    uint8_t text;                           // the kind's name in the object-names texts
    uint8_t AvailableForLevel;              // level key
    uint8_t StartStrength;                  // level key: uses before wear begins to count
    uint16_t damage_anim;                   // shown while worn; 0: never wears
    uint16_t machine_text;                  // the machine's name for the interface; 0 none
    uint8_t select_flags;
    uint8_t initial_state; // the state a new object thing starts in
    uint8_t machine_flag;  // 1: a breakable machine
    uint8_t covers_user;   // in use, the object shows variant 8 over its user and keeps its own
    uint8_t remains_marker; // the first of two cell markers (one per orientation) left when destroyed; 0 none
};
static_assert(sizeof(ObjectType) == 37);
static_assert(offsetof(ObjectType, kind) == 0);
static_assert(offsetof(ObjectType, footprint) == 2);
static_assert(offsetof(ObjectType, script_group) == 6);
static_assert(offsetof(ObjectType, StartAvail) == 7);
static_assert(offsetof(ObjectType, StartCost) == 8);
static_assert(offsetof(ObjectType, WhenAvail) == 12);
static_assert(offsetof(ObjectType, anim) == 14);
static_assert(offsetof(ObjectType, icon) == 16);
static_assert(offsetof(ObjectType, machine_number) == 18);
static_assert(offsetof(ObjectType, stat_class) == 20);
static_assert(offsetof(ObjectType, use_type) == 21);
static_assert(offsetof(ObjectType, use_positions) == 22);
static_assert(offsetof(ObjectType, partner) == 23);
static_assert(offsetof(ObjectType, placement_mode) == 24);
static_assert(offsetof(ObjectType, text) == 25);
static_assert(offsetof(ObjectType, AvailableForLevel) == 26);
static_assert(offsetof(ObjectType, StartStrength) == 27);
static_assert(offsetof(ObjectType, damage_anim) == 28);
static_assert(offsetof(ObjectType, machine_text) == 30);
static_assert(offsetof(ObjectType, select_flags) == 32);
static_assert(offsetof(ObjectType, initial_state) == 33);
static_assert(offsetof(ObjectType, machine_flag) == 34);
static_assert(offsetof(ObjectType, covers_user) == 35);

// The cells an object covers in one orientation, as offsets from its own
// cell, and where its users stand.
struct Footprint {
    int8_t cell_count; // 0..9
    int16_t cells[FOOTPRINT_MAX_CELLS];
    int16_t use_cells[USE_CELLS]; // UseCell order
    int8_t use_dx;                // where a user is put, in cells from the object's
    int8_t use_dy;
    uint8_t draw_variant;                    // the thing's draw layer: 0, 8 or 248 (-8)
    uint8_t cell_edges[FOOTPRINT_MAX_CELLS]; // per cell: EDGE_NORTH_OPEN, EDGE_WEST_OPEN
    uint8_t use_edges;                       // the same for the first three use cells
};
static_assert(sizeof(Footprint) == 44);
static_assert(offsetof(Footprint, cell_count) == 0);
static_assert(offsetof(Footprint, cells) == 1);
static_assert(offsetof(Footprint, use_cells) == 19);
static_assert(offsetof(Footprint, use_dx) == 31);
static_assert(offsetof(Footprint, use_dy) == 32);
static_assert(offsetof(Footprint, draw_variant) == 33);
static_assert(offsetof(Footprint, cell_edges) == 34);
static_assert(offsetof(Footprint, use_edges) == 43);

constexpr uint8_t EDGE_NORTH_OPEN = 0x01; // the cell's north_edge must be open
constexpr uint8_t EDGE_WEST_OPEN = 0x02;  // its west_edge must be open

// The edges beside an object that get a use mark, per orientation.
struct UsePositions {
    uint8_t count;                    // 0..4
    int16_t cells[USE_POSITIONS_MAX]; // offsets from the object's cell
    uint8_t sides[USE_POSITIONS_MAX]; // EDGE_NORTH or EDGE_WEST of that cell
};
static_assert(sizeof(UsePositions) == 13);
struct UsePositionSet {
    UsePositions orientations[OBJECT_ORIENTATIONS];
};
static_assert(sizeof(UsePositionSet) == 52);

// An object placed with another: its orientation and cell per orientation
// of the main one.
struct PartnerPlace {
    uint8_t orientation; // TABLE_NONE: no partner in this orientation
    int16_t offset;
    uint8_t draw_first; // the partner stands behind: a preview draws it first
    uint8_t unused[2];
};
static_assert(sizeof(PartnerPlace) == 6);
struct PartnerObject {
    uint8_t kind;
    PartnerPlace places[OBJECT_ORIENTATIONS];
};
static_assert(sizeof(PartnerObject) == 25);
static_assert(offsetof(PartnerObject, places) == 1);

// An automatic door: its two animations and, per orientation, the offset
// of the cell whose use cells it watches.
struct AutoDoorType {
    uint16_t open_anim; // its first frame shows the door shut
    uint16_t close_anim;
    int16_t front[OBJECT_ORIENTATIONS];
};
static_assert(sizeof(AutoDoorType) == 12);

#pragma pack(pop)

// The object-kind table as the level settings left it.
struct ObjectTypeTable {
    ObjectType rows[OBJECT_KIND_COUNT];
};
ObjectTypeTable& object_type_table();
ObjectType* object_types();
// Puts the program's own values back.
void object_types_reset();

// A kind's row, or null for a kind past the table.
const ObjectType* object_type(int kind);
// The kind's footprint in the orientation: row 0 (no cells) for a kind or
// orientation past the tables, or one the kind cannot take.
const Footprint& object_footprint(int kind, int orientation);
// Whether the kind may take the orientation: it names a footprint row
// there, or it covers no cell in any orientation (a kind that only places
// its partner).
bool object_orientation_ok(int kind, int orientation);
// The kind's use positions in the orientation, or null.
const UsePositions* object_use_positions(int kind, int orientation);
// The kind's partner row, or null.
const PartnerObject* object_partner(int kind);
// The automatic-door row of kind 58 or 59, or null.
const AutoDoorType* auto_door_type(int kind);

// The cell offsets the kind covers in the orientation; their number, 0 when
// it covers none.
int object_footprint_offsets(int kind, int orientation, int16_t offsets[FOOTPRINT_MAX_CELLS]);

// The kind's row of the action scripts' facing table; -1 none.
int object_script_group(int kind);
// The kind shows variant 8 over its user while in use (and keeps its own).
bool object_changes_look_in_use(int kind);

// The kind's AvailableForLevel flag (1: it may be bought on this level).
int object_available_for_level(int kind);
