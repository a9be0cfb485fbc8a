// Game utilities: the interface colours and grey table picked from a
// palette, fades, screenshots in the raw image layout, the window sprite
// banks, camera bookmarks, movies by number and the small helpers.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "game/core/players.h"
#include "game/core/random.h"
#include "game/core/session.h"
#include "game/display/bookmarks.h"
#include "game/display/display.h"
#include "game/display/screenshot.h"
#include "game/display/utilities.h"
#include "game/session/lobby.h"
#include "game/sound/movies.h"
#include "game/ui/window_system.h"
#include "game/ui/window_tables.h"
#include "game/view/projection.h"
#include "game/view/world_view.h"
#include "game/world/map.h"
#include "library/files.h"
#include "library/movie.h"
#include "library/palette.h"
#include "library/screen.h"
#include "platform/byte_order.h"
#include "shell_fixture.h"
#include "window_banks.h"

namespace {

using UtilitiesTest = ShellTest;

// A grey palette with a few entries set apart.
std::vector<uint8_t> palette_with(std::initializer_list<std::pair<int, std::array<uint8_t, 3>>> entries)
{
    // Every byte starts at 32, a mid grey, and each listed entry then overwrites its three bytes
    // at offset 3 × index. For example, entry 10 fills bytes 30 to 32.
    std::vector<uint8_t> p(GA_PALETTE_SIZE, 32);
    for (const auto& [index, rgb] : entries)
        std::memcpy(&p[3 * index], rgb.data(), 3);
    return p;
}

// The buffer is sized from the file's length before the file is opened. The whole file is then
// read in one call, so the returned vector holds exactly the bytes on disk.
std::vector<uint8_t> read_file(const char* name)
{
    std::vector<uint8_t> bytes(static_cast<size_t>(GaFileLength(name)));
    const int handle = GaFileOpen(name, GA_FILE_READ_ONLY);
    EXPECT_GE(handle, 0);
    GaFileRead(handle, bytes.data(), static_cast<uint32_t>(bytes.size()));
    GaFileClose(handle);
    return bytes;
}

TEST_F(UtilitiesTest, InterfaceColoursAreTheNearestEntriesOfThePaletteJustWritten)
{
    // Entry 10 is white, 11 black and 12 red. Entry 13 is a blue that no 6-bit colour matches
    // exactly. Every other entry is the flat grey 32.
    const auto palette = palette_with({{10, {63, 63, 63}}, {11, {0, 0, 0}}, {12, {63, 0, 0}}, {13, {0, 38, 63}}});
    display_write_palette(palette.data());
    pick_interface_colours();
    const InterfaceColours& c = interface_colours();
    // The picker keeps a pointer to the palette just written, not a copy, so pointer equality is
    // checked.
    EXPECT_EQ(c.current_palette, palette.data());
    EXPECT_EQ(c.colours[0], 10);
    EXPECT_EQ(c.colours[1], 11);
    EXPECT_EQ(c.colours[6], 12);
    // (0, 38, 86) lies above the DAC's range; the nearest entry is taken.
    EXPECT_EQ(c.colours[11], 13);
    // The world view fills with the black and outlines in the red.
    EXPECT_EQ(view_state().fill_colour, 11);
    // The view's colours are taken from the picked interface colours, so they change whenever the
    // interface colours are picked again.
    EXPECT_EQ(view_state().cursor_colour, 12);
}

TEST_F(UtilitiesTest, TheGreyTableTakesTheGreyOfTheSameBrightness)
{
    // (30, 40, 0) is 50 long: grey (50 x 63 + 54) / 109 = 29.
    const auto palette = palette_with({{5, {30, 40, 0}}, {100, {29, 29, 29}}, {101, {0, 0, 0}}, {7, {0, 0, 0}}});
    uint8_t table[GREY_TABLE_SIZE];
    build_grey_table(palette.data(), table);
    EXPECT_EQ(table[5], 100);
    // Entry 101 is black too but has a higher index, so entry 7 is the one every black entry maps
    // to.
    EXPECT_EQ(table[7], 7); // black stays the first black entry
    EXPECT_EQ(table[101], 7);
}

TEST_F(UtilitiesTest, AFadeEndsOnItsTargetAndTakesOneStepInANetworkGame)
{
    const auto target = palette_with({{3, {63, 0, 63}}});
    // One player is a single-player game and two players is a network game. The fade must behave
    // differently for each.
    for (int players : {1, 2}) {
        SCOPED_TRACE(players);
        player_state().player_count = static_cast<uint8_t>(players);
        display_write_palette(nullptr);
        // With FADE_WHOLE a single call runs the fade to its end. The palette then equals the
        // target byte for byte, and the display layer points at the target buffer.
        fade_palette(target.data(), 10, FADE_WHOLE);
        uint8_t now[GA_PALETTE_SIZE];
        GaPaletteGet(now);
        EXPECT_EQ(std::memcmp(now, target.data(), sizeof now), 0);
        EXPECT_EQ(display_layer().palette, target.data());
        // A step a call: the second call is a tenth of the way, or all of it.
        display_write_palette(nullptr);
        // Clearing the flag makes the next call begin a new fade, so the two calls below count
        // steps from the start.
        ga_palette_fade_state().in_progress = 0;
        fade_palette(target.data(), 10, 0);
        fade_palette(target.data(), 10, 0);
        GaPaletteGet(now);
        // Byte 9 is the red of entry 3. After the step in a single-player game it reads 6, a tenth
        // of 63 truncated. In a network game the fade finishes at once at 63.
        EXPECT_EQ(now[3 * 3], players == 1 ? 6 : 63);
    }
}

struct ScreenshotTest : ShellTest {
    void SetUp() override
    {
        ShellTest::SetUp();
        // Each screenshot test needs the directory to exist before take_screenshot writes into it.
        ASSERT_EQ(GaDirCreate("scrshots"), 1);
    }
};

TEST_F(ScreenshotTest, AScreenshotIsTheRawImageOfTheWorkBufferAndPalette)
{
    const GaScreen& s = ga_screen();
    ASSERT_EQ(s.screen_width, 640);
    ASSERT_EQ(s.screen_height, 480);
    s.work_buffer[0] = 9;
    // The first and last pixels of the 640 × 480 work buffer are marked, so the test can check
    // both ends of the pixel data in the file.
    s.work_buffer[479 * s.buffer_width + 639] = 17;
    const auto palette = palette_with({{9, {1, 2, 63}}});
    display_write_palette(palette.data());
    take_screenshot();
    const std::vector<uint8_t> file = read_file("scrshots\\hosp0000.lbm");
    // The size is an 800-byte header plus 640 × 480 = 307200 pixel bytes, giving 308000.
    ASSERT_EQ(file.size(), 308000u);
    const uint8_t signature[] = {0x6D, 0x68, 0x77, 0x61, 0x6E, 0x68};
    EXPECT_EQ(std::memcmp(file.data(), signature, 6), 0);
    // Seven big-endian 16-bit fields follow the six signature bytes at offsets 6 to 19. Bytes 20
    // to 31 are zero.
    const uint16_t fields[] = {4, 640, 480, 256, 256, 256, 256};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(read_be16(&file[6 + 2 * i]), fields[i]) << i;
    for (int i = 20; i < 32; ++i)
        EXPECT_EQ(file[i], 0) << i;
    // The palette starts at offset 32, and each 6-bit component is stored multiplied by 4. Entry
    // 9's (1, 2, 63) lies at 32 + 27 as 4, 8, 252. The palette ends at 32 + 768 = 800, where pixel
    // 0 begins.
    EXPECT_EQ(file[32 + 27], 4);
    EXPECT_EQ(file[32 + 28], 8);
    EXPECT_EQ(file[32 + 29], 252);
    EXPECT_EQ(file[800], 9);
    EXPECT_EQ(file.back(), 17);
}

TEST_F(ScreenshotTest, TheNumberingGoesOnFromTheLastFileOnDisk)
{
    // Files 0000 to 0004 are created as one-byte placeholders, so the next screenshot has to pick
    // number 5.
    for (int n = 0; n < 5; ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "scrshots\\hosp%04d.lbm", n);
        ASSERT_EQ(GaFileSaveAt(name, "x", 1), 1);
    }
    take_screenshot();
    EXPECT_EQ(GaFileLength("scrshots\\hosp0005.lbm"), 308000);
    take_screenshot();
    EXPECT_EQ(GaFileLength("scrshots\\hosp0006.lbm"), 308000);
    // The last number is used up: nothing more is written.
    screenshot_state().counter = SCREENSHOT_LAST;
    take_screenshot();
    // At SCREENSHOT_LAST the counter does not advance.
    EXPECT_EQ(screenshot_state().counter, SCREENSHOT_LAST);
}

