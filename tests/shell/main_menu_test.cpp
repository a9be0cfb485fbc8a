// The main menu: which item a point chooses, the in-between pictures shown
// while the highlight moves, and the front end's answers to clicks and keys.
#include <gtest/gtest.h>

#include "game/frontend/front_end.h"
#include "game/frontend/main_menu.h"
#include "game/shell/main_loop.h"
#include "library/keyboard.h"
#include "library/screen.h"

namespace {

struct MainMenuTest : ::testing::Test {
    void SetUp() override
    {
        GaScreenStateReset();
        GaKeyboardStateReset();
        front_end_state_reset();
        main_loop_state_reset();
    }
    void TearDown() override
    {
        GaScreenStateReset();
        GaKeyboardStateReset();
    }
    static void point_at(int x, int y)
    {
        ga_screen().pointer_x = x;
        ga_screen().pointer_y = y;
    }
    static void release_at(int x, int y)
    {
        GaScreen& s = ga_screen();
        s.release_left = 1;
        s.last_release_x = x;
        s.last_release_y = y;
    }
};

TEST_F(MainMenuTest, APointChoosesTheItemWhoseAreaHoldsIt)
{
    const struct {
        int x, y;
        uint8_t item;
    } cases[] = {
        {85, 30, MENU_NEW_GAME},      {115, 58, MENU_LOAD_GAME},  {55, 58, MENU_CONTINUE},
        {85, 95, MENU_NETWORK_GAME},  {80, 135, MENU_QUIT},       {48, 119, MENU_QUIT},
        {116, 150, MENU_QUIT},        {44, 19, MENU_CONTINUE},    {127, 19, MENU_LOAD_GAME},
        {44, 104, MENU_NETWORK_GAME}, {127, 104, MENU_NETWORK_GAME},
        // The centre lies in all four quarters: the last tested wins.
        {85, 58, MENU_NETWORK_GAME},
        // Outside every item: beside the square, between it and the quit
        // button, past the quit button's corners.
        {43, 58, 0},                  {128, 58, 0},               {85, 110, 0},
        {47, 135, 0},                 {117, 135, 0},              {80, 151, 0},
        {-1, -1, 0},                  {70000, 30, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(main_menu_item_at(c.x, c.y), c.item) << c.x << ", " << c.y;
}

TEST_F(MainMenuTest, PointsOnATrianglesEdgesAndCornersLieInsideIt)
{
    // Corners in the order of the menu's: (0, 0), (0, 10), (10, 0).
    EXPECT_TRUE(menu_point_in_triangle(0, 0, 0, 10, 10, 0, 0, 0));
    EXPECT_TRUE(menu_point_in_triangle(0, 0, 0, 10, 10, 0, 5, 0));
    EXPECT_TRUE(menu_point_in_triangle(0, 0, 0, 10, 10, 0, 5, 5));
    EXPECT_TRUE(menu_point_in_triangle(0, 0, 0, 10, 10, 0, 2, 3));
    EXPECT_FALSE(menu_point_in_triangle(0, 0, 0, 10, 10, 0, 6, 5));
    // The other way round every inner point is outside.
    EXPECT_FALSE(menu_point_in_triangle(0, 0, 10, 0, 0, 10, 2, 3));
    // Far corners: the products need more than 32 bits.
    EXPECT_FALSE(menu_point_in_triangle(0, 0, 0, 65535, 65535, 0, 65535, 65535));
    EXPECT_TRUE(menu_point_in_triangle(0, 0, 0, 65535, 65535, 0, 32767, 32768));
}

TEST_F(MainMenuTest, EachClickTargetIsTheItemsNextState)
{
    const struct {
        int x, y;
        uint8_t target;
    } cases[] = {
        {85, 30, FRONT_END_NEW_GAME}, {115, 58, FRONT_END_LOAD_GAME}, {55, 58, FRONT_END_CONTINUE},
        {85, 95, FRONT_END_NETWORK_GAME}, {80, 135, FRONT_END_QUIT},
    };
    for (const auto& c : cases) {
        front_end_state().state = MENU_CONTINUE;
        release_at(c.x, c.y);
        front_end_click();
        EXPECT_EQ(front_end_state().state, c.target) << c.x << ", " << c.y;
        EXPECT_EQ(ga_screen().release_left, 0);
    }
}

TEST_F(MainMenuTest, InBetweenPicturesFollowTheTable)
{
    // Rows: the item entered; columns: the item lit (continue, load, new
    // game, network game, quit).
    const uint8_t expected[5][5] = {
        {0, 18, 17, 22, 22}, {18, 0, 19, 20, 20}, {17, 19, 0, 18, 18}, {22, 20, 18, 0, 21}, {22, 20, 18, 21, 0},
    };
    for (uint8_t entered = MENU_CONTINUE; entered <= MENU_QUIT; ++entered)
        for (uint8_t lit = MENU_CONTINUE; lit <= MENU_QUIT; ++lit)
            EXPECT_EQ(main_menu_between(entered, lit), expected[entered - MENU_CONTINUE][lit - MENU_CONTINUE])
                << int(entered) << " from " << int(lit);
}

TEST_F(MainMenuTest, MovingTheHighlightShowsOneInBetweenPictureThenTheItem)
{
    // Straight from the quit item to the continue item: picture 11 (state
    // 22) for one frame, then the continue item.
    front_end_state().state = MENU_QUIT;
    point_at(55, 58);
    main_menu_hover();
    EXPECT_EQ(front_end_state().state, 22);
    main_menu_hover();
    EXPECT_EQ(front_end_state().state, MENU_CONTINUE);
    main_menu_hover();
    EXPECT_EQ(front_end_state().state, MENU_CONTINUE);

    // Leaving every item during an in-between picture lights the continue
    // item; leaving them from a lit item keeps it lit.
    front_end_state().state = 19;
    point_at(200, 150);
    main_menu_hover();
    EXPECT_EQ(front_end_state().state, MENU_CONTINUE);
    front_end_state().state = MENU_NETWORK_GAME;
    main_menu_hover();
    EXPECT_EQ(front_end_state().state, MENU_NETWORK_GAME);

    // From an in-between picture, another item is lit at once.
    front_end_state().state = 18;
    point_at(80, 135);
    main_menu_hover();
    EXPECT_EQ(front_end_state().state, MENU_QUIT);
}

TEST_F(MainMenuTest, ClicksCountOnlyInTheMenusStates)
{
    const struct {
        uint8_t state;
        bool counts;
    } cases[] = {
        {MENU_CONTINUE, true}, {MENU_QUIT, true},  {16, true},  {17, true},  {22, true},
        {27, true},            {31, true},         {8, false},  {14, false}, {15, false},
        {23, false},           {24, false},        {26, false},
    };
    for (const auto& c : cases) {
        front_end_state().state = c.state;
        release_at(85, 30);
        ga_screen().press_right = 1;
        front_end_click();
        EXPECT_EQ(front_end_state().state, c.counts ? uint8_t{FRONT_END_NEW_GAME} : c.state) << int(c.state);
        // The latches are taken only where clicks count.
        EXPECT_EQ(ga_screen().press_right, c.counts ? 0 : 1) << int(c.state);
    }
    // On the title a press of either button goes on to the name page.
    front_end_state().state = FRONT_END_ATTRACT;
    ga_screen().press_right = 1;
    front_end_click();
    EXPECT_EQ(front_end_state().state, FRONT_END_NAME_PAGE);
}

TEST_F(MainMenuTest, EscOrQQuitsFromTheMenuButNotFromTheTitle)
{
    const struct {
        uint8_t state;
        uint8_t key;
        uint16_t quit;
        uint8_t state_after;
    } cases[] = {
        {MENU_CONTINUE, 1, QUIT_PROGRAM, MENU_CONTINUE},
        {MENU_NEW_GAME, 16, QUIT_PROGRAM, MENU_NEW_GAME},
        {MENU_CONTINUE, 30, QUIT_NONE, MENU_CONTINUE},
        {FRONT_END_ATTRACT, 1, QUIT_NONE, FRONT_END_NAME_PAGE},
        {FRONT_END_ATTRACT, 30, QUIT_NONE, FRONT_END_NAME_PAGE},
        {FRONT_END_INTRO, 1, QUIT_NONE, FRONT_END_INTRO},
        {FRONT_END_NAME_PAGE, 1, QUIT_NONE, FRONT_END_NAME_PAGE},
    };
    for (const auto& c : cases) {
        main_loop_state().quit = QUIT_NONE;
        front_end_state().state = c.state;
        ga_keyboard_state().key_state.last_scan_code = c.key;
        front_end_key();
        EXPECT_EQ(main_loop_state().quit, c.quit) << int(c.state) << " key " << int(c.key);
        EXPECT_EQ(front_end_state().state, c.state_after) << int(c.state) << " key " << int(c.key);
    }
}

} // namespace
