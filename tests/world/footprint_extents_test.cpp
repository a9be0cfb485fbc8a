/*
 * Checks footprint_extent_of, which turns cell offsets of row * 128 + column into column and row
 * bounds; an empty list leaves the starting bounds of 100 and -100.
 */
#include <gtest/gtest.h>

#include <vector>

#include "game/world/footprint_extents.h"

namespace {

TEST(FootprintExtents, AFootprintSpansItsLowestAndHighestColumnAndRow)
{
    struct Case {
        const char* what;
        std::vector<int16_t> offsets;
        FootprintExtent expected;
    };
    // A column above 63 carries into the next row: 127 reads as row 1, column -1, and 65 as row 1,
    // column -63.
    const Case cases[] = {
        {"no cell", {}, {100, 100, -100, -100}},
        {"the object's own cell", {0}, {0, 0, 0, 0}},
        {"four cells up and left", {-1, -129, -130, -128}, {-2, -1, 0, 0}},
        {"a 3 x 3 block around the cell", {-129, -128, -127, -1, 0, 1, 127, 128, 129}, {-1, -1, 1, 1}},
        {"a door and the cell above", {0, -128}, {0, -1, 0, 0}},
        {"offsets that wrap a row", {127, 65}, {-63, 1, -1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const FootprintExtent e = footprint_extent_of(c.offsets.data(), static_cast<int>(c.offsets.size()));
        EXPECT_EQ(e.min_x, c.expected.min_x);
        EXPECT_EQ(e.min_y, c.expected.min_y);
        EXPECT_EQ(e.max_x, c.expected.max_x);
        EXPECT_EQ(e.max_y, c.expected.max_y);
    }
}

} // namespace
