// The program's own object data: the 62 rows of the object-kind table, the
// footprint rows, the use-position sets, the partner objects and the
// automatic doors. The game copies the kind table into its live table at
// every game start (the level settings then override five fields); the
// data kit reads the same values to make the objects' pictures and
// animation rows, so a shape is defined here once.
//
// A footprint is written for the first orientation of its kind as a shape
// of cells, (column, row) deltas from the object's own cell, with the six
// use cells (staff, patient, handyman, then where each stands while using
// it), the cell a user is put on and the draw layer. The other
// orientations follow by rule: a kind with four orientations turns its
// shape a quarter clockwise for orientation 1 and shows orientations 2
// and 3 as the mirror images of 1 and 0; a kind with two shows
// orientation 1 as the mirror image of 0. A mirror image swaps columns and
// rows, as the isometric view mirrors a picture.
//
// Unless a row says otherwise, an edge inside the footprint, and one
// between the footprint and one of its first three use cells, must be open
// for the object to be placed.
#pragma once
#include <array>
#include <cstdint>
#include <initializer_list>
#include <utility>

#include "game/world/cell_markers.h"
#include "game/world/object_types.h"

namespace object_data {

struct Delta {
    int dx;
    int dy;
};

struct Shape {
    int count = 0;
    Delta cells[FOOTPRINT_MAX_CELLS] = {};
    Delta use[USE_CELLS] = {};
    Delta pos = {};
    uint8_t layer = 0;
    bool edges_given = false; // cell_edges and use_edges as written, not derived
    uint8_t cell_edges[FOOTPRINT_MAX_CELLS] = {};
    uint8_t use_edges = 0;
};

constexpr int16_t offset_of(Delta d) { return static_cast<int16_t>(d.dy * 128 + d.dx); }
constexpr Delta mirrored(Delta d) { return {d.dy, d.dx}; }
constexpr Delta turned(Delta d) { return {-d.dy, d.dx}; } // a quarter clockwise

constexpr uint8_t swap_edge_bits(uint8_t e)
{
    return static_cast<uint8_t>(((e & EDGE_NORTH_OPEN) ? EDGE_WEST_OPEN : 0) |
                                ((e & EDGE_WEST_OPEN) ? EDGE_NORTH_OPEN : 0));
}

constexpr Shape mirror(Shape s)
{
    for (int i = 0; i < s.count; ++i) {
        s.cells[i] = mirrored(s.cells[i]);
        s.cell_edges[i] = swap_edge_bits(s.cell_edges[i]);
    }
    for (Delta& u : s.use)
        u = mirrored(u);
    s.pos = mirrored(s.pos);
    s.use_edges = swap_edge_bits(s.use_edges);
    return s;
}

constexpr Shape turn(Shape s)
{
    for (int i = 0; i < s.count; ++i)
        s.cells[i] = turned(s.cells[i]);
    for (Delta& u : s.use)
        u = turned(u);
    s.pos = turned(s.pos);
    return s; // a turned shape with given edges does not occur
}

constexpr bool covers(const Shape& s, Delta d)
{
    for (int i = 0; i < s.count; ++i)
        if (s.cells[i].dx == d.dx && s.cells[i].dy == d.dy)
            return true;
    return false;
}

constexpr bool is_first_use_cell(const Shape& s, Delta d)
{
    for (int i = USE_STAFF; i <= USE_HANDYMAN; ++i)
        if (s.use[i].dx == d.dx && s.use[i].dy == d.dy)
            return true;
    return false;
}

constexpr Footprint footprint(const Shape& s)
{
    Footprint f{};
    f.cell_count = static_cast<int8_t>(s.count);
    for (int i = 0; i < s.count; ++i) {
        const Delta c = s.cells[i];
        f.cells[i] = offset_of(c);
        uint8_t edges = 0;
        if (s.edges_given) {
            edges = s.cell_edges[i];
        } else {
            const Delta north{c.dx, c.dy - 1};
            const Delta west{c.dx - 1, c.dy};
            if (covers(s, north) || is_first_use_cell(s, north))
                edges |= EDGE_NORTH_OPEN;
            if (covers(s, west) || is_first_use_cell(s, west))
                edges |= EDGE_WEST_OPEN;
        }
        f.cell_edges[i] = edges;
    }
    for (int i = 0; i < USE_CELLS; ++i)
        f.use_cells[i] = offset_of(s.use[i]);
    f.use_dx = static_cast<int8_t>(s.pos.dx);
    f.use_dy = static_cast<int8_t>(s.pos.dy);
    f.draw_variant = s.layer;
    uint8_t use_edges = s.use_edges;
    if (!s.edges_given) {
        for (int i = USE_STAFF; i <= USE_HANDYMAN; ++i) {
            const Delta u = s.use[i];
            if (covers(s, u))
                continue;
            if (covers(s, Delta{u.dx, u.dy - 1}))
                use_edges |= EDGE_NORTH_OPEN;
            if (covers(s, Delta{u.dx - 1, u.dy}))
                use_edges |= EDGE_WEST_OPEN;
        }
    }
    f.use_edges = use_edges;
    return f;
}

// Shapes: cells, then use cells in UseCell order.
constexpr uint8_t LAYER_BELOW = 248; // drawn under a person on the same cell
constexpr uint8_t LAYER_ABOVE = 8;   // drawn over them

// One cell, its users in front of it.
constexpr Shape front_use(Delta pos = {0, 1})
{
    Shape s;
    s.count = 1;
    s.cells[0] = {0, 0};
    for (Delta& u : s.use)
        u = {0, 1};
    s.pos = pos;
    return s;
}

// One cell that its user stands or sits on (the cell stays walkable).
constexpr Shape on_cell(uint8_t layer)
{
    Shape s;
    s.count = 1;
    s.cells[0] = {0, 0};
    s.layer = layer;
    return s;
}

// Cells with a staff, a patient and a handyman cell beside them; each user
// stands on its own use cell while using the object.
template <int N>
constexpr Shape machine(const Delta (&cells)[N], Delta staff, Delta patient, Delta handyman, Delta pos,
                        uint8_t layer = 0)
{
    Shape s;
    s.count = N;
    for (int i = 0; i < N; ++i)
        s.cells[i] = cells[i];
    s.use[USE_STAFF] = s.use[IN_USE_STAFF] = staff;
    s.use[USE_PATIENT] = s.use[IN_USE_PATIENT] = patient;
    s.use[USE_HANDYMAN] = s.use[IN_USE_HANDYMAN] = handyman;
    s.pos = pos;
    s.layer = layer;
    return s;
}

constexpr Delta ONE[] = {{0, 0}};
constexpr Delta WIDE[] = {{0, 0}, {1, 0}};  // two cells side by side
constexpr Delta LONG[] = {{0, 0}, {0, 1}};  // two cells, the second towards the user
constexpr Delta DEEP[] = {{0, 0}, {0, -1}}; // two cells, the second away from the user
constexpr Delta SQUARE[] = {{0, 0}, {1, 0}, {0, -1}, {1, -1}};

// A door: the cells on the two sides of its wall, both walkable; the
// person passing stands on the first and steps to the second.
constexpr Shape door(Delta across)
{
    Shape s;
    s.count = 2;
    s.cells[0] = {0, 0};
    s.cells[1] = across;
    s.use[USE_STAFF] = s.use[USE_PATIENT] = s.use[USE_HANDYMAN] = {0, 0};
    s.use[IN_USE_STAFF] = s.use[IN_USE_PATIENT] = s.use[IN_USE_HANDYMAN] = across;
    s.edges_given = true; // the door's own edge is a wall with a door in it
    return s;
}

// The large 3 x 3 tub: the edges it needs open are the table's own.
constexpr Shape large_tub()
{
    Shape s;
    constexpr Delta cells[] = {{0, 0}, {-1, 0}, {0, -1}, {-1, -1}, {-1, 1}, {1, 0}, {1, -1}, {0, 1}, {1, 1}};
    constexpr uint8_t edges[] = {3, 1, 2, 0, 1, 3, 2, 3, 2};
    s.count = 9;
    for (int i = 0; i < 9; ++i) {
        s.cells[i] = cells[i];
        s.cell_edges[i] = edges[i];
    }
    s.use[USE_STAFF] = s.use[IN_USE_STAFF] = {-2, 0};
    s.use[USE_PATIENT] = s.use[IN_USE_PATIENT] = {0, 2};
    s.use[USE_HANDYMAN] = s.use[IN_USE_HANDYMAN] = {0, 2};
    s.edges_given = true;
    s.use_edges = EDGE_NORTH_OPEN;
    return s;
}

struct FootprintTable {
    Footprint rows[FOOTPRINT_ROWS];

