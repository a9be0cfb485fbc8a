// A sprite sheet built in memory with the data kit's writers and set up
// for the drawers, for tests that need sprites (pointers, fonts).
#pragma once
#include <gtest/gtest.h>

#include <vector>

#include "library/spritesheet.h"
#include "tools/datakit/sprite_runs.h"
#include "tools/datakit/sprite_sheet.h"

struct TestSheet {
    std::vector<uint8_t> tab;
    std::vector<uint8_t> dat;

    explicit TestSheet(const std::vector<datakit::SheetSprite>& sprites)
    {
        datakit::SheetFiles files = datakit::make_sprite_sheet(sprites);
        tab = std::move(files.tab);
        dat = std::move(files.dat);
        dat.push_back(0); // never an empty block
        EXPECT_EQ(GaSpriteSheetSetup(first(), tab.data() + tab.size(), dat.data(), dat.data() + dat.size()), 1);
    }
    ~TestSheet() { GaSpriteSheetReset(first(), tab.data() + tab.size(), dat.data()); }
    TestSheet(const TestSheet&) = delete;
    TestSheet& operator=(const TestSheet&) = delete;

    GaSprite* first() { return reinterpret_cast<GaSprite*>(tab.data()); }
    const GaSprite* sprite(int i) { return first() + i; }
};

// A width x height image in one colour with a transparent (254) first
// column, so both kinds of pixel show.
inline datakit::IndexedImage block_image(int width, int height, uint8_t colour)
{
    datakit::IndexedImage image(width, height, colour);
    for (int y = 0; y < height; ++y)
        image.at(0, y) = 254;
    return image;
}
