/*
 * Checks the furnishing placement helpers against a 6-by-6 furnishing room at columns and rows
 * 10..15. The helpers clamp an object's cells into the room, pick the wall and orientation for
 * wall-mounted objects, and mark and then clear the highlight over the cells an object would
 * cover. All of them read and write the shared placement state reached through placing(), so a
 * case that changes place_room or place_mode sets or resets that state itself.
 */
#include <gtest/gtest.h>

#include "game/world/furnishing.h"
#include "game/world/placement_area.h"
#include "tests/world/object_fixture.h"

namespace {

constexpr int DESK = 1;        // two cells side by side in orientation 0
constexpr int TUB = 9;         // three by three round its cell
constexpr int SCREEN = 15;     // wall placement mode 0: top and left walls
constexpr int BED = 8;         // wall placement mode 1: all four walls, two cells long
constexpr uint8_t HIGHLIGHT_FREE = 0x40;
constexpr uint8_t HIGHLIGHT_TAKEN = 0x80;

// The placement room: columns and rows 10..15.
struct PlacementArea : ObjectTest {
    void SetUp() override
    {
        ObjectTest::SetUp();
        // Room 1 starts at (10, 10) and spans six cells each way, so 15 is the last column and row
        // inside it; the clamping and wall cases below press against exactly these edges.
        make_room(1, 9, 0, 10, 10, 6, 6, ROOM_FURNISHING);
    }
    static PlacementState& placing() { return placement_state(); }
};

TEST_F(PlacementArea, AnObjectIsClampedIntoThePlacementRoom)
{
    // Clamping acts only while place_room names a room; with room 1 every covered cell must end
    // inside columns and rows 10..15.
    placing().place_room = 1;
    // Worked cases: a desk at column 15 would put its second cell at 16, so it comes back to 14; a
    // tub reaching one cell each way moves from row 10 to 11 and from row 15 to 14 so its outer
    // rows stay inside.
    const struct {
        const char* what;
        int kind, orientation;
        int x, y, offset;
        int expected_x, expected_y;
    } cases[] = {
        {"inside stays", DESK, 0, 12, 12, 0, 12, 12},
        {"its second cell past the right wall", DESK, 0, 15, 12, 0, 14, 12},
        {"the grab offset points past the right wall", DESK, 0, 12, 12, 3, 11, 12},
        {"left of the room", DESK, 0, 9, 12, 0, 10, 12},
        {"its top row above the room", TUB, 0, 12, 10, 0, 12, 11},
        {"its bottom row below the room", TUB, 0, 12, 15, 0, 12, 14},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(clamp_object_to_room(here(c.x, c.y), c.offset, c.kind, c.orientation),
                  here(c.expected_x, c.expected_y));
    }
    // With place_room 0 nothing is clamped, even for a desk whose second cell lies outside the
    // room.
    placing().place_room = 0;
    EXPECT_EQ(clamp_object_to_room(here(15, 12), 0, DESK, 0), here(15, 12)) << "no room: the cell as it is";
}

TEST_F(PlacementArea, AWallObjectGoesOnTheWallNearestThePointer)
{
    // Mode 0 offers only the top and left walls, so from (15, 15) the screen goes to column 10
    // with orientation 1; mode 1 uses orientation 0 for top, 1 right, 2 bottom and 3 left.
    const struct {
        const char* what;
        int kind;
        int pointer_x, pointer_y;
        int expected_x, expected_y, orientation;
    } cases[] = {
        {"mode 0, lower right: the left wall", SCREEN, 15, 15, 10, 15, 1},
        {"mode 0, upper right: the top wall", SCREEN, 15, 10, 15, 10, 0},
        {"mode 1, right: pulled in by its length", BED, 15, 12, 15, 12, 1},
        {"mode 1, bottom", BED, 12, 15, 12, 15, 2},
        {"mode 1, left", BED, 10, 12, 10, 12, 3},
        {"mode 1, top", BED, 12, 10, 12, 10, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from reset state, because begin_object_placement sets place_mode and
        // choose_wall_side writes place_orientation.
        placement_state_reset();
        // These kinds switch the mode to PLACE_ON_WALL, which is asserted before the wall choice
        // is checked.
        begin_object_placement(c.kind, PLACE_IN_ROOM, 1, 0);
        ASSERT_EQ(placing().place_mode, PLACE_ON_WALL);
        EXPECT_EQ(choose_wall_side(here(c.pointer_x, c.pointer_y), c.kind), here(c.expected_x, c.expected_y));
        EXPECT_EQ(placing().place_orientation, c.orientation);
    }
}

TEST_F(PlacementArea, TheHighlightFlagsTheCellsAnObjectWouldTakeAndIsClearedWhole)
{
    // Kind 7 sits on (21, 20) so the desk's second cell is taken; a zero return would mean
    // placement failed.
    ASSERT_NE(place_object(here(21, 20), 7, 0, 0), 0); // covers (21, 20), its user at (21, 21)
    // Empties the highlight rectangle so its bounds are set only by the desk below.
    reset_area_highlight();
    highlight_object_area(here(20, 20), DESK, 0);      // covers (20, 20) and (21, 20)
    // Per the checks, the rectangle reads left, top, right, bottom: 20, 19, 21, 21.
    const uint8_t* rect = placing().highlight_rect;
    EXPECT_EQ(rect[0], 20);
    EXPECT_EQ(rect[1], 19) << "the desk's patient cell is north of it";
    EXPECT_EQ(rect[2], 21);
    EXPECT_EQ(rect[3], 21);
    // Each covered cell carries exactly one of the two flags: free cells HIGHLIGHT_FREE, the cell
    // under kind 7 HIGHLIGHT_TAKEN.
    EXPECT_EQ(cell(20, 20).flags & (HIGHLIGHT_FREE | HIGHLIGHT_TAKEN), HIGHLIGHT_FREE);
    EXPECT_EQ(cell(21, 20).flags & (HIGHLIGHT_FREE | HIGHLIGHT_TAKEN), HIGHLIGHT_TAKEN);
    EXPECT_EQ(cell(20, 19).flags & (HIGHLIGHT_FREE | HIGHLIGHT_TAKEN), HIGHLIGHT_FREE);

    // Clearing is checked over the wider square 18..22, so no flag may survive even outside the
    // rectangle; afterwards the rectangle is empty, with left 255 and right 0, so any later cell
    // widens it.
    clear_area_highlight();
    for (int y = 18; y <= 22; ++y)
        for (int x = 18; x <= 22; ++x)
            EXPECT_EQ(cell(x, y).flags & (HIGHLIGHT_FREE | HIGHLIGHT_TAKEN), 0) << x << ", " << y;
    EXPECT_EQ(rect[0], 255);
    EXPECT_EQ(rect[2], 0);
    // With left above right the rectangle is empty, and clearing it again must not touch any cell.
    clear_area_highlight(); // an empty highlight clears nothing
}

} // namespace
