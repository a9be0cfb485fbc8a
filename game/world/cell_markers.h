// Cell markers and edge marks. A cell holds at most one marker n, kept as
// -n at the end of its thing list: the build-time placeholders of walls,
// doors, windows and desks that the wall pass turns into edges and door
// objects, and pictures that only the renderer draws. Edge marks are the
// codes 142..145 that stand on an edge while a blueprint outline or an
// object's use position needs it closed.
#pragma once
#include <cstddef>
#include <cstdint>

constexpr int CELL_MARKER_ROWS = 107;
// Markers 1..75 are wall markers; those above are pictures.
constexpr int LAST_WALL_MARKER = 75;

// CellMarker steps: what the wall pass does with a marker.
enum MarkerStep : uint8_t {
    STEP_OUTLINE_WALL = 0,
    STEP_DOOR_FIRST = 1, // 1..4: a door object, orientation step - 1
    STEP_DOOR_LAST = 4,
    STEP_WINDOW = 5,
    STEP_EDGE_PIECE = 10,
    STEP_DOOR_NORTH_A = 11, // 11, 13: a door object facing 0; 12, 14: facing 1
    STEP_DOOR_WEST_A = 12,
    STEP_DOOR_NORTH_B = 13,
    STEP_DOOR_WEST_B = 14,
    STEP_DESK_FIRST = 15, // 15..18: a reception desk over two cells
    STEP_DESK_LAST = 18,
    STEP_NORTH_CODE = 21,
    STEP_WEST_CODE = 22,
    STEP_NORTH_THEN = 23, // 23, 25: a north edge, then the marker `value`
    STEP_WEST_THEN = 24,  // 24, 26: a west edge, then the marker `value`
    STEP_NORTH_THEN_B = 25,
    STEP_WEST_THEN_B = 26,
    STEP_PICTURE = 60,
    STEP_TABLE_END = 255,
};

// Bits of CellMarker::edges (step 10 reads the whole byte).
constexpr uint8_t MARKER_NORTH = 0x01;
constexpr uint8_t MARKER_WEST = 0x02;
constexpr uint8_t MARKER_CORNER = MARKER_NORTH | MARKER_WEST;

// The wall markers a blueprint outline lays: north wall, west wall, both.
constexpr int MARKER_NORTH_WALL = 1;
constexpr int MARKER_WEST_WALL = 2;
constexpr int MARKER_CORNER_WALL = 3;

#pragma pack(push, 1)
struct CellMarker {
    uint16_t anim;       // drawn on the cell while the marker is there
    uint16_t value;      // edge code, object kind or the next marker, by step
    uint8_t step;        // MarkerStep
    uint8_t edges;       // MARKER_NORTH, MARKER_WEST
    uint8_t which_edge;  // step 10: 0 north edge, 1 west edge
    uint8_t object_kind; // the door object the marker stands for; 0 none
};
#pragma pack(pop)
static_assert(sizeof(CellMarker) == 8);
static_assert(offsetof(CellMarker, anim) == 0);
static_assert(offsetof(CellMarker, value) == 2);
static_assert(offsetof(CellMarker, step) == 4);
static_assert(offsetof(CellMarker, edges) == 5);
static_assert(offsetof(CellMarker, which_edge) == 6);
static_assert(offsetof(CellMarker, object_kind) == 7);

// Row n of the marker table; null past it.
const CellMarker* cell_marker_row(int n);

// Stores marker n on the cell (0 clears it); with only_if_empty nothing
// happens when the cell already has one. A picture marker (above 75) also
// ORs its edges byte into the cell's flags. A cell off the map or a marker
// past the table changes nothing.
void set_cell_marker(int cell, int n, int only_if_empty);
// The cell's marker, 0 when none.
int get_cell_marker(int cell);
// The cell's marker when it is a wall marker (1..75), else 0.
int wall_marker(int cell);
// Clears the markers of columns x1..x2 and rows y1..y2 (bounds included;
// cells off the map are left out).
void clear_cell_markers(int x1, int y1, int x2, int y2);

// Edge marks.
enum EdgeSide : uint8_t { EDGE_NORTH = 0, EDGE_WEST = 1 };
constexpr uint8_t EDGE_MARK_NORTH = 142;
constexpr uint8_t EDGE_MARK_WEST = 143;
constexpr uint8_t EDGE_MARK_NORTH_TWICE = 144;
constexpr uint8_t EDGE_MARK_WEST_TWICE = 145;

// An empty edge is marked once, a marked one twice; other codes stay.
void mark_edge(int cell, int side);
// Takes one mark away; other codes stay.
void unmark_edge(int cell, int side);
