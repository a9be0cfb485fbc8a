// The game set-up: the name the player types, the options page's buttons
// and where each page leads.
#include <gtest/gtest.h>

#include <string>

#include "game/display/game_keyboard.h"
#include "game/files/level_sets.h"
#include "game/frontend/front_end.h"
#include "game/frontend/game_setup.h"
#include "game/frontend/level_start.h"
#include "game/frontend/new_game.h"
#include "game/settings/options.h"
#include "game/settings/player_details.h"
#include "game/shell/main_loop.h"
#include "game/ui/panel/tutorial.h"
#include "game/ui/panels.h"
#include "game/view/zoom_boxes.h"
#include "library/files.h"
#include "library/screen.h"
#include "tests/shell/front_end_fixture.h"

namespace {

// Keyboard scan codes, handed straight to the set-up page as its key.
constexpr uint8_t KEY_ESC = 1;
constexpr uint8_t KEY_1 = 2;
constexpr uint8_t KEY_BACKSPACE = 14;
constexpr uint8_t KEY_A = 30;
constexpr uint8_t KEY_B = 48;
constexpr uint8_t KEY_ENTER = 28;

struct GameSetupTest : FrontEndTest {
    void SetUp() override
    {
        FrontEndTest::SetUp();
        main_loop_state().mode = MODE_GAME_SETUP;
    }
    void TearDown() override
    {
        // The level sets the options page may have read are freed before the fixture's own
        // teardown.
        free_level_sets();
        FrontEndTest::TearDown();
    }
    // Skips the keyboard ring and hands the code straight to the set-up key handler.
    static void press(uint8_t key)
    {
        game_setup_state().key = key;
        game_setup_key();
    }
    static std::string name() { return player_details().name; }
    // The options page, open.
    static void open_options()
    {
        game_setup_state().page = SETUP_OPTIONS_ENTER;
        // The panels zoom open over a few frames.
        for (int frame = 0; frame < 100 && game_setup_state().page != SETUP_OPTIONS; ++frame)
            run_game_setup();
        ASSERT_EQ(game_setup_state().page, SETUP_OPTIONS);
    }
    static void click(int button)
    {
        // The release lands at the centre of the button's rectangle, as setup_button_rect gives
        // it.
        const ButtonRect r = setup_button_rect(button);
        GaScreen& s = ga_screen();
        s.release_left = 1;
        s.last_release_x = (r.left + r.right) / 2;
        s.last_release_y = (r.top + r.bottom) / 2;
        game_setup_click();
    }
};

TEST_F(GameSetupTest, TheNameTakesUpToEightLettersInCapitals)
{
    game_setup_state().page = SETUP_NAME;
    player_details().name[0] = '\0';
    press(KEY_1); // a digit's shifted character is no letter
    EXPECT_EQ(name(), "");
    press(KEY_BACKSPACE); // nothing to take from an empty name
    EXPECT_EQ(name(), "");
    // Ten alternating letters, but only the first eight are kept.
    for (int i = 0; i < 10; ++i)
        press(i % 2 ? KEY_B : KEY_A);
    EXPECT_EQ(name(), "ABABABAB");
    press(KEY_BACKSPACE);
    EXPECT_EQ(name(), "ABABABA");
    EXPECT_EQ(game_setup_state().key, 0) << "the key is taken";
    EXPECT_EQ(game_setup_state().page, SETUP_NAME);
}

TEST_F(GameSetupTest, EnterGivesAnEmptyNameTheDefaultAndGoesToTheMainMenu)
{
    game_setup_state().page = SETUP_NAME;
    player_details().name[0] = '\0';
    press(KEY_ENTER);
    EXPECT_EQ(name(), "PLAYER");
    ASSERT_EQ(game_setup_state().page, SETUP_NAME_DONE);
    run_game_setup();
    EXPECT_EQ(main_loop_state().mode, MODE_FRONT_END);
    EXPECT_EQ(front_end_state().state, FRONT_END_ENTER);
    // The save base name is built from the name just set.
    EXPECT_STREQ(new_game_state().save_base_name, "save/PLAYER.h");
    EXPECT_EQ(game_setup_state().page, SETUP_NAME_ENTER);
}

TEST_F(GameSetupTest, EscOnTheNamePageQuitsAndOnTheOptionsPageGoesBack)
{
    game_setup_state().page = SETUP_NAME;
    press(KEY_ESC);
    EXPECT_EQ(main_loop_state().quit, QUIT_PROGRAM);

    main_loop_state().quit = QUIT_NONE;
    game_setup_state().page = SETUP_OPTIONS;
    press(KEY_ESC);
    EXPECT_EQ(main_loop_state().quit, QUIT_NONE);
    EXPECT_EQ(game_setup_state().page, SETUP_BACK);
    run_game_setup();
    EXPECT_EQ(main_loop_state().mode, MODE_FRONT_END);
    EXPECT_EQ(front_end_state().state, FRONT_END_ENTER);
}

TEST_F(GameSetupTest, TheNamePageOpensOverTheTitleWithAnEmptyName)
{
    // A stale name that entering the page must clear.
    std::snprintf(player_details().name, sizeof player_details().name, "%s", "OLD");
    ASSERT_TRUE(enter_panel_screen(18, 0, 0, 0, RESOLUTION_HIGH));
    game_setup_state().page = SETUP_NAME_ENTER;
    run_game_setup();
    EXPECT_EQ(name(), "");
    EXPECT_EQ(game_setup_state().page, SETUP_NAME_OPENING);
    // The prompt zooms open over a few frames.
    for (int frame = 0; frame < 100 && game_setup_state().page == SETUP_NAME_OPENING; ++frame)
        run_game_setup();
    EXPECT_EQ(game_setup_state().page, SETUP_NAME);
    // Typed keys come from the game keyboard's ring.
    game_keyboard_byte(KEY_A);
    game_keyboard_byte(KEY_A | 0x80);
    run_game_setup();
    EXPECT_EQ(name(), "A");
    EXPECT_EQ(pixel(0, 0), 11) << "the title behind the prompt";
}

TEST_F(GameSetupTest, TheOptionsButtonsSwitchTheTutorialAndTheResolutionAndStart)
{
    open_options();
    click(SETUP_TUTORIAL_ON);
    EXPECT_EQ(tutorial_state().running, 1);
    click(SETUP_TUTORIAL_OFF);
    EXPECT_EQ(tutorial_state().running, 0);
    click(SETUP_LOW_RESOLUTION);
    EXPECT_EQ(game_setup_state().game_resolution, RESOLUTION_LOW);
    click(SETUP_HIGH_RESOLUTION);
    EXPECT_EQ(game_setup_state().game_resolution, RESOLUTION_HIGH);
    EXPECT_EQ(ga_screen().release_left, 0);
    // A release outside every button does nothing.
    GaScreen& s = ga_screen();
    s.release_left = 1;
    s.last_release_x = 5;
    s.last_release_y = 5;
    game_setup_click();
    EXPECT_EQ(game_setup_state().page, SETUP_OPTIONS);

    click(SETUP_START_BUTTON);
    ASSERT_EQ(game_setup_state().page, SETUP_START);
    run_game_setup();
    EXPECT_EQ(main_loop_state().mode, MODE_LEVEL_START);
    EXPECT_EQ(level_start_state().state, LEVEL_START_ENTER);
    // Starting the game frees the level sets the options page read.
    EXPECT_EQ(level_set_state().count, 0) << "the sets are freed";
}

TEST_F(GameSetupTest, TheLevelSetArrowsActOnlyWithAnotherSetToGoTo)
{
    ASSERT_EQ(GaDirCreate("levels"), 1);
    // A single set: with no other to go to, the next-set arrow leaves the name unchanged.
    ASSERT_TRUE(startup_files::write("levels/FULL00.SAM", {'F', '\r', '\n'}));
    open_options();
    EXPECT_STREQ(shell_options().level_set_name, "FULL");
    click(SETUP_NEXT_SET);
    EXPECT_STREQ(shell_options().level_set_name, "FULL");

    ASSERT_TRUE(startup_files::write("levels/OTHER00.SAM", {'O', '\r', '\n'}));
    // The options page is opened again so that it sees the second set written just before.
    open_options();
    EXPECT_STREQ(shell_options().level_set_name, "FULL");
    click(SETUP_NEXT_SET);
    EXPECT_STREQ(shell_options().level_set_name, "OTHER");
    click(SETUP_PREVIOUS_SET);
    EXPECT_STREQ(shell_options().level_set_name, "FULL");
}

TEST_F(GameSetupTest, ButtonsAreLiveOnlyOnceTheirPanelIsShown)
{
    open_options();
    // Marking the zoom as not done makes the panel count as not yet shown, so the click is taken
    // but the tutorial stays off.
    zoom_box_state().done = 0;
    click(SETUP_TUTORIAL_ON);
    EXPECT_EQ(tutorial_state().running, 0);
    EXPECT_EQ(ga_screen().release_left, 0) << "the release is taken all the same";
}

} // namespace
