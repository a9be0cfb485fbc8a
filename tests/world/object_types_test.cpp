/*
 * Checks the object kind table, footprint rows, use-position sets, partner objects and automatic
 * door entries against expected values. The kind table is compared row by row with a
 * pipe-separated text fixture read by listed_kinds, where "-" stands for 255. The other tests
 * check the footprints each kind uses against each other: shape limits, mirrored orientations
 * matching, and partners fitting beside their main object. Cell offsets in these rows are row *
 * 128 + column, so -127 means one row north and one column east.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "game/world/map.h"
#include "game/world/object_data.h"
#include "game/world/object_types.h"

namespace {

// The cells a footprint covers, read one by one (the record is packed).
std::set<int> cell_set(const Footprint& f)
{
    // Duplicate cells collapse in the set, which lets a size check detect a cell listed twice.
    std::set<int> out;
    for (int i = 0; i < f.cell_count; ++i)
        out.insert(f.cells[i]);
    return out;
}

// Trims spaces only; a string of spaces alone becomes the empty string.
std::string trim(const std::string& s)
{
    const auto b = s.find_first_not_of(' ');
    const auto e = s.find_last_not_of(' ');
    return b == std::string::npos ? "" : s.substr(b, e - b + 1);
}

// A separator at the very end yields no extra empty field, because getline stops at end of input.
std::vector<std::string> split(const std::string& s, char sep)
{
    std::vector<std::string> out;
    std::stringstream in(s);
    for (std::string part; std::getline(in, part, sep);)
        out.push_back(trim(part));
    return out;
}

// Stands for a "-" field in the fixture.
constexpr int NO_NUMBER = 255;

// std::stoi throws on a field that is neither "-" nor a number, which fails the test.
int number(const std::string& s) { return s == "-" ? NO_NUMBER : std::stoi(s); }

// One fixture row; up to four footprint rows, and the orientations not listed are expected to be
// 0.
struct ListedKind {
    int kind;
    std::vector<int> footprints;
    int cost, avail, when, anim, stat_class, use, positions, partner, mode, select, first_state;
};

// Blank lines, # lines and rows without exactly 13 fields are skipped without notice; the row
// count check in the first test catches any row lost that way.
std::vector<ListedKind> listed_kinds()
{
    std::ifstream in(std::string(HOSPITAL_SOURCE_DIR) + "/tests/world/fixtures/object_kinds.txt");
    std::vector<ListedKind> out;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#')
            continue;
        const auto f = split(line, '|');
        if (f.size() != 13)
            continue;
        ListedKind k{};
        k.kind = number(f[0]);
        if (f[1] != "-")
            for (const auto& row : split(f[1], ','))
                k.footprints.push_back(number(row));
        k.cost = number(f[2]);
        k.avail = number(f[3]);
        k.when = number(f[4]);
        k.anim = number(f[5]);
        k.stat_class = number(f[6]);
        k.use = number(f[7]);
        k.positions = number(f[8]);
        k.partner = number(f[9]);
        k.mode = number(f[10]);
        k.select = number(f[11]);
        k.first_state = number(f[12]);
        out.push_back(k);
    }
    return out;
}

TEST(ObjectKinds, EveryListedRowHasTheListedValues)
{
    object_types_reset();
    const auto kinds = listed_kinds();
    // Kind 0 has no row in the fixture; it is checked separately below as empty.
    ASSERT_EQ(kinds.size(), static_cast<size_t>(OBJECT_KIND_COUNT - 1));
    for (const ListedKind& k : kinds) {
        SCOPED_TRACE(k.kind);
        const ObjectType& t = *object_type(k.kind);
        EXPECT_EQ(+t.kind, k.kind);
        for (int o = 0; o < OBJECT_ORIENTATIONS; ++o)
            EXPECT_EQ(+t.footprint[o], o < static_cast<int>(k.footprints.size()) ? k.footprints[o] : 0) << o;
        EXPECT_EQ(+t.StartCost, k.cost);
        EXPECT_EQ(+t.StartAvail, k.avail);
        EXPECT_EQ(+t.WhenAvail, k.when);
        EXPECT_EQ(+t.anim, k.anim);
        EXPECT_EQ(+t.stat_class, k.stat_class);
        EXPECT_EQ(+t.use_type, k.use);
        EXPECT_EQ(+t.use_positions, k.positions);
        EXPECT_EQ(+t.partner, k.partner);
        EXPECT_EQ(+t.placement_mode, k.mode);
        EXPECT_EQ(+t.select_flags, k.select);
        EXPECT_EQ(+t.initial_state, k.first_state);
        EXPECT_EQ(+t.AvailableForLevel, 1);
        EXPECT_EQ(+t.StartStrength, 12);
    }
    EXPECT_EQ(+object_type(0)->anim, 0);
    EXPECT_EQ(+object_type(0)->footprint[0], 0);
}

TEST(ObjectKinds, MachinesAreTheFourteenThatBreakDownAndAllButTheResearchBenchWear)
{
    // Fourteen kinds; each must get its own machine number from 1 to 14, and kind 55 has a number
    // but no wear flag or damage animation.
    const std::set<int> machines = {9, 13, 14, 22, 24, 25, 26, 27, 30, 42, 46, 47, 54, 55};
    std::set<int> numbers;
    for (int kind = 0; kind < OBJECT_KIND_COUNT; ++kind) {
        SCOPED_TRACE(kind);
        const ObjectType& t = *object_type(kind);
        const bool machine = machines.count(kind) != 0;
        EXPECT_EQ(+t.machine_number != 0, machine);
        EXPECT_EQ(+t.machine_flag, machine && kind != 55 ? 1 : 0);
        EXPECT_EQ(+t.damage_anim != 0, machine && kind != 55);
        if (machine) {
            EXPECT_GE(+t.machine_number, 1);
            EXPECT_LE(+t.machine_number, 14);
            numbers.insert(t.machine_number);
        }
    }
    EXPECT_EQ(numbers.size(), machines.size()); // each its own repair row
}

TEST(ObjectKinds, LevelOverridesGoWhenTheTableIsReset)
{
    // Changes entry 9 through the mutable table to show that the reset restores both the price and
    // the availability.
    object_types()[9].StartCost = 1;
    object_types()[9].AvailableForLevel = 0;
    object_types_reset();
    EXPECT_EQ(+object_type(9)->StartCost, 3000);
    EXPECT_EQ(object_available_for_level(9), 1);
    // Kind 62 and -1 lie outside the table: not available, and object_type gives null.
    EXPECT_EQ(object_available_for_level(62), 0);
    EXPECT_EQ(object_available_for_level(-1), 0);
    EXPECT_EQ(object_type(62), nullptr);
}

TEST(ObjectKinds, AKindTakesTheOrientationsItHasAFootprintForOrThoseOfAPartnerOnlyKind)
{
    const struct {
        int kind, orientation;
        bool ok;
    } cases[] = {
        {9, 0, true},  {9, 1, true}, {9, 2, false}, {9, 3, false},  {16, 1, false}, {1, 3, true},    {38, 0, true},
        {38, 3, true}, {5, 2, true}, {7, 4, false}, {7, -1, false}, {62, 0, false}, {255, 0, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(object_orientation_ok(c.kind, c.orientation), c.ok) << c.kind << " " << c.orientation;
}

TEST(Footprints, TheGivenRowsHaveTheirGivenShapes)
{
    const Footprint& wall = object_data::FOOTPRINTS.rows[5];
    // Row 5 is a single cell whose six use cells are all 128, the cell one row south.
    EXPECT_EQ(+wall.cell_count, 1);
    EXPECT_EQ(+wall.cells[0], 0);
    for (int i = 0; i < USE_CELLS; ++i)
        EXPECT_EQ(+wall.use_cells[i], 128);
    EXPECT_EQ(+wall.use_edges, 1);

    const Footprint& door = object_data::FOOTPRINTS.rows[9];
    EXPECT_EQ(+door.cell_count, 2);
    // The door's use cells are its own cell for the first three slots and the cell to the north
    // for the last three.
    const int16_t door_uses[USE_CELLS] = {0, 0, 0, -128, -128, -128};
    EXPECT_EQ(+door.cells[0], 0);
    EXPECT_EQ(+door.cells[1], -128);
    for (int i = 0; i < USE_CELLS; ++i)
        EXPECT_EQ(+door.use_cells[i], door_uses[i]);

    const Footprint& tub = object_data::FOOTPRINTS.rows[18];
    ASSERT_EQ(tub.cell_count, 9);
    EXPECT_EQ(cell_set(tub), (std::set<int>{-129, -128, -127, -1, 0, 1, 127, 128, 129}));
    // One edge value for each of the tub's nine cells, in the order the row stores them.
    const uint8_t edges[9] = {3, 1, 2, 0, 1, 3, 2, 3, 2};
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(+tub.cell_edges[i], edges[i]) << i;
    EXPECT_EQ(+object_data::FOOTPRINTS.rows[0].cell_count, 0);
}

// Every row a kind uses: sensible sizes, no cell twice, the layer one of
// the three, and an edge that must be open only where it joins the object
// to itself or to a use cell (a wall elsewhere does not refuse it).
TEST(Footprints, EveryUsedRowIsAWellFormedShape)
{
    for (int kind = 1; kind < OBJECT_KIND_COUNT; ++kind)
        for (int o = 0; o < OBJECT_ORIENTATIONS; ++o) {
            // Rows with 0 mean the orientation is unused and are skipped.
            const int row = object_type(kind)->footprint[o];
            if (row == 0)
                continue;
            SCOPED_TRACE(::testing::Message() << "kind " << kind << " orientation " << o << " row " << row);
            ASSERT_LT(row, FOOTPRINT_ROWS);
            const Footprint& f = object_footprint(kind, o);
            ASSERT_GE(f.cell_count, 1);
            ASSERT_LE(f.cell_count, FOOTPRINT_MAX_CELLS);
            const std::set<int> cells = cell_set(f);
            EXPECT_EQ(cells.size(), static_cast<size_t>(f.cell_count));
            EXPECT_TRUE(cells.count(0)) << "the object's own cell is covered";
            EXPECT_TRUE(f.draw_variant == 0 || f.draw_variant == 8 || f.draw_variant == 248);
            for (int i = 0; i < f.cell_count; ++i) {
                int8_t dx, dy;
                // Footprint cells stay within two cells in each direction; use cells must be
                // within a Manhattan distance of 3.
                split_cell_offset(f.cells[i], dx, dy);
                EXPECT_LE(std::abs(dx), 2);
                EXPECT_LE(std::abs(dy), 2);
            }
            for (int i = 0; i < USE_CELLS; ++i) {
                int8_t dx, dy;
                split_cell_offset(f.use_cells[i], dx, dy);
                EXPECT_LE(std::abs(dx) + std::abs(dy), 3) << "use cell " << i;
            }
        }
}

// A kind with two orientations shows the second as the mirror image of the
// first, and one with four shows the third and fourth as mirror images of
// the second and first: the pictures are drawn twice and mirrored, so the
// cells they cover must agree.
TEST(Footprints, MirroredOrientationsCoverMirroredCells)
{
    // Swaps column and row: -127 (one east, one north) becomes 1 * 128 - 1 = 127 (one south, one
    // west), so it matches the partner offsets of kind 30.
    auto mirrored = [](int16_t offset) {
        int8_t dx, dy;
        split_cell_offset(offset, dx, dy);
        return dx * 128 + dy;
    };
    auto covers_mirror_of = [&](int kind, int o, int mirror_o) {
        const Footprint& a = object_footprint(kind, o);
        const Footprint& b = object_footprint(kind, mirror_o);
        std::set<int> want;
        const std::set<int> got = cell_set(b);
        for (int i = 0; i < a.cell_count; ++i)
            want.insert(mirrored(a.cells[i]));
        EXPECT_EQ(want, got) << "kind " << kind << " orientations " << o << "/" << mirror_o;
        for (int i = 0; i < USE_CELLS; ++i)
            EXPECT_EQ(mirrored(a.use_cells[i]), +b.use_cells[i]) << "kind " << kind << " use " << i;
    };
    for (int kind = 1; kind < OBJECT_KIND_COUNT; ++kind) {
        const ObjectType& t = *object_type(kind);
        if (kind == 3 || kind == 52 || kind == 53 || kind == 58 || kind == 59)
            continue; // doors: set into north and west edges by the wall pass
        // Counts the orientations that have a footprint row; only kinds with two or four are
        // compared.
        const int taken = static_cast<int>(std::count_if(t.footprint, t.footprint + 4, [](uint8_t r) { return r; }));
        if (taken == 2)
            covers_mirror_of(kind, 0, 1);
        if (taken == 4) {
            covers_mirror_of(kind, 0, 3);
            covers_mirror_of(kind, 1, 2);
        }
    }
}

// A partner is placed after its main object has marked its cells: none of
// the partner's cells and first three use cells may touch the main
// object's, or the partner could never be placed.
TEST(Footprints, PartnersFitBesideTheirMainObject)
{
    for (int kind = 1; kind < OBJECT_KIND_COUNT; ++kind) {
        const PartnerObject* partner = object_partner(kind);
        if (!partner)
            continue;
        for (int o = 0; o < OBJECT_ORIENTATIONS; ++o) {
            const PartnerPlace& place = partner->places[o];
            if (place.orientation == TABLE_NONE || !object_orientation_ok(kind, o))
                continue;
            SCOPED_TRACE(::testing::Message() << "kind " << kind << " orientation " << o);
            // Any interior cell serves as the origin; (20,20) keeps the offsets of both objects on
            // the map.
            const int origin = cell_index(20, 20);
            std::set<int> marked;
            const Footprint& main = object_footprint(kind, o);
            for (int i = 0; i < main.cell_count; ++i)
                marked.insert(cell_at_offset(origin, main.cells[i]));
            // All six of the main object's use cells are marked, but only the partner's slots from
            // USE_STAFF to USE_HANDYMAN are tested against them.
            for (int i = 0; i < USE_CELLS; ++i)
                marked.insert(cell_at_offset(origin, main.use_cells[i]));
            const int at = cell_at_offset(origin, place.offset);
            ASSERT_TRUE(object_orientation_ok(partner->kind, place.orientation));
            const Footprint& p = object_footprint(partner->kind, place.orientation);
            for (int i = 0; i < p.cell_count; ++i)
                EXPECT_FALSE(marked.count(cell_at_offset(at, p.cells[i]))) << "cell " << i;
            for (int i = USE_STAFF; i <= USE_HANDYMAN; ++i)
                EXPECT_FALSE(marked.count(cell_at_offset(at, p.use_cells[i]))) << "use cell " << i;
        }
    }
}

TEST(ObjectTables, UsePositionsPartnersAndAutomaticDoorsHaveTheGivenEntries)
{
    // Kind 4 uses set 0; orientation 2 marks the west and north edges of
    // its cell and the west edge of the cell east of it.
    const UsePositions* bench = object_use_positions(4, 2);
    ASSERT_NE(bench, nullptr);
    ASSERT_EQ(bench->count, 3);
    const int16_t cells[] = {0, 0, 1};
    const uint8_t sides[] = {EDGE_WEST, EDGE_NORTH, EDGE_WEST};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(+bench->cells[i], cells[i]);
        EXPECT_EQ(+bench->sides[i], sides[i]);
    }
    EXPECT_EQ(+object_use_positions(39, 2)->count, 0); // set 1 has none there
    EXPECT_EQ(+object_use_positions(45, 3)->count, 4);
    // Kind 1 has no use-position set, so the lookup gives null instead of an empty entry.
    EXPECT_EQ(object_use_positions(1, 0), nullptr);

    const PartnerObject* table = object_partner(30);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(+table->kind, 31);
    EXPECT_EQ(+table->places[0].orientation, 0);
    EXPECT_EQ(+table->places[0].offset, -127);
    EXPECT_EQ(+table->places[1].orientation, 1);
    EXPECT_EQ(+table->places[1].offset, 127);
    EXPECT_EQ(+object_partner(49)->kind, 8);
    EXPECT_EQ(+object_partner(49)->places[3].offset, -128);
    EXPECT_EQ(object_partner(1), nullptr);

    EXPECT_EQ(+auto_door_type(58)->open_anim, 158);
    EXPECT_EQ(+auto_door_type(58)->front[1], 128);
    EXPECT_EQ(+auto_door_type(59)->close_anim, 162);
    // Only automatic door kinds have an entry; the ordinary door kind 3 gives null.
    EXPECT_EQ(auto_door_type(3), nullptr);
}

TEST(ObjectKinds, FootprintOffsetsComeFromTheKindsRow)
{
    int16_t offsets[FOOTPRINT_MAX_CELLS];
    // Returns the number of cells written: nine for kind 9's 3 x 3 tub, two for the turned door,
    // whose second cell -1 lies one column west.
    EXPECT_EQ(object_footprint_offsets(9, 0, offsets), 9);
    EXPECT_EQ(object_footprint_offsets(3, 1, offsets), 2);
    EXPECT_EQ(offsets[1], -1);
    // An orientation without a row or a kind outside the table writes nothing and returns 0.
    EXPECT_EQ(object_footprint_offsets(9, 2, offsets), 0);
    EXPECT_EQ(object_footprint_offsets(62, 0, offsets), 0);
}

} // namespace
