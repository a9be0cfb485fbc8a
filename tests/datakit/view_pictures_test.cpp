// The world view's own pictures in the data kit: the rows of data-src give
// every highlight, litter and machine-effect row the renderer reads, drawn
// at both sizes so that the 320 x 200 tables the loader halves put each
// picture where the 640 x 480 one is; head elements carry the head flags;
// every floor and wall block has a key colour of its own; malformed sources
// are refused with their line.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <set>
#include <stdexcept>

#include "game/view/frame_drawing.h"
#include "game/view/tile_contents.h"
#include "game/view/thing_drawers.h"
#include "game/world/anim_tables.h"
#include "tools/datakit/block_colours.h"
#include "tools/datakit/data_set.h"
#include "tools/datakit/view_pictures.h"

namespace {

datakit::DataSet sources()
{
    datakit::DataSet set;
    set.src = HOSPITAL_SOURCE_DIR "/data-src";
    std::string why;
    EXPECT_TRUE(datakit::parse_game_palette(set.source_text("palette/ramps.txt"), set.palette, &why)) << why;
    return set;
}

const AnimElement& element_record(const datakit::AnimTableFiles& f, size_t i)
{
    return reinterpret_cast<const AnimElement*>(f.elements.data())[i];
}

TEST(ViewPictures, EveryRowTheRendererReadsIsThereWithItsFrames)
{
    const datakit::DataSet set = sources();
    const auto rows = datakit::parse_view_rows(set.source_text("view/rows.txt"));
    std::set<int> wanted;
    for (int h = 1; h <= 3; ++h)
        wanted.insert(ANIM_HIGHLIGHT + h);
    for (int k = 1; k <= LITTER_KINDS; ++k)
        wanted.insert(LITTER_ROWS[k]);
    for (int i = 0; i < 2 * MACHINE_EFFECT_FRAMES; ++i)
        wanted.insert(ANIM_MACHINE_EFFECT_FACING + i);
    std::set<int> given;
    for (const auto& r : rows)
        given.insert(r.row);
    EXPECT_EQ(given, wanted);

    datakit::WorldSprites sprites;
    datakit::AnimTableBuilder tables;
    datakit::add_view_rows(set.palette, rows, sprites, tables);
    const datakit::AnimTableFiles files = tables.files();
    const auto* starts = reinterpret_cast<const AnimStart*>(files.starts.data());
    const auto* frames = reinterpret_cast<const AnimFrame*>(files.frames.data());
    bool sounding = false;
    for (const auto& r : rows) {
        ASSERT_LT(static_cast<size_t>(r.row), files.starts.size() / sizeof(AnimStart));
        const uint16_t first = starts[r.row].frame;
        // The cycle: `frames` frames, the last flagged, back to the first.
        uint16_t f = first;
        for (int k = 1; k < r.frames; ++k) {
            EXPECT_FALSE(frames[f].flags & ANIM_FRAME_LAST) << r.row;
            f = frames[f].next;
        }
        EXPECT_TRUE(frames[f].flags & ANIM_FRAME_LAST) << r.row;
        EXPECT_EQ(frames[f].next, first) << r.row;
        EXPECT_EQ(frames[first].sound, r.sound) << r.row;
        sounding = sounding || frames[first].sound;
    }
    EXPECT_TRUE(sounding) << "some frame plays a sound";
    EXPECT_EQ(sprites.high().size(), sprites.low().size());
}

// The loader halves the element offsets of the 320 x 200 tables; the same
// tables then put each half-size picture at half its 640 x 480 place.
TEST(ViewPictures, HalvedTablesPutTheSmallPicturesWhereTheLargeOnesAre)
{
    const datakit::DataSet set = sources();
    const auto rows = datakit::parse_view_rows(set.source_text("view/rows.txt"));
    datakit::WorldSprites sprites;
    datakit::AnimTableBuilder tables;
    datakit::add_view_rows(set.palette, rows, sprites, tables);
    datakit::AnimTableFiles high = tables.files();
    datakit::AnimTableFiles low = high;
    scale_anim_elements_low_res(low.elements.data(), low.elements.size());
    for (size_t i = 0; i < high.elements.size() / sizeof(AnimElement); ++i) {
        const AnimElement& h = element_record(high, i);
        const AnimElement& l = element_record(low, i);
        const int hx = h.x - ANIM_X_BIAS, hy = h.y - ANIM_Y_BIAS;
        const int lx = l.x - ANIM_X_BIAS, ly = l.y - ANIM_Y_BIAS;
        EXPECT_LE(std::abs(2 * lx - hx), 2) << i;
        EXPECT_LE(std::abs(2 * ly - hy), 2) << i;
        const size_t sprite = h.sprite / sizeof(GaSprite);
        const auto& big = sprites.high()[sprite];
        const auto& small = sprites.low()[sprite];
        EXPECT_LE(std::abs(2 * small.width - big.width), 1) << i;
        EXPECT_LE(std::abs(2 * small.height - big.height), 1) << i;
    }
}

TEST(ViewPictures, HeadElementsCarryTheHeadFlags)
{
    datakit::AnimTableBuilder tables;
    datakit::AnimFrameSpec f;
    f.elements = {datakit::head_element(6, -4, -40), datakit::head_element_class5(12, -4, -40)};
    tables.add_cycle({f});
    const datakit::AnimTableFiles files = tables.files();
    const size_t n = files.elements.size() / sizeof(AnimElement);
    ASSERT_EQ(n, 2u);
    EXPECT_EQ(element_record(files, 0).flags & ANIM_HEAD_MASK, ANIM_HEAD);
    EXPECT_EQ(element_record(files, 1).flags & ANIM_HEAD_MASK, ANIM_HEAD_ALTERNATIVE);
}

TEST(ViewPictures, MalformedRowsAreRefusedWithTheirLine)
{
    const char* const bad[] = {
        "626 highlight go 1\n",         // no sound
        "626 teapot go 1 0\n",          // no such picture
        "626 highlight go 0 0\n",       // no frames
        "626 highlight go 9 0\n",       // too many
        "626 highlight go 1 300\n",     // no such sound
        "626 highlight go 1 0 extra\n", // more than a row holds
    };
    for (const char* text : bad) {
        try {
            datakit::parse_view_rows(std::string("# a comment\n\n") + text);
            ADD_FAILURE() << text;
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find("line 3"), std::string::npos) << e.what();
        }
    }
    const datakit::DataSet set = sources();
    datakit::WorldSprites sprites;
    datakit::AnimTableBuilder tables;
    EXPECT_THROW(datakit::add_view_rows(set.palette, datakit::parse_view_rows("626 highlight nosuch 1 0\n"), sprites,
                                        tables),
                 std::invalid_argument);
}

