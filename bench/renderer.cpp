// The view renderer on a crowded hospital: 400 people walking among rooms
// of walls with litter on the floors, drawn by the main view at 640 x 480.
// A full redraw (the view scrolled: floors and walls into the background
// screen, the contents over them) and a still frame (the dirty cells put
// back, the contents drawn again).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "game/view/dirty_cells.h"
#include "game/view/frame_drawing.h"
#include "game/view/pixel_buffer.h"
#include "game/view/screen_layout.h"
#include "game/view/tile_contents.h"
#include "game/view/view_renderer.h"
#include "game/view/world_view.h"
#include "game/world/anim_tables.h"
#include "game/world/map.h"
#include "game/world/sprite_sets.h"
#include "game/world/things.h"
#include "game/world/tile_tables.h"
#include "library/spritesheet.h"
#include "screen640.h"
#include "tools/datakit/anim_tables.h"
#include "tools/datakit/sprite_runs.h"
#include "tools/datakit/sprite_sheet.h"
#include "world_areas.h"

namespace {

// CLEAR is the transparent colour given to every sprite. FLOOR and WALL are the block numbers the
// map cells use.
constexpr int PEOPLE = 400;
constexpr uint8_t CLEAR = 254;
constexpr int FLOOR = 1;
constexpr int WALL = 80;

// A sheet set up over buffers of its own.
struct Sheet {
    // The sheet's tab and dat buffers live here for as long as the Sheet does. GaSpriteSheetSetup
    // and the sprite sets are given pointers into them.
    datakit::SheetFiles files;
    explicit Sheet(const std::vector<datakit::SheetSprite>& sprites) : files(datakit::make_sprite_sheet(sprites))
    {
        // An extra zero byte is appended to the dat, and the range passed to the setup covers it.
        files.dat.push_back(0);
        GaSpriteSheetSetup(first(), files.tab.data() + files.tab.size(), files.dat.data(),
                           files.dat.data() + files.dat.size());
    }
    GaSprite* first() { return reinterpret_cast<GaSprite*>(files.tab.data()); }
    // The count is the tab's size in bytes divided by the size of one GaSprite.
    int count() const { return static_cast<int>(files.tab.size() / sizeof(GaSprite)); }
};

// This draws a 64 x 32 diamond on a clear background.
datakit::IndexedImage diamond(uint8_t colour)
{
    datakit::IndexedImage image(64, 32, CLEAR);
    for (int y = 0; y < 32; ++y) {
        // The half-width grows by 2 per row down to the middle and then shrinks. Row 0 fills x 30
        // to 33, rows 15 and 16 fill all 64 columns, and row 31 fills 4 pixels again.
        const int half = (y < 16 ? y + 1 : 32 - y) * 2;
        for (int x = 32 - half; x < 32 + half; ++x)
            image.at(x, y) = colour;
    }
    return image;
}

struct Hospital {
    Screen640 screen;
    WorldAreas areas;
    std::unique_ptr<Sheet> blocks;
    std::unique_ptr<Sheet> world;
    datakit::AnimTableFiles anims;