struct WindowSpritesTest : ShellTest {
    void SetUp() override
    {
        ShellTest::SetUp();
        // Every kind from 0 to 13 except 7 and 8 gets a one-sprite bank, so most windows can open.
        write_window_banks();
    }
};

TEST_F(WindowSpritesTest, ABankIsLoadedOnceAndAWindowWithoutOneDoesNotOpen)
{
    // The window is looked up before it is opened, and load_window_sprites then brings that same
    // window to the front.
    Window* build = window_of_kind(WINDOW_BUILD);
    load_window_sprites(WINDOW_BUILD, 1);
    EXPECT_EQ(front_window(), build);
    EXPECT_EQ(window_sprite_cache().kind, WINDOW_BUILD);
    // A bank that does not fit its buffer, and a missing one: nothing opens.
    write_window_bank(WINDOW_HIRE, std::vector<datakit::SheetSprite>(1100, datakit::SheetSprite{1, 1, {1}}));
    // Kind 7 is one of the kinds with no bank file. The enlarged hire bank fails in its own way.
    // Neither may open a window or replace the cached build bank.
    for (int kind : {int{WINDOW_HIRE}, 7}) {
        SCOPED_TRACE(kind);
        load_window_sprites(kind, 1);
        EXPECT_EQ(count_windows(), 1);
        EXPECT_EQ(front_window(), build);
        EXPECT_EQ(window_sprite_cache().kind, WINDOW_BUILD);
    }
    // The cached bank is not read again.
    ASSERT_EQ(GaFileDelete("qdata\\req09v.dat"), 1);
    close_window(build);
    load_window_sprites(WINDOW_BUILD, 1);
    EXPECT_EQ(front_window(), build);
    // Without the open flag a bank only loads.
    load_window_sprites(WINDOW_QUEUE, 0);
    EXPECT_EQ(window_sprite_cache().kind, WINDOW_QUEUE);
    EXPECT_EQ(count_windows(), 1);
    // The kind opened through a command closes, and none is open then.
    window_state().open_kind = WINDOW_BUILD;
    close_window_of_kind(WINDOW_BUILD);
    EXPECT_EQ(count_windows(), 0);
    EXPECT_EQ(window_state().open_kind, WINDOW_NONE);
}

