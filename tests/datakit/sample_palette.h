// The sample set's palette, read once from its ramps for the tests that
// draw art with the data kit's drawers.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "tools/datakit/binary_file.h"
#include "tools/datakit/game_palette.h"

inline const datakit::GamePalette& sample_palette()
{
    static const datakit::GamePalette p = [] {
        datakit::GamePalette pal;
        const auto text = datakit::read_binary_file(std::string(HOSPITAL_SOURCE_DIR) + "/data-src/palette/ramps.txt");
        std::string why;
        EXPECT_TRUE(text && datakit::parse_game_palette(std::string(text->begin(), text->end()), pal, &why)) << why;
        return pal;
    }();
    return p;
}
