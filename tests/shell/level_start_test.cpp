// The level start: the click or the resting pointer that starts the level,
// the level choice, the way back to the menu, and the start itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "game/core/rodadezi.h"
#include "game/display/cursor.h"
#include "game/display/display.h"
#include "game/display/startup_state.h"
#include "game/display/game_keyboard.h"
#include "game/frontend/briefing_text.h"
#include "game/frontend/front_end.h"
#include "game/frontend/game_setup.h"
#include "game/frontend/level_start.h"
#include "game/settings/options.h"
#include "game/shell/main_loop.h"
#include "game/shell/startup.h"
#include "game/sound/announcer.h"
#include "game/ui/panel/tutorial.h"
#include "game/ui/panels.h"
#include "game/ui/screens/parcel_table.h"
#include "game/view/layout_entries.h"
#include "game/view/projection.h"
#include "game/view/screen_layout.h"
#include "game/view/world_view.h"
#include "library/files.h"
#include "library/palette.h"
#include "library/screen.h"
#include "platform/input.h"
#include "platform/movie_decoder.h"
#include "platform/movie_kit.h"
#include "tests/shell/front_end_fixture.h"
#include "tools/datakit/level_file_writer.h"

namespace {

constexpr uint8_t KEY_ESC = 1;
constexpr uint8_t KEY_C = 46;

struct LevelStartTest : FrontEndTest {
    void SetUp() override
    {
        FrontEndTest::SetUp();
        main_loop_state().mode = MODE_LEVEL_START;
        level_start_state().state = LEVEL_START_BRIEFING;
        shell_options().level_number = 0;
        rodadezi_record(0)->level = 0;
    }
    static void press_at(int x, int y)
    {
        GaScreen& s = ga_screen();
        s.press_left = 1;
        s.last_press_x = x;
        s.last_press_y = y;
    }
    // The centre of choice area i (0 to 20).
    static void press_area(int i)
    {
        const int at = GEOMETRY_LEVEL_RECTS + 4 * i;
        press_at((layout_geometry(at) + layout_geometry(at + 2)) / 2,
                 (layout_geometry(at + 1) + layout_geometry(at + 3)) / 2);
    }
};

TEST_F(LevelStartTest, WithThePointerStillTheLevelStartsInThe600thFrameAfterItMoved)
{
    point_at(100, 100);
    level_start_click(); // the frame in which the pointer moved
    for (int frame = 1; frame < REST_FRAMES; ++frame) {
        level_start_click();
        ASSERT_EQ(level_start_state().state, LEVEL_START_BRIEFING) << "frame " << frame;
    }
    level_start_click();
    EXPECT_EQ(level_start_state().state, LEVEL_START_BEGIN);
    EXPECT_EQ(shell_options().level_number, 1);

    // Moving the pointer starts the count again.
    level_start_state().state = LEVEL_START_BRIEFING;
    point_at(150, 100);
    for (int frame = 0; frame < 300; ++frame)
        level_start_click();
    point_at(151, 100);
    for (int frame = 0; frame < REST_FRAMES; ++frame)
        level_start_click();
    EXPECT_EQ(level_start_state().state, LEVEL_START_BRIEFING);
    level_start_click();
    EXPECT_EQ(level_start_state().state, LEVEL_START_BEGIN);
}

TEST_F(LevelStartTest, AClickWithNoLevelChosenStartsLevelOne)
{
    press_at(300, 300);
    level_start_click();
    EXPECT_EQ(level_start_state().state, LEVEL_START_BEGIN);
    EXPECT_EQ(shell_options().level_number, 1);
    EXPECT_EQ(rodadezi_record(0)->level, 1);
    EXPECT_EQ(ga_screen().press_left, 0);

    // A chosen level stays.
    level_start_state().state = LEVEL_START_BRIEFING;
    shell_options().level_number = 4;
    rodadezi_record(0)->level = 4;
    press_at(300, 300);
    level_start_click();
    EXPECT_EQ(shell_options().level_number, 4);
}

TEST_F(LevelStartTest, WithoutTheLevelDataAClickDoesNotStartTheLevel)
{
    parcel_table().rows[0].parcel = 0;
    press_at(300, 300);
    level_start_click();
    EXPECT_EQ(level_start_state().state, LEVEL_START_BRIEFING);
    EXPECT_EQ(ga_screen().press_left, 1) << "the press waits";
}

TEST_F(LevelStartTest, KeyCThenAnAreaChoosesItsLevel)
{
    // The eleventh area: level 11, whose briefing is movie 18.
    platform::FakeMovie movie;
    movie.info = {640, 480, 1, 100000};
    platform::MovieFrame frame;
    frame.pixels.assign(640 * 480, 77);
    movie.frames.push_back(frame);
    platform::add_fake_movie("anims/area11v.smk", movie);
    // The fakes are served by the back end that plays no real files.
    platform::set_movie_backend(platform::MovieBackend::null);
    ASSERT_EQ(GaDirCreate("anims"), 1);
    ASSERT_TRUE(startup_files::write("anims/area11v.smk", {1}));

    level_start_state().key = KEY_C;
    level_start_key();
    EXPECT_EQ(level_start_state().state, LEVEL_START_CHOOSE);
    press_area(10);
    level_start_click();
    EXPECT_EQ(level_start_state().state, LEVEL_START_BEGIN);
    EXPECT_EQ(shell_options().level_number, 11);
    EXPECT_EQ(rodadezi_record(0)->level, 11);
    EXPECT_EQ(pixel(320, 240), 77) << "the level's briefing played";
    platform::set_movie_backend(platform::MovieBackend::real);
    platform::clear_fake_movies();
}

TEST_F(LevelStartTest, TheLastAreaAsksForOneMovieTooManyAndPlaysNone)
{
    level_start_state().state = LEVEL_START_CHOOSE;
    GaScreenClear(33);
    press_area(LEVEL_CHOICES - 1);
    level_start_click();
    EXPECT_EQ(shell_options().level_number, LEVEL_CHOICES);
    EXPECT_EQ(level_start_state().state, LEVEL_START_BEGIN);
    EXPECT_EQ(pixel(320, 240), 0) << "no movie: a clear screen";

    // Outside every area nothing is chosen, and the press still starts the
    // level.
    EXPECT_EQ(level_choice_at(5, 5), 0);
}

TEST_F(LevelStartTest, EscGoesBackToTheMainMenuThroughState31)
{
    level_start_state().key = KEY_ESC;
    level_start_key();
    EXPECT_EQ(main_loop_state().mode, MODE_FRONT_END);
    EXPECT_EQ(front_end_state().state, FRONT_END_AFTER_GAME);
    EXPECT_EQ(level_start_state().state, LEVEL_START_ENTER);
    EXPECT_EQ(level_start_state().key, 0);
}

// Esc pressed during a level's play (to leave a build mode, say) waits in
// the key ring, which play never reads; the next level's start, entered
// after the letter, takes no such key for its own.
TEST_F(LevelStartTest, AKeyPressedDuringPlayDoesNotLeaveTheNextLevelsStart)
{
    ASSERT_EQ(install_game_keyboard(), 1);
    platform::input().key_byte(KEY_ESC);
    platform::input().key_byte(KEY_ESC | 0x80);
    level_start_state().state = LEVEL_START_ENTER;
    for (int frame = 0; frame < 20; ++frame) {
        ASSERT_TRUE(run_level_start());
        level_start_key();
    }
    EXPECT_EQ(main_loop_state().mode, MODE_LEVEL_START);
    EXPECT_EQ(level_start_state().state, LEVEL_START_BRIEFING);
    // A key pressed in the level start itself still goes back to the menu.
    platform::input().key_byte(KEY_ESC);
    ASSERT_TRUE(run_level_start());
    level_start_key();
    EXPECT_EQ(main_loop_state().mode, MODE_FRONT_END);
}

TEST_F(LevelStartTest, StartingTheLevelEntersTheGame)
{
    ASSERT_TRUE(startup_files::write_resolution_set(RESOLUTION_HIGH));
    shell_options().level_number = 1;
    level_start_state().state = LEVEL_START_BEGIN;
    for (AnnouncementSlot& slot : announcer_state().queue)
        slot = AnnouncementSlot{9, 10};
    ASSERT_TRUE(run_level_start());
    EXPECT_EQ(main_loop_state().mode, MODE_GAME);
    EXPECT_EQ(level_start_state().state, LEVEL_START_ENTER);
    // Nothing of the last level is left to be announced.
    for (const AnnouncementSlot& slot : announcer_state().queue)
        EXPECT_EQ(slot.offset, 0);
    EXPECT_EQ(tutorial_state().step, TUTORIAL_LEVEL_START);
    EXPECT_EQ(main_loop_state().info_level_start, 1);
    EXPECT_EQ(main_loop_state().pending_palette, startup_state().palette);
}

// At either game resolution the level opens with one view over the screen
// above the control panel, the start cell's top corner at its centre, and
// the game's pointer (kind 0) of that resolution's sprites, not the wait.
struct LevelStartResolutionTest : LevelStartTest, ::testing::WithParamInterface<int> {};

TEST_P(LevelStartResolutionTest, TheGameOpensOnTheLevelsStartCellAboveThePanelWithThePointer)
{
    const int resolution = GetParam();
    // Level 1's file: the local player starts at cell 2000 (x 80, y 15).
    ASSERT_TRUE(startup_files::write_resolution_set(resolution));
    ASSERT_EQ(GaDirCreate("levels"), 1);
    const auto map = datakit::make_one_player_level_map();
    ASSERT_TRUE(datakit::write_level_file(test_host_path("levels/level.l1"), *map));
    shell_options().level_number = 1;
    game_setup_state().game_resolution = static_cast<uint8_t>(resolution);
    level_start_state().state = LEVEL_START_BEGIN;
    ASSERT_TRUE(run_level_start());
    ASSERT_EQ(main_loop_state().mode, MODE_GAME);
    const ViewState& s = view_state();
    EXPECT_EQ(s.view_count, 1);
    const WorldView& v = world_view(s.active_view);
    const int width = resolution == RESOLUTION_HIGH ? 640 : 320;
    const int panel_top = resolution == RESOLUTION_HIGH ? 432 : 175;
    EXPECT_EQ(v.rect, (ViewRect{0, 0, width, panel_top}));
    EXPECT_EQ(v.centre_y, panel_top / 2);
    const TileHit t = pointer_tile_in_view(s.active_view, v.centre_x, v.centre_y);
    EXPECT_EQ(t.x, 80);
    EXPECT_EQ(t.y, 15);
    const ScreenPoint corner = tile_to_view_pixel(s.active_view, 80, 15);
    EXPECT_EQ(corner.x + screen_layout().tile_width / 2, v.centre_x);
    EXPECT_EQ(corner.y - screen_layout().tile_height, v.centre_y);
    EXPECT_EQ(cursor_state().pointer_kind, 0);
    EXPECT_EQ(ga_screen().pointer_sprite, pointer_bank_sprite(0));
    EXPECT_NE(ga_screen().pointer_sprite, nullptr);
}

INSTANTIATE_TEST_SUITE_P(BothResolutions, LevelStartResolutionTest, ::testing::Values(RESOLUTION_HIGH, RESOLUTION_LOW));

// A game started from the command line (or loaded from the load screen)
// shows its view above the panel too, the pointer of its kind, and no row
// of the loading picture in the strip under the view.
TEST_F(LevelStartTest, ADirectStartShowsTheViewAboveThePanelThePointerAndNoLoadingPicture)
{
    ASSERT_TRUE(startup_files::write_resolution_set(RESOLUTION_HIGH));
    ASSERT_TRUE(show_loading_screen());
    ASSERT_NE(pixel(10, 470), 0);
    cursor_state().pointer_kind = 0;
    prepare_direct_start_screen();
    EXPECT_EQ(world_view(MAIN_VIEW).rect, (ViewRect{0, 0, 640, 432}));
    EXPECT_EQ(world_view(MAIN_VIEW).centre_y, 216);
    for (int y = 432; y < 480; y += 7)
        for (int x = 0; x < 640; x += 13)
            ASSERT_EQ(pixel(x, y), 0) << x << "," << y;
    EXPECT_EQ(ga_screen().pointer_sprite, pointer_bank_sprite(0));
    EXPECT_NE(ga_screen().pointer_sprite, nullptr);
}

TEST_F(LevelStartTest, TheLoadingPictureSwitchesA320By200ScreenTo640By480)
{
    ASSERT_TRUE(set_low_resolution());
    ASSERT_EQ(ga_screen().screen_width, 320);
    ASSERT_TRUE(show_loading_screen());
    EXPECT_EQ(ga_screen().screen_width, 640);
    EXPECT_EQ(ga_screen().screen_height, 480);
    EXPECT_EQ(pixel(10, 470), 12) << "the loading picture";
}

TEST_F(LevelStartTest, TheBriefingIsTypedOverTheMoviesLastPicture)
{
    prepare_level_briefing(1);
    level_start_state().state = LEVEL_START_ENTER;
    ASSERT_TRUE(run_level_start());
    EXPECT_EQ(level_start_state().state, LEVEL_START_OPENING);
    ASSERT_TRUE(run_level_start());
    EXPECT_EQ(level_start_state().state, LEVEL_START_BRIEFING);
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(run_level_start());
    // The briefing box's corner holds the text's first letters.
    const int x = layout_geometry(GEOMETRY_BRIEFING_TEXT_BOX);
    const int y = layout_geometry(GEOMETRY_BRIEFING_TEXT_BOX + 1);
    int drawn = 0;
    for (int dy = 0; dy < TEST_FONT_LINE; ++dy)
        for (int dx = 0; dx < 40; ++dx)
            drawn += pixel(x + dx, y + dy) == front_end_files::font_colour(39);
    EXPECT_GT(drawn, 0);
}

// The briefing is seen: it is typed in the palette of the movie's last
// picture, or in the game's palette when there is no movie, whether the
// level start comes from the front end or the letter (state 0, which leaves
// their panel screen) or from a bonus round's end (state 6).
TEST_F(LevelStartTest, TheBriefingIsTypedInAPaletteThatShowsIt)
{
    const uint8_t* game = startup_state().palette;
    ASSERT_TRUE(std::any_of(game, game + GAME_PALETTE_SIZE, [](uint8_t c) { return c != 0; }));
    for (const uint8_t state : {LEVEL_START_ENTER, LEVEL_START_BRIEF}) {
        SCOPED_TRACE(+state);
        GaPaletteFade(nullptr, 1, 1); // the screen before faded out
        shell_options().level_number = 3;
        level_start_state().state = state;
        ASSERT_TRUE(run_level_start());
        EXPECT_EQ(level_start_state().state, LEVEL_START_OPENING);
        uint8_t shown[GAME_PALETTE_SIZE];
        GaPaletteGet(shown);
        EXPECT_EQ(std::memcmp(shown, game, GAME_PALETTE_SIZE), 0) << "no movie: the game's palette";
    }

    platform::FakeMovie movie;
    movie.info = {640, 480, 1, 100000};
    platform::MovieFrame frame;
    frame.pixels.assign(640 * 480, 77);
    frame.has_palette = true;
    for (int i = 0; i < 768; ++i)
        frame.palette[i] = static_cast<uint8_t>(i % 3 == 0 ? 200 : 40);
    movie.frames.push_back(frame);
    platform::add_fake_movie("anims/area03v.smk", movie);
    platform::set_movie_backend(platform::MovieBackend::null);
    ASSERT_EQ(GaDirCreate("anims"), 1);
    ASSERT_TRUE(startup_files::write("anims/area03v.smk", {1}));
    GaPaletteFade(nullptr, 1, 1);
    level_start_state().state = LEVEL_START_ENTER;
    ASSERT_TRUE(run_level_start());
    EXPECT_EQ(pixel(320, 240), 77) << "the level's briefing played";
    uint8_t shown[GAME_PALETTE_SIZE];
    GaPaletteGet(shown);
    EXPECT_TRUE(std::any_of(shown, shown + GAME_PALETTE_SIZE, [](uint8_t c) { return c != 0; }))
        << "the movie's palette stays";
    platform::set_movie_backend(platform::MovieBackend::real);
    platform::clear_fake_movies();
}

} // namespace