// Two windows open at once are each drawn from their own bank, read once;
// a bank the panel screens made the cache forget comes back when its window
// is drawn.
TEST_F(WindowSpritesTest, EachOpenWindowIsDrawnFromItsOwnBank)
{
    // The two banks are told apart by sprite width, 3 for WINDOW_13 and 4 for WINDOW_STAFF.
    write_window_bank(WINDOW_13, {datakit::SheetSprite{3, 1, {2, 5, 6}}});
    write_window_bank(WINDOW_STAFF, {datakit::SheetSprite{4, 1, {2, 5, 6}}});
    load_window_sprites(WINDOW_13, 1);
    load_window_sprites(WINDOW_STAFF, 1);
    ASSERT_EQ(count_windows(), 2);
    // The lambda draws one window's sprites, reads sprite 0 and then switches back to
    // NO_WINDOW_SPRITES, so one call does not affect the next.
    const auto width_drawn = [](int kind) {
        draw_window_sprites(kind);
        const GaSprite* s = window_bank_sprite(0);
        draw_window_sprites(NO_WINDOW_SPRITES);
        return s ? s->width : 0;
    };
    EXPECT_EQ(width_drawn(WINDOW_13), 3) << "the window behind";
    EXPECT_EQ(width_drawn(WINDOW_STAFF), 4);
    ASSERT_NE(window_bank_sprite(0), nullptr);
    EXPECT_EQ(window_bank_sprite(0)->width, 4) << "outside a window's drawing: the kind loaded last";
    // The file is deleted after both banks have been read once. The draws below must therefore
    // come from memory.
    ASSERT_EQ(GaFileDelete("qdata\\req13v.dat"), 1);
    EXPECT_EQ(width_drawn(WINDOW_13), 3) << "not read again";
    EXPECT_EQ(width_drawn(WINDOW_STAFF), 4);
    // The file is written again before the cache is forgotten, so the window can reload its bank
    // from disk.
    write_window_bank(WINDOW_13, {datakit::SheetSprite{3, 1, {2, 5, 6}}});
    forget_window_sprite_cache();
    EXPECT_EQ(width_drawn(WINDOW_13), 3);
    EXPECT_EQ(width_drawn(WINDOW_STAFF), 4);
}

TEST_F(WindowSpritesTest, OnlyAnotherBuildFurnishOrHireWindowIsClosed)
{
    struct Case {
        uint8_t open;
        int kind;
        uint8_t after;
    };
    // Cases one and two close a different window from the build, furnish and hire group. Case
    // three asks for the same kind, and case four has a queue window open, which is outside the
    // group. The last two leave open_kind as it was.
    for (const Case c : {Case{WINDOW_BUILD, WINDOW_HIRE, WINDOW_NONE}, Case{WINDOW_FURNISH, WINDOW_BUILD, WINDOW_NONE},
                         Case{WINDOW_HIRE, WINDOW_HIRE, WINDOW_HIRE}, Case{WINDOW_QUEUE, WINDOW_HIRE, WINDOW_QUEUE}}) {
        window_state().open_kind = c.open;
        close_other_build_window(c.kind);
        EXPECT_EQ(window_state().open_kind, c.after) << int{c.open} << " " << c.kind;
    }
}

