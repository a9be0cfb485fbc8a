/*
 * Tests the lists of looks a blueprint is drawn with: floor tiles for every cell, with four centre
 * tiles when both sides are even, and the wall outline pieces, each flagged as refused where the
 * blueprint cannot go. count() sorts one list into floors and pieces. The mode a blueprint is
 * drawn in comes from blueprint_look_mode, which also uses up a one-shot edit highlight.
 */
#include <gtest/gtest.h>

#include "game/world/blueprint_looks.h"
#include "tests/world/blueprint_fixture.h"

namespace {

using BlueprintLooksTest = BlueprintTest;

// Tallies from one looks list: floor looks, the centre and refused ones among them, and wall
// pieces by refusal and by marker kind.
struct Counts {
    int floors = 0, centre = 0, refused_floors = 0, pieces = 0, refused_pieces = 0;
    int corner = 0, north = 0, west = 0;
};

// A look with a non-zero floor is a floor tile; any other look is an outline piece, sorted by
// matching its anim against the marker rows for corner, north and west walls.
Counts count(const std::vector<BlueprintLook>& looks)
{
    Counts c;
    for (const BlueprintLook& l : looks) {
        if (l.floor) {
            ++c.floors;
            // Centre tiles are counted as the range
            // FLOOR_CENTRE_BOTTOM_LEFT..FLOOR_CENTRE_BOTTOM_RIGHT of floor sprites.
            c.centre += l.floor >= FLOOR_CENTRE_BOTTOM_LEFT && l.floor <= FLOOR_CENTRE_BOTTOM_RIGHT;
            c.refused_floors += l.floor == FLOOR_SPRITE_REFUSED;
        } else {
            ++c.pieces;
            c.refused_pieces += l.refused;
            c.corner += l.anim == cell_marker_row(MARKER_CORNER_WALL)->anim;
            c.north += l.anim == cell_marker_row(MARKER_NORTH_WALL)->anim;
            c.west += l.anim == cell_marker_row(MARKER_WEST_WALL)->anim;
        }
    }
    return c;
}

TEST_F(BlueprintLooksTest, MarkingOutShowsTheFloorAndTheOutline)
{
    const struct {
        int w, h;
        int centre;
    } cases[] = {{6, 6, 4}, {4, 4, 4}, {5, 6, 0}, {2, 2, 0}};
    // The outline has one corner piece, 2w-1 north pieces and 2h-1 west pieces, so a 6 x 6
    // blueprint shows 1 + 11 + 11 pieces.
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.w << "x" << c.h);
        start(0, ROOM_CORRIDOR); // no minimum size
        mark_out(0, 30, 30, 30 + c.w - 1, 30 + c.h - 1);
        ASSERT_EQ(blueprint_look_mode(0), LOOK_MARKING_OUT);
        const Counts n = count(blueprint_looks(0, LOOK_MARKING_OUT));
        EXPECT_EQ(n.floors, c.w * c.h);
        EXPECT_EQ(n.centre, c.centre);
        EXPECT_EQ(n.refused_floors, 0);
        EXPECT_EQ(n.corner, 1);
        EXPECT_EQ(n.north, 2 * c.w - 1);
        EXPECT_EQ(n.west, 2 * c.h - 1);
        EXPECT_EQ(n.refused_pieces, 0);
        EXPECT_EQ(blueprint_state().invalid_shown, 0);
    }
}

TEST_F(BlueprintLooksTest, RefusedCellsAreShownAndFlagged)
{
    start(0, GP_OFFICE);
    mark_out(0, 30, 30, 35, 35);
    cell(32, 32).flags = CELL_OBJECT_FOOTPRINT;
    // The room covers columns 36..39 and rows 31..34, so four of the east wall's pieces fall on
    // its cells.
    make_room(5, GP_OFFICE, 0, 36, 31, 4, 4); // beyond the east wall
    Counts n = count(blueprint_looks(0, LOOK_MARKING_OUT));
    EXPECT_EQ(n.refused_floors, 1);
    EXPECT_EQ(n.refused_pieces, 4); // the east wall's pieces on the room's cells
    EXPECT_EQ(blueprint_state().invalid_shown, 1);
    EXPECT_NE(blueprint_state().problems & BP_BAD_CELL, 0);

    // Too small: every cell and piece is refused.
    mark_out(0, 30, 30, 32, 35);
    n = count(blueprint_looks(0, LOOK_MARKING_OUT));
    EXPECT_EQ(n.refused_floors, n.floors);
    EXPECT_EQ(n.refused_pieces, n.pieces);
    EXPECT_NE(blueprint_state().problems & BP_TOO_SMALL, 0);
}

TEST_F(BlueprintLooksTest, AnEditHighlightIsDrawnOnceAndOnlyTheOutline)
{
    start(0, GP_OFFICE);
    mark_out(0, 30, 30, 33, 33);
    // The highlight is used up by the first mode query: show drops to SHOW_HIDDEN and the next
    // query gives LOOK_NONE.
    blueprint(0).show = SHOW_EDIT_HIGHLIGHT;
    EXPECT_EQ(blueprint_look_mode(0), LOOK_EDIT_HIGHLIGHT);
    EXPECT_EQ(blueprint(0).show, SHOW_HIDDEN);
    EXPECT_EQ(blueprint_look_mode(0), LOOK_NONE);
    const Counts n = count(blueprint_looks(0, LOOK_EDIT_HIGHLIGHT));
    EXPECT_EQ(n.floors, 0);
    // For a 4 x 4 blueprint: one corner piece and 2*4-1 north and west pieces, with no floor.
    EXPECT_EQ(n.pieces, 1 + 7 + 7);

    // Another player's blueprint is never drawn here, but its highlight is
    // still used up.
    start(1, GP_OFFICE);
    blueprint(1).show = SHOW_MARKING_OUT;
    EXPECT_EQ(blueprint_look_mode(1), LOOK_NONE);
    blueprint(1).show = SHOW_EDIT_HIGHLIGHT;
    EXPECT_EQ(blueprint_look_mode(1), LOOK_NONE);
    EXPECT_EQ(blueprint(1).show, SHOW_HIDDEN);
}

// Frames 600..607 give the shifts listed; the last entry repeats the second, so the pattern starts
// over after six frames.
TEST_F(BlueprintLooksTest, TheHighlightPulses)
{
    const int expected[] = {0, 4, 8, -1, 8, 4, 0, 4};
    for (uint32_t f = 0; f < 8; ++f)
        EXPECT_EQ(edit_highlight_shift(f + 600), expected[f]) << f;
}

} // namespace
