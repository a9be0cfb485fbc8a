/*
 * Checks the list of object views the data kit builds. Each kind and orientation appears once, its
 * animation row is the kind's base row plus the orientation, its layer is 0, 8 or -8, and its
 * cells lie within its stated bounds. Every orientation with a nonzero footprint must have a view.
 * A view that mirrors another must cover the other's cells with dx and dy swapped. The list of
 * animation rows must be sorted without duplicates and must hold each kind's damage row.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <utility>

#include "game/world/object_types.h"
#include "tools/datakit/object_views.h"

namespace {

using datakit::ObjectView;

// With `mirrored`, dx and dy are swapped, so a cell at (2, 0) becomes (0, 2). This lets the cells
// of a source view be compared with those of the view that mirrors it.
std::set<std::pair<int, int>> cells_of(const ObjectView& v, bool mirrored)
{
    std::set<std::pair<int, int>> out;
    for (const auto& c : v.cells)
        out.insert(mirrored ? std::pair{c.dy, c.dx} : std::pair{c.dx, c.dy});
    return out;
}

TEST(ObjectViews, EveryKindIsShownInEachOrientationItTakesByItsOwnRow)
{
    const auto views = datakit::object_views();
    std::set<std::pair<int, int>> seen;
    for (const ObjectView& v : views) {
        SCOPED_TRACE(::testing::Message() << "kind " << v.kind << " orientation " << v.orientation);
        // insert returns false for a pair already seen, which would mean a duplicate view.
        EXPECT_TRUE(seen.insert({v.kind, v.orientation}).second);
        EXPECT_EQ(v.anim_row, object_type(v.kind)->anim + v.orientation);
        EXPECT_TRUE(v.layer == 0 || v.layer == 8 || v.layer == -8);
        for (const auto& c : v.cells) {
            EXPECT_GE(c.dx, v.min_dx);
            EXPECT_LE(c.dx, v.max_dx);
            EXPECT_GE(c.dy, v.min_dy);
            EXPECT_LE(c.dy, v.max_dy);
        }
    }
    // Kind 0 is skipped. Any orientation whose footprint is nonzero must have a view.
    for (int kind = 1; kind < OBJECT_KIND_COUNT; ++kind)
        for (int o = 0; o < OBJECT_ORIENTATIONS; ++o) {
            if (object_type(kind)->footprint[o] != 0) {
                EXPECT_TRUE(seen.count({kind, o})) << kind << " " << o;
            }
        }
    EXPECT_TRUE(seen.count({38, 0})) << "a kind that covers no cell is still drawn once";
    EXPECT_FALSE(seen.count({38, 1}));
}

// A mirrored picture is only right when the orientation covers the mirror
// image of the cells the other covers.
TEST(ObjectViews, AMirroredPictureCoversTheMirroredCells)
{
    const auto views = datakit::object_views();
    int mirrored = 0;
    for (const ObjectView& v : views) {
        if (v.mirror_of < 0)
            continue;
        ++mirrored;
        // The view named by mirror_of has to be present for the same kind.
        const auto source = std::find_if(views.begin(), views.end(), [&](const ObjectView& w) {
            return w.kind == v.kind && w.orientation == v.mirror_of;
        });
        ASSERT_NE(source, views.end()) << "kind " << v.kind;
        EXPECT_EQ(cells_of(v, false), cells_of(*source, true)) << "kind " << v.kind << " orientation " << v.orientation;
    }
    EXPECT_GT(mirrored, 50);
}

TEST(ObjectViews, TheAnimationRowsNameEveryRowObjectsAreShownBy)
{
    const auto rows = datakit::object_animation_rows();
    EXPECT_TRUE(std::is_sorted(rows.begin(), rows.end()));
    // With the list already sorted, finding no equal neighbours proves every row is unique.
    EXPECT_EQ(std::adjacent_find(rows.begin(), rows.end()), rows.end());
    auto has = [&](int row) { return std::binary_search(rows.begin(), rows.end(), row); };
    for (int row : {24, 27, 286, 287, 998, 1001, 1003, 1016, 1024, 154, 158, 162, 166, 2495, 2502 + 3, 976, 151})
        EXPECT_TRUE(has(row)) << row;
    for (int kind = 1; kind < OBJECT_KIND_COUNT; ++kind) {
        // A damage_anim of 0 means the kind has no damage row, so the check is skipped.
        if (const int smoke = object_type(kind)->damage_anim) {
            EXPECT_TRUE(has(smoke)) << kind;
        }
    }
    // Row 0 must not be listed.
    EXPECT_FALSE(has(0)) << "kinds without a picture of their own";
}

} // namespace