TEST_F(UtilitiesTest, BookmarksKeepTheTileUnderTheViewsCentre)
{
    init_world_view();
    centre_view_on_tile(MAIN_VIEW, 40, 50);
    set_bookmark(3);
    // A bookmark stores the map cell index of the tile, not the scroll position.
    EXPECT_EQ(camera_bookmarks().cells[3], cell_index(40, 50));
    centre_view_on_tile(MAIN_VIEW, 5, 6);
    goto_bookmark(3);
    // The scroll point is taken to be where the view's centre tile lies, so the test maps it back
    // to a tile.
    const TileHit t = world_point_tile(world_view(MAIN_VIEW).scroll_x, world_view(MAIN_VIEW).scroll_y);
    EXPECT_EQ(t.x, 40);
    EXPECT_EQ(t.y, 50);
    // A bookmark on tile (0, 0) is empty and moves nothing; numbers past the
    // twelve do nothing.
    camera_bookmarks().cells[4] = 0;
    goto_bookmark(4);
    // Slots 12 and -1 are out of range, and setting them must change neither the table nor the
    // view.
    set_bookmark(12);
    set_bookmark(-1);
    EXPECT_EQ(world_point_tile(world_view(MAIN_VIEW).scroll_x, world_view(MAIN_VIEW).scroll_y).x, 40);
    clear_bookmarks();
    EXPECT_EQ(camera_bookmarks().cells[3], 0);
}

TEST_F(UtilitiesTest, AMovieWhoseFileIsMissingPlaysNothing)
{
    EXPECT_EQ(play_movie(7), GA_MOVIE_NOT_PLAYED);
    // MOVIE_COUNT is one past the last movie, and it is refused like a missing file.
    EXPECT_EQ(play_movie(MOVIE_COUNT), GA_MOVIE_NOT_PLAYED);
    EXPECT_STREQ(movie_row(9).name, "anims/area02v.smk");
    EXPECT_EQ(movie_row(27).flags, 0u);
    EXPECT_EQ(movie_row(6).flags, uint32_t{MOVIE_DOUBLE_WIDTH | MOVIE_DOUBLE | MOVIE_NO_SKIP});
}

TEST_F(UtilitiesTest, PointInRectExcludesTheRightAndBottomEdges)
{
    // The rectangle is given as x, y, width and height, and the tests show it is half-open. With x
    // 10 and width 5, x values 10 to 14 are inside and 15 is outside.
    EXPECT_TRUE(point_in_rect(10, 20, 10, 20, 5, 5));
    EXPECT_TRUE(point_in_rect(14, 24, 10, 20, 5, 5));
    EXPECT_FALSE(point_in_rect(15, 24, 10, 20, 5, 5));
    EXPECT_FALSE(point_in_rect(14, 25, 10, 20, 5, 5));
    EXPECT_FALSE(point_in_rect(9, 20, 10, 20, 5, 5));
    // The same half-open test works with negative origins, here -5 to -1.
    EXPECT_TRUE(point_in_rect(-3, -3, -5, -5, 5, 5));
}

TEST_F(UtilitiesTest, SortCallbacksIgnoreTheTopFiveBits)
{
    // With the top five bits masked off, 0x08000003 compares as 3, which puts it between -2 and 5.
    std::vector<int32_t> values = {5, 0x08000003, -2, 9};
    std::qsort(values.data(), values.size(), sizeof(int32_t), compare_descending);
    EXPECT_EQ(values, (std::vector<int32_t>{9, 5, 0x08000003, -2}));
    std::qsort(values.data(), values.size(), sizeof(int32_t), compare_ascending);
    EXPECT_EQ(values, (std::vector<int32_t>{-2, 0x08000003, 5, 9}));
    // Bit 26 is the sign once the top bits are gone.
    const int32_t a = 0x04000000;
    const int32_t b = 0;
    // 0x04000000 sets only bit 26. Once bits 27 to 31 are dropped, that is the sign bit of the
    // remaining 27-bit value, so it sorts below 0.
    EXPECT_LT(compare_ascending(&a, &b), 0);
}

TEST_F(UtilitiesTest, ARandomNetworkPlayerIsAnActiveOne)
{
    // Before the player count is raised, the call returns player 0.
    EXPECT_EQ(random_network_player(), 0);
    player_state().player_count = 3;
    // With three players but none marked active, the result is 255.
    EXPECT_EQ(random_network_player(), 255);
    session_state().players[1].active = 1;
    session_state().players[3].active = 1;
    for (int i = 0; i < 20; ++i) {
        const uint32_t seed = random_state().main_seed;
        const int p = random_network_player();
        // Each pick advances the main seed, and only players 1 and 3, the active ones, may be
        // returned.
        EXPECT_NE(random_state().main_seed, seed);
        EXPECT_TRUE(p == 1 || p == 3) << p;
    }
}

} // namespace