    Hospital()
    {
        screen_layout_reset();
        view_state_reset();
        dirty_grid_reset();
        hover_state_reset();
        frame_draw_state_reset();
        tile_table_state_reset();
        setup_pixel_buffer(0, 0, PIXEL_BUFFER_SIDE, PIXEL_BUFFER_SIDE, PIXEL_TRANSPARENT, true);

        // The vector is sized to reach the wall's entry, so the entries for FLOOR, 4 and WALL all
        // exist, and every other entry is left default.
        std::vector<datakit::SheetSprite> b(block_sheet_entry(WALL) + 1);
        b[block_sheet_entry(FLOOR)] = datakit::plain_run_sprite(diamond(150), CLEAR);
        b[block_sheet_entry(4)] = datakit::plain_run_sprite(diamond(151), CLEAR);
        // The wall is a plain 34 x 90 block of colour 160.
        b[block_sheet_entry(WALL)] = datakit::plain_run_sprite(datakit::IndexedImage(34, 90, 160), CLEAR);
        blocks = std::make_unique<Sheet>(b);
        // Block sprites are resolved before the sheet is installed for the renderer.
        resolve_block_sprites();
        set_block_sheet(blocks->first(), blocks->count());

        // A figure of body, head and legs; a litter blot.
        std::vector<datakit::SheetSprite> w(1);
        w.push_back(datakit::plain_run_sprite(datakit::IndexedImage(14, 24, 170), CLEAR));
        w.push_back(datakit::plain_run_sprite(datakit::IndexedImage(10, 10, 171), CLEAR));
        w.push_back(datakit::plain_run_sprite(datakit::IndexedImage(12, 14, 172), CLEAR));
        w.push_back(datakit::plain_run_sprite(datakit::IndexedImage(16, 6, 173), CLEAR));
        world = std::make_unique<Sheet>(w);
        // The world cells span the tab and the dat, including the dat's trailing zero byte.
        sprite_sets().world = SheetCells{world->first(), world->files.tab.data() + world->files.tab.size(),
                                         world->files.dat.data(), world->files.dat.data() + world->files.dat.size()};
        datakit::AnimTableBuilder t;
        datakit::AnimFrameSpec f;
        f.elements = {{6, -7, -38, 0, 0, 0}, {12, -5, -48, 0, 0, 1}, {18, -6, -14, 0, 0, 0}};
        f.width = 14;
        f.height = 48;
        // The walk cycle has four identical frames, and walk is the number of the first one.
        const uint16_t walk = t.add_cycle({f, f, f, f});
        datakit::AnimFrameSpec litter;
        litter.elements = {{24, -8, -3, 0, 0, 0}};
        litter.width = 16;
        litter.height = 6;
        t.set_start(947, t.add_cycle({litter}));
        anims = t.files();
        set_anim_tables(anims.frames.data(), anims.frames.size(), anims.lists.data(), anims.lists.size(),
                        anims.elements.data(), anims.elements.size(), anims.starts.data(), anims.starts.size());

        // Every cell gets the floor block. West walls stand where x % 5 == 0, with a gap where y %
        // 5 == 2; north walls follow the same rule with x and y swapped.
        for (int y = 0; y < MAP_SIZE; ++y)
            for (int x = 0; x < MAP_SIZE; ++x) {
                MapCell& c = *map_cell_at(x, y);
                c.floor = FLOOR;
                // Rooms of 5 x 5 cells, and litter here and there.
                if (x % 5 == 0 && y % 5 != 2)
                    c.west_edge = WALL;
                if (y % 5 == 0 && x % 5 != 2)
                    c.north_edge = WALL;
                // Litter marks cells where (7x + 3y) % 11 == 0, such as (0, 0) and (1, 5).
                if ((x * 7 + y * 3) % 11 == 0)
                    c.tile_bits = 1;
            }
        for (int i = 0; i < PEOPLE; ++i) {
            const uint16_t index = allocate_thing(0);
            Thing& p = *thing_record(index);
            p.kind = i % 2 ? THING_STAFF : THING_PATIENT;
            p.state = 4;
            // The people start on different frames of the four-frame cycle, spread by i % 4.
            p.frame = static_cast<uint16_t>(walk + i % 4);
            p.layers[0] = 1;
            // Positions use 256 units per cell, so the crowd fills cells 50 to 69 each way. For i
            // = 21, x = 51 * 256 + 9 = 13065 and y = 51 * 256 + 119 = 13175.
            p.x = static_cast<uint16_t>((50 + i % 20) * 256 + (i * 37) % 256);
            p.y = static_cast<uint16_t>((50 + i / 20) * 256 + (i * 91) % 256);
            // A person is linked to its tile only after its position is set.
            link_thing_to_tile(index, p.x, p.y);
        }
        init_world_view();
        // The view is centred on cell 60, 60, the middle of the crowd.
        centre_view_on_tile(0, 60, 60);
        view_state().view_area = ViewRect{0, 0, 640, screen_layout().panel_top};
    }
    ~Hospital()
    {
        // The tables and sheets are cleared from the game's state before the members that own
        // their buffers are destroyed.
        anim_tables_reset();
        sprite_sets_reset();
        set_block_sheet(nullptr, 0);
    }
};

void BM_FullRedrawOfACrowdedView(benchmark::State& state)
{
    Hospital h;
    for (auto _ : state) {
        // Marking the view scrolled on every iteration makes each one a full redraw instead of a
        // still frame.
        world_view(0).scrolled = 1;
        draw_view(0);
        copy_dirty_cells();
        // Reading one pixel of the work buffer keeps the drawing from being optimised away.
        benchmark::DoNotOptimize(h.screen.work[240 * 640 + 320]);
    }
}
BENCHMARK(BM_FullRedrawOfACrowdedView)->Unit(benchmark::kMillisecond);

void BM_StillFrameOfACrowdedView(benchmark::State& state)
{
    Hospital h;
    // One full redraw runs before the timed loop, so every timed iteration is a still frame.
    world_view(0).scrolled = 1;
    draw_view(0);
    copy_dirty_cells();
    for (auto _ : state) {
        draw_view(0);
        copy_dirty_cells();
        benchmark::DoNotOptimize(h.screen.work[240 * 640 + 320]);
    }
}
BENCHMARK(BM_StillFrameOfACrowdedView)->Unit(benchmark::kMillisecond);

} // namespace