    constexpr void put(int row, const Shape& s) { rows[row] = footprint(s); }
    // Rows for orientations 0..3 from the first one's shape.
    constexpr void put_four(int first, const Shape& s)
    {
        put(first, s);
        put(first + 1, turn(s));
        put(first + 2, mirror(turn(s)));
        put(first + 3, mirror(s));
    }
    // A row and the row of its mirror image.
    constexpr void put_pair(int row, int mirror_row, const Shape& s)
    {
        put(row, s);
        put(mirror_row, mirror(s));
    }
};

constexpr FootprintTable make_footprints()
{
    FootprintTable t{};
    // clang-format off
    // Row 0 stays empty; rows 43, 54..57, 64 and 78..81 belong to no kind.
    t.put_four(1, machine(WIDE, {0, 1}, {0, -1}, {1, 1}, {0, 1}));           // desk
    t.put_four(5, front_use());                                                // one cell against a wall
    t.put(9, door({0, -1}));                                                   // doors in a north edge
    t.put(10, door({-1, 0}));                                                  // and in a west edge
    t.put(11, door({0, -1}));
    t.put(12, door({-1, 0}));
    t.put(13, on_cell(LAYER_BELOW));                                           // bench, couch
    t.put(27, on_cell(LAYER_BELOW));
    t.put_four(14, machine(LONG, {-1, 1}, {1, 1}, {1, 1}, {0, 0}));           // bed, head to the wall
    t.put_pair(18, 28, large_tub());                                           // bubble tub
    t.put_pair(20, 19, front_use());                                           // arcade game
    t.put_pair(21, 22, machine(WIDE, {0, 1}, {0, 1}, {0, 1}, {0, 1}));        // research bench
    t.put_four(23, machine(WIDE, {0, 1}, {0, -1}, {1, 1}, {0, 1}));          // reception desk
    t.put_pair(29, 30, machine(SQUARE, {2, 0}, {0, 1}, {2, 0}, {0, 0}));      // body scanner
    t.put_four(31, machine(WIDE, {0, 1}, {0, 1}, {0, 1}, {0, 1}));           // kind 12
    t.put_pair(35, 36, machine(ONE, {1, 0}, {0, 1}, {1, 0}, {0, 1}));         // blood sampler
    t.put(37, on_cell(LAYER_ABOVE));                                           // privacy screen
    t.put(38, on_cell(LAYER_ABOVE));
    t.put(39, on_cell(0));                                                     // chair, surgical lamp
    t.put(40, on_cell(0));                                                     // bookcase
    t.put_pair(42, 41, machine(ONE, {1, 0}, {0, 1}, {1, 0}, {0, 1}));         // ultrasound cart
    t.put(44, on_cell(0));                                                     // small objects
    t.put(65, on_cell(0));
    t.put_pair(45, 46, machine(SQUARE, {2, 0}, {0, 1}, {0, 1}, {0, 0}));      // magnet ring
    t.put_pair(47, 48, machine(WIDE, {2, 0}, {0, 1}, {1, 1}, {0, 1}));        // ribbon loom
    t.put_pair(49, 50, machine(ONE, {1, 0}, {0, 1}, {0, 1}, {0, 0}));         // steam cabinet
    t.put_pair(51, 52, machine(ONE, {0, 1}, {1, 1}, {0, 1}, {0, 1}));         // drug cabinet
    t.put(53, on_cell(0));                                                     // temporary object
    t.put_pair(58, 59, machine(DEEP, {1, 0}, {0, 1}, {1, 0}, {0, 0}));        // treadmill
    t.put_pair(60, 61, front_use());                                           // heart monitor
    t.put_pair(62, 63, machine(SQUARE, {2, 0}, {0, 1}, {0, 1}, {0, 0}));      // jelly mould
    t.put_four(66, machine(WIDE, {0, -1}, {0, -1}, {0, -1}, {0, 0}));        // sofa, sat on facing out
    t.put_pair(70, 71, front_use());                                           // kind 31
    t.put_pair(72, 73, machine(LONG, {-1, 0}, {-1, 1}, {-1, 0}, {0, 0}));     // operating table
    t.put_pair(74, 75, machine(WIDE, {2, 0}, {0, 1}, {0, 1}, {0, 0}));        // therapy couch
    t.put_pair(76, 77, machine(ONE, {1, 0}, {0, 1}, {1, 0}, {0, 1}));         // eye tester
    t.put(82, door({0, -1}));                                                  // second half of a double door
    t.put(83, door({-1, 0}));
    t.put(84, door({0, -1}));
    t.put(85, door({-1, 0}));
    t.put_pair(86, 87, front_use());                                           // projector
    t.put_pair(88, 89, machine(WIDE, {2, 0}, {0, 1}, {1, 1}, {0, 1}));        // tonic still
    t.put_pair(90, 91, machine(DEEP, {1, 0}, {0, 1}, {1, 0}, {0, 0}));        // freezer pod
    t.put_pair(92, 93, machine(SQUARE, {2, 0}, {0, 1}, {2, 0}, {0, 0}));      // x-ray camera
    t.put_pair(94, 95, front_use());                                           // microscope
    t.put_pair(96, 97, machine(WIDE, {2, 0}, {0, 1}, {1, 1}, {0, 1}));        // tickle machine
    t.put_four(98, front_use());                                               // filing cabinet
    // clang-format on
    return t;
}

inline constexpr FootprintTable FOOTPRINTS = make_footprints();

// Use-position sets: per orientation, (cell offset, side) pairs.
constexpr UsePositions marks(std::initializer_list<std::pair<int16_t, uint8_t>> list)
{
    UsePositions p{};
    for (const auto& [cell, side] : list) {
        p.cells[p.count] = cell;
        p.sides[p.count] = side;
        ++p.count;
    }
    return p;
}
constexpr uint8_t N = EDGE_NORTH;
constexpr uint8_t W = EDGE_WEST;

inline constexpr UsePositionSet USE_POSITIONS[USE_POSITION_SETS] = {
    {{marks({{1, W}, {128, N}, {0, W}}), marks({{128, N}, {0, W}, {0, N}}), marks({{0, W}, {0, N}, {1, W}}),
      marks({{0, N}, {1, W}, {128, N}})}},
    {{marks({{128, W}}), marks({{1, N}}), marks({}), marks({})}},
    {{marks({{0, W}, {128, N}, {1, W}}), marks({}), marks({}), marks({})}},
    {{marks({{0, W}, {0, N}, {128, N}, {1, W}}), marks({{0, W}, {0, N}, {128, N}, {1, W}}),
      marks({{0, W}, {0, N}, {128, N}, {1, W}}), marks({{0, W}, {0, N}, {128, N}, {1, W}})}},
    {{marks({{0, N}}), marks({{1, W}}), marks({{128, N}}), marks({{0, W}})}},
    {{marks({{0, N}}), marks({{1, W}}), marks({{128, N}}), marks({{0, W}})}},
    {{marks({{0, N}, {128, N}}), marks({{0, W}, {1, W}}), marks({}), marks({})}},
    {{marks({{0, N}}), marks({{0, W}}), marks({}), marks({})}},
};

// A partner one cell west or north of its object stands behind it; one a
// cell north-east or south-west stands level with it.
constexpr uint8_t BEHIND = 1;
constexpr PartnerPlace at(uint8_t orientation, int16_t offset, uint8_t draw_first = 0)
{
    return {orientation, offset, draw_first, {}};
}
constexpr PartnerPlace NO_PLACE = {TABLE_NONE, 0, 0, {}};

inline constexpr PartnerObject PARTNERS[PARTNER_ROWS] = {
    {15, {at(1, -1, BEHIND), at(0, -128, BEHIND), NO_PLACE, NO_PLACE}},
    {31, {at(0, -127), at(1, 127), NO_PLACE, NO_PLACE}},
    {34, {at(0, -128, BEHIND), at(1, -1, BEHIND), NO_PLACE, NO_PLACE}},
    {8, {at(0, -1, BEHIND), at(1, -128, BEHIND), at(2, -1, BEHIND), at(3, -128, BEHIND)}},
};

inline constexpr AutoDoorType AUTO_DOORS[2] = {
    {158, 166, {1, 128, 1, 128}}, // kind 58
    {154, 162, {0, 0, 0, 0}},     // kind 59
};

// The machines that break down, in the order of their machine numbers.
inline constexpr uint8_t MACHINES[] = {9, 13, 14, 22, 24, 25, 26, 27, 30, 42, 46, 47, 54, 55};
// The machines' smoke animations: FIRST_DAMAGE_ANIM + machine number. The
// research bench (55) never wears.
constexpr uint16_t FIRST_DAMAGE_ANIM = 2510;
constexpr uint8_t NEVER_WEARS = 55;
// Kinds drawn over their user while in use.
inline constexpr uint8_t COVERS_USER[] = {8, 9, 13, 15, 22, 23, 26, 46};
constexpr uint8_t DEFAULT_STRENGTH = 12;

// One row as the Part's columns give it; the rest follows from the kind.
struct KindRow {
    uint8_t kind;
    uint8_t footprint[OBJECT_ORIENTATIONS];
    int32_t cost;
    uint8_t avail;
    uint16_t when;
    uint16_t anim;
    uint8_t stat_class;
    uint8_t use_type;
    uint8_t use_positions;
    uint8_t partner;
    uint8_t placement_mode;
    uint8_t select_flags;
    uint8_t initial_state;
    int8_t script_group;
    uint8_t text;
};

constexpr uint8_t X = TABLE_NONE;

// clang-format off
inline constexpr KindRow KIND_ROWS[OBJECT_KIND_COUNT - 1] = {
    // kind, footprints, cost, avail, when, anim, class, use, uppos, partner, mode, select, init, group, text
    {1, {1, 2, 3, 4}, 2000, 1, 0, 24, 2, 1, X, X, X, 0, 2, -1, 1},
    {2, {98, 99, 100, 101}, 200, 1, 0, 40, 0, 1, X, X, X, 0, 2, -1, 2},
    {3, {9, 10, 11, 12}, 0, 1, 0, 52, 0, 4, X, X, X, 0, 2, -1, 3},
    {4, {13, 27, 27, 13}, 50, 1, 0, 56, 4, 1, 0, X, X, 6, 2, -1, 4},
    {5, {0, 0, 0, 0}, 40, 1, 0, 77, 0, 99, X, X, X, 0, 2, -1, 5},
    {6, {13, 27, 27, 13}, 10, 1, 0, 343, 0, 1, 0, X, X, 0, 2, -1, 6},
    {7, {5, 6, 7, 8}, 50, 1, 0, 85, 4, 1, X, X, X, 6, 2, -1, 7},
    {8, {14, 15, 16, 17}, 0, 1, 500, 1322, 2, 1, X, X, 1, 0, 2, -1, 8},
    {9, {18, 28, 0, 0}, 3000, 0, 24, 286, 2, 2, X, X, X, 0, 2, 2, 9},
    {10, {20, 19, 0, 0}, 0, 1, 0, 1065, 3, 1, X, X, X, 0, 2, 2, 10},
    {11, {23, 24, 25, 26}, 0, 1, 0, 1031, 7, 1, 5, X, X, 0, 2, -1, 11},
    {12, {31, 32, 33, 34}, 0, 1, 0, 0, 0, 5, X, X, X, 0, 2, -1, 12},
    {13, {29, 30, 0, 0}, 500, 1, 0, 324, 2, 3, X, X, X, 0, 2, 2, 13},
    {14, {35, 36, 0, 0}, 5000, 0, 24, 699, 2, 1, X, X, X, 0, 2, 2, 14},
    {15, {37, 38, 0, 0}, 100, 1, 0, 397, 2, 1, X, X, 0, 0, 2, 2, 15},
    {16, {39, 0, 0, 0}, 30, 1, 0, 511, 2, 1, X, X, X, 0, 2, -1, 16},
    {17, {44, 0, 0, 0}, 3000, 1, 0, 2495, 0, 99, X, X, X, 0, 28, -1, 17},
    {18, {74, 75, 0, 0}, 300, 1, 0, 1270, 2, 99, X, X, X, 0, 2, 4, 18},
    {19, {66, 67, 68, 69}, 250, 1, 0, 1061, 3, 1, X, X, X, 0, 2, -1, 19},
    {20, {42, 41, 0, 0}, 700, 1, 0, 567, 2, 2, X, X, X, 0, 2, 2, 20},
    {21, {44, 44, 44, 44}, 150, 1, 0, 198, 3, 99, 3, X, X, 0, 2, -1, 21},
    {22, {92, 93, 0, 0}, 1500, 0, 24, 778, 2, 2, X, X, X, 0, 2, 2, 22},
    {23, {90, 91, 0, 0}, 6000, 0, 24, 1920, 2, 1, X, X, X, 0, 2, 2, 23},
    {24, {88, 89, 0, 0}, 6000, 0, 24, 1246, 2, 2, 7, X, X, 0, 2, 2, 24},
    {25, {96, 97, 0, 0}, 3000, 0, 24, 1035, 2, 1, X, X, X, 0, 2, 2, 25},
    {26, {49, 50, 0, 0}, 2000, 0, 24, 693, 2, 2, X, X, X, 0, 2, 2, 26},
    {27, {58, 59, 0, 0}, 3000, 0, 24, 994, 2, 1, X, X, X, 0, 2, 2, 27},
    {28, {60, 61, 0, 0}, 2000, 1, 0, 984, 2, 99, X, 0, X, 0, 2, -1, 28},
    {29, {44, 44, 0, 0}, 0, 1, 500, 1193, 2, 99, X, X, 2, 0, 2, -1, 29},
    {30, {72, 73, 0, 0}, 10000, 1, 0, 1157, 2, 2, X, 1, X, 0, 2, 1, 30},
    {31, {70, 71, 0, 0}, 2000, 1, 0, 1155, 2, 1, X, X, X, 0, 2, 2, 31},
    {32, {5, 8, 0, 0}, 200, 1, 0, 874, 4, 1, X, X, X, 0, 2, 2, 32},
    {33, {44, 44, 0, 0}, 0, 1, 3000, 1177, 2, 99, 6, 2, 2, 0, 2, -1, 33},
    {34, {44, 44, 0, 0}, 0, 1, 2000, 1179, 2, 99, 7, X, X, 0, 2, -1, 34},
    {35, {39, 0, 0, 0}, 0, 1, 100, 1386, 2, 1, X, X, X, 0, 2, -1, 35},
    {36, {8, 5, 0, 0}, 100, 1, 0, 1313, 2, 1, X, X, X, 0, 2, 2, 36},
    {37, {86, 87, 0, 0}, 300, 1, 0, 1293, 2, 1, X, X, 0, 0, 2, 0, 37},
    {38, {0, 0, 0, 0}, 0, 1, 500, 0, 2, 1, X, 3, X, 0, 2, -1, 8},
    {39, {51, 52, 0, 0}, 1000, 1, 0, 789, 2, 2, 1, X, X, 0, 2, 2, 39},
    {40, {5, 8, 0, 0}, 1000, 1, 0, 1047, 1, 1, X, X, X, 0, 2, 2, 40},
    {41, {94, 95, 0, 0}, 1500, 0, 24, 1067, 1, 99, X, X, X, 0, 2, -1, 41},
    {42, {76, 77, 0, 0}, 1000, 0, 24, 1114, 2, 2, X, X, X, 0, 2, 2, 42},
    {43, {44, 44, 0, 0}, 50, 1, 0, 89, 5, 99, 7, X, X, 8, 2, -1, 43},
    {44, {44, 65, 65, 44}, 20, 1, 0, 375, 6, 99, 4, X, X, 8, 2, -1, 44},
    {45, {44, 0, 0, 0}, 10, 1, 0, 975, 4, 99, 3, X, X, 8, 10, -1, 45},
    {46, {45, 46, 0, 0}, 1000, 0, 24, 631, 2, 1, X, X, X, 0, 2, 2, 46},
    {47, {47, 48, 0, 0}, 1000, 0, 24, 651, 2, 2, X, X, X, 0, 2, 2, 47},
    {48, {53, 0, 0, 0}, 0, 1, 0, 1275, 0, 1, 2, X, X, 1, 6, -1, 48},
    {49, {0, 0, 0, 0}, 0, 1, 200, 0, 2, 1, X, 3, 1, 0, 2, -1, 8},
    {50, {40, 40, 0, 0}, 200, 1, 0, 876, 4, 99, 7, X, X, 0, 2, -1, 50},
    {51, {5, 8, 0, 0}, 200, 1, 0, 880, 4, 1, X, X, X, 6, 2, 2, 51},
    {52, {9, 10, 11, 12}, 0, 1, 0, 998, 0, 99, X, X, X, 0, 2, -1, 12},
    {53, {82, 83, 84, 85}, 0, 1, 0, 1003, 0, 99, X, X, X, 0, 2, -1, 12},
    {54, {62, 63, 0, 0}, 5000, 0, 24, 1007, 2, 1, X, X, X, 0, 2, 2, 54},
    {55, {21, 22, 0, 0}, 9000, 0, 24, 1073, 1, 1, X, X, X, 0, 2, 2, 55},
    {56, {8, 5, 0, 0}, 1000, 1, 0, 1203, 2, 1, X, X, X, 0, 2, 2, 56},
    {57, {5, 8, 0, 0}, 450, 1, 0, 1848, 3, 1, X, X, X, 0, 2, 2, 57},
    {58, {9, 10, 11, 12}, 1000, 1, 0, 158, 0, 0, X, X, X, 1, 20, -1, 3},
    {59, {9, 10, 11, 12}, 1000, 1, 0, 154, 0, 0, X, X, X, 1, 20, -1, 3},
    {60, {8, 5, 0, 0}, 1000, 1, 0, 1201, 2, 1, 3, X, X, 0, 2, 2, 60},
    {61, {5, 8, 0, 0}, 1000, 1, 0, 1262, 2, 1, X, X, X, 0, 2, 2, 61},
};
// clang-format on

constexpr int machine_number_of(int kind)
{
    for (int i = 0; i < static_cast<int>(sizeof MACHINES); ++i)
        if (MACHINES[i] == kind)
            return i + 1;
    return 0;
}

constexpr bool listed(const uint8_t* list, int size, int kind)
{
    for (int i = 0; i < size; ++i)
        if (list[i] == kind)
            return true;
    return false;
}

constexpr ObjectType object_type_of(const KindRow& k)
{
    ObjectType t{};
    t.kind = k.kind;
    for (int o = 0; o < OBJECT_ORIENTATIONS; ++o)
        t.footprint[o] = k.footprint[o];
    t.script_group = k.script_group;
    t.StartAvail = k.avail;
    t.StartCost = k.cost;
    t.WhenAvail = k.when;
    t.anim = k.anim;
    t.icon = k.kind;
    const int machine = machine_number_of(k.kind);
    t.machine_number = static_cast<uint16_t>(machine);
    t.stat_class = k.stat_class;
    t.use_type = k.use_type;
    t.use_positions = k.use_positions;
    t.partner = k.partner;
    t.placement_mode = k.placement_mode;
    t.text = k.text;
    t.AvailableForLevel = 1;
    t.StartStrength = DEFAULT_STRENGTH;
    const bool wears = machine != 0 && k.kind != NEVER_WEARS;
    t.damage_anim = wears ? static_cast<uint16_t>(FIRST_DAMAGE_ANIM + machine) : 0;
    t.machine_text = machine != 0 ? k.text : 0;
    t.select_flags = k.select_flags;
    t.initial_state = k.initial_state;
    t.machine_flag = wears ? 1 : 0;
    t.covers_user = listed(COVERS_USER, static_cast<int>(sizeof COVERS_USER), k.kind) ? 1 : 0;
    // A machine that can wear out can explode, and leaves its remains.
    t.remains_marker = wears ? MARKER_MACHINE_REMAINS : 0;
    return t;
}

constexpr std::array<ObjectType, OBJECT_KIND_COUNT> make_object_types()
{
    std::array<ObjectType, OBJECT_KIND_COUNT> rows{}; // row 0 stays empty
    for (const KindRow& k : KIND_ROWS)
        rows[k.kind] = object_type_of(k);
    return rows;
}

inline constexpr std::array<ObjectType, OBJECT_KIND_COUNT> OBJECT_TYPES = make_object_types();

} // namespace object_data