TEST(BlockColours, EveryFloorAndWallBlockHasAKeyColourOfItsOwn)
{
    const datakit::DataSet set = sources();
    const auto colours = datakit::parse_block_colours(set.source_text("blocks/colours.txt"), set.palette);
    std::set<uint8_t> distinct;
    for (const auto& [code, colour] : colours) {
        distinct.insert(colour);
        EXPECT_NE(colour, 0);
        EXPECT_NE(colour, 254);
    }
    EXPECT_EQ(distinct.size(), colours.size());
    for (int code = 0; code <= 22; ++code)
        EXPECT_TRUE(colours.count(code)) << "floor " << code;
    for (int code = 80; code <= 133; ++code)
        EXPECT_TRUE(colours.count(code)) << "wall " << code;
}

TEST(BlockColours, MalformedRangesAreRefused)
{
    const datakit::DataSet set = sources();
    const char* const bad[] = {
        "5\n",                          // no last code
        "9 3 floor\n",                  // backwards
        "230 240 floor\n",              // past the codes
        "0 2 nosuch\n",                 // no such ramp
        "0 30 floor\n",                 // more codes than shades
        "0 2 floor\n2 3 carpet\n",      // a code twice
        "0 2 floor\n5 6 floor\n",       // a shade twice
    };
    for (const char* text : bad)
        EXPECT_THROW(datakit::parse_block_colours(text, set.palette), std::runtime_error) << text;
}

} // namespace
