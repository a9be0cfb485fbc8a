// Cell markers and edge marks. A cell holds at most one marker n, kept as
// -n at the end of its thing list: the build-time placeholders of walls,
// doors, windows and desks that the wall pass turns into edges and door
// objects, and pictures that only the renderer draws. Edge marks are the
// codes 142..145 that stand on an edge while a blueprint outline or an
// object's use position needs it closed.
#pragma once
#include <cstddef>
#include <array>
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

struct MarkerTable {
    std::array<CellMarker, CELL_MARKER_ROWS> rows{};
};

constexpr void set_marker_row(MarkerTable& t, int n, uint16_t anim, uint16_t value, uint8_t step, uint8_t edges,
                       uint8_t which_edge, uint8_t object_kind)
{
    t.rows[static_cast<size_t>(n)] = CellMarker{anim, value, step, edges, which_edge, object_kind};
}

// The remains a destroyed machine leaves on its cell: this marker plus the
// machine's orientation (0..3), each row a picture of its own.
constexpr int MARKER_MACHINE_REMAINS = 19;
constexpr uint16_t ANIM_MACHINE_REMAINS = 1766;

// Row 0 is empty; every row not written here is a picture with no
// animation and row 106 ends the table.
constexpr MarkerTable make_marker_table()
{
    MarkerTable t;
    set_marker_row(t, 1, 60, 80, 0, 1, 0, 0);
    set_marker_row(t, 2, 61, 80, 0, 2, 0, 0);
    set_marker_row(t, 3, 62, 80, 0, 3, 0, 0);
    set_marker_row(t, 4, 63, 3, 1, 0, 1, 3);
    set_marker_row(t, 5, 64, 3, 2, 0, 1, 3);
    set_marker_row(t, 6, 63, 3, 3, 0, 1, 3);
    set_marker_row(t, 7, 64, 3, 4, 0, 1, 3);
    set_marker_row(t, 8, 65, 126, 5, 1, 1, 0);
    set_marker_row(t, 9, 66, 126, 5, 2, 1, 0);
    set_marker_row(t, 10, 67, 3, 5, 3, 1, 3);
    set_marker_row(t, 11, 68, 3, 5, 3, 1, 3);
    set_marker_row(t, 12, 69, 126, 5, 3, 1, 0);
    set_marker_row(t, 13, 70, 126, 5, 3, 1, 0);
    set_marker_row(t, 14, 273, 153, 10, 1, 0, 0);
    set_marker_row(t, 15, 271, 152, 10, 2, 1, 0);
    set_marker_row(t, 16, 272, 151, 10, 4, 0, 0);
    set_marker_row(t, 17, 270, 154, 10, 5, 1, 0);
    set_marker_row(t, 18, 274, 155, 10, 3, 0, 0);
    set_marker_row(t, 23, 65, 126, 5, 1, 1, 0);
    set_marker_row(t, 24, 66, 126, 5, 2, 1, 0);
    set_marker_row(t, 25, 67, 3, 15, 3, 1, 3);
    set_marker_row(t, 26, 68, 3, 15, 3, 1, 3);
    set_marker_row(t, 27, 69, 126, 15, 3, 1, 0);
    set_marker_row(t, 28, 70, 126, 15, 3, 1, 0);
    set_marker_row(t, 29, 275, 157, 10, 6, 0, 0);
    set_marker_row(t, 30, 277, 9999, 10, 7, 0, 0);
    set_marker_row(t, 31, 276, 158, 10, 8, 0, 0);
    for (int i = 0; i < 4; ++i) {
        const auto step = static_cast<uint8_t>(1 + i);
        const uint16_t anim = (i & 1) ? 64 : 63;
        set_marker_row(t, 32 + i, 0, 11, static_cast<uint8_t>(15 + i), 0, 1, 11);
        set_marker_row(t, 36 + i, anim, 53, step, 0, 1, 53);
        set_marker_row(t, 63 + i, anim, 52, step, 0, 1, 52);
    }
    set_marker_row(t, 67, 63, 199, 21, 1, 0, 52);
    set_marker_row(t, 68, 64, 101, 22, 2, 0, 52);
    set_marker_row(t, 69, 63, 63, 23, 0, 0, 52);
    set_marker_row(t, 70, 64, 64, 24, 0, 0, 52);
    set_marker_row(t, 71, 63, 65, 25, 0, 0, 52);
    set_marker_row(t, 72, 64, 66, 26, 0, 0, 52);

    // Pictures.
    constexpr uint16_t PICTURES_40[] = {89,  90,  975, 976, 135, 136, 137, 138, 139, 140, 141, 142,
                                        222, 223, 224, 225, 226, 227, 228, 380, 381, 375, 376};
    constexpr uint16_t PICTURES_73[] = {1650, 1651, 1652, 1653, 1654, 1655, 1656, 1657, 1658, 1659, 1681,
                                        1682, 1686, 1687, 2558, 2559, 1690, 1691, 1692, 1693, 1694, 1695,
                                        1696, 1697, 1698, 1699, 1700, 1701, 1705, 1704, 1707, 1706, 1708};
    static_assert(sizeof PICTURES_40 / sizeof PICTURES_40[0] == 23);
    static_assert(sizeof PICTURES_73 / sizeof PICTURES_73[0] == 33);
    for (int i = 0; i < 23; ++i)
        set_marker_row(t, 40 + i, PICTURES_40[i], 0, STEP_PICTURE, 0, 0, 0);
    for (int i = 0; i < 33; ++i)
        set_marker_row(t, 73 + i, PICTURES_73[i], 0, STEP_PICTURE, 0, 0, 0);
    for (int o = 0; o < 4; ++o)
        set_marker_row(t, MARKER_MACHINE_REMAINS + o, static_cast<uint16_t>(ANIM_MACHINE_REMAINS + o), 0, STEP_PICTURE,
                       0, 0, 0);
    for (int n : {42, 43, 52, 53})
        t.rows[static_cast<size_t>(n)].edges = 1;
    set_marker_row(t, 106, 0, 0, STEP_TABLE_END, 0, 0, 0);
    return t;
}

// The program's marker table; the data kit draws each row's animation.
inline constexpr MarkerTable CELL_MARKERS = make_marker_table();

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
