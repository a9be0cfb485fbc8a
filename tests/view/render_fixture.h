// Scenes for the renderer's tests, built with the data kit's writers: a
// block sheet of flat-coloured floors (diamonds) and walls (solid blocks),
// a world sprite sheet of solid-coloured rectangles, animation tables made
// by the table builder, and things put on cells of the map. The view is
// the fixture's 640 x 480 screen with one view over the screen above the
// panel, the pixel buffer 180 x 180 and the background screen taken.
#pragma once
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

#include "game/view/anim_check.h"
#include "game/view/frame_drawing.h"
#include "game/view/pixel_buffer.h"
#include "game/view/projection.h"
#include "game/view/screen_layout.h"
#include "game/view/tile_contents.h"
#include "game/world/anim_tables.h"
#include "game/world/map.h"
#include "game/world/sprite_sets.h"
#include "game/world/things.h"
#include "game/world/tile_tables.h"
#include "tests/library/test_sheet.h"
#include "tests/view/view_fixture.h"
#include "tools/datakit/anim_tables.h"
#include "tools/datakit/sprite_runs.h"

constexpr uint8_t CLEAR = 254;

// A floor diamond of the tile's size in one colour.
inline datakit::IndexedImage floor_diamond(int tw, int th, uint8_t colour)
{
    datakit::IndexedImage image(tw, th, CLEAR);
    for (int y = 0; y < th; ++y) {
        // Half the row's width: growing to the middle row, then shrinking.
        const int half = (y < th / 2 ? y + 1 : th - y) * tw / th;
        for (int x = tw / 2 - half; x < tw / 2 + half; ++x)
            image.at(x, y) = colour;
    }
    return image;
}

inline datakit::IndexedImage solid(int width, int height, uint8_t colour)
{
    return datakit::IndexedImage(width, height, colour);
}

struct RenderTest : ViewTest {
    std::unique_ptr<TestSheet> blocks;
    std::unique_ptr<TestSheet> world;
    std::vector<datakit::SheetSprite> world_sprites{datakit::SheetSprite{}};
    datakit::AnimTableFiles anim;

    void SetUp() override
    {
        ViewTest::SetUp();
        setup_pixel_buffer(0, 0, PIXEL_BUFFER_SIDE, PIXEL_BUFFER_SIDE, PIXEL_TRANSPARENT, true);
        one_view(0, 1000);
    }

    void TearDown() override
    {
        anim_tables_reset();
        sprite_sets().world = SheetCells{};
        set_block_sheet(nullptr, 0);
        world.reset();
        blocks.reset();
        ViewTest::TearDown();
    }

    static int tw() { return screen_layout().tile_width; }
    static int th() { return screen_layout().tile_height; }

    // The block sheet: every code given gets its picture, every other entry
    // is empty. Floors (codes below 80) are diamonds of the colour, walls
    // solid blocks of the given size.
    void use_blocks(const std::map<int, datakit::IndexedImage>& pictures)
    {
        int entries = 0;
        for (const auto& [code, image] : pictures)
            entries = std::max(entries, block_sheet_entry(code) + 1);
        std::vector<datakit::SheetSprite> sprites(static_cast<size_t>(entries));
        for (const auto& [code, image] : pictures)
            sprites[static_cast<size_t>(block_sheet_entry(code))] = datakit::plain_run_sprite(image, CLEAR);
        blocks = std::make_unique<TestSheet>(sprites);
        reset_block_sprites();
        resolve_block_sprites();
        set_block_sheet(blocks->first(), entries);
    }

    // A world sprite; its byte offset in the table, as elements name it.
    uint16_t add_sprite(const datakit::IndexedImage& image)
    {
        world_sprites.push_back(datakit::plain_run_sprite(image, CLEAR));
        return static_cast<uint16_t>((world_sprites.size() - 1) * sizeof(GaSprite));
    }

    // The sheet of the sprites added, and the tables of the builder.
    void install(const datakit::AnimTableBuilder& builder)
    {
        world = std::make_unique<TestSheet>(world_sprites);
        sprite_sets().world = SheetCells{world->first(), world->tab.data() + world->tab.size(), world->dat.data(),
                                         world->dat.data() + world->dat.size()};
        anim = builder.files();
        set_anim_tables(anim.frames.data(), anim.frames.size(), anim.lists.data(), anim.lists.size(),
                        anim.elements.data(), anim.elements.size(), anim.starts.data(), anim.starts.size());
    }

    // A thing of a kind and state at the fractions of a tile, linked there.
    static uint16_t put_thing(int kind, int state, int x, int y, uint8_t fx = 128, uint8_t fy = 128)
    {
        const uint16_t index = allocate_thing(0);
        Thing* t = thing_record(index);
        t->kind = static_cast<uint8_t>(kind);
        t->state = static_cast<uint8_t>(state);
        t->x = static_cast<uint16_t>(x * 256 + fx);
        t->y = static_cast<uint16_t>(y * 256 + fy);
        link_thing_to_tile(index, t->x, t->y);
        return index;
    }

    // The anchor of tile (x, y) in the main view.
    static ScreenPoint anchor(int x, int y) { return tile_to_view_pixel(0, x, y); }
    // The centre of tile (x, y)'s diamond on the screen.
    static ScreenPoint centre(int x, int y)
    {
        const ScreenPoint a = anchor(x, y);
        return ScreenPoint{a.x + tw() / 2, a.y - th() / 2};
    }
};
