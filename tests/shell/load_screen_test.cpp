// The load screen: which slots it offers, its buttons, and the way back.
#include <gtest/gtest.h>

#include <vector>

#include "game/files/save_regions.h"
#include "game/frontend/front_end.h"
#include "game/frontend/load_screen.h"
#include "game/frontend/new_game.h"
#include "game/shell/main_loop.h"
#include "library/files.h"
#include "library/screen.h"
#include "tests/shell/front_end_fixture.h"
#include "tools/datakit/rnc_pack.h"

namespace {

// Each test starts in the load-save mode with a save folder and the base name "save/NURSE.h", so
// the file of slot n is that name followed by n, for example "save/NURSE.h3" for slot 3.
struct LoadScreenTest : FrontEndTest {
    void SetUp() override
    {
        FrontEndTest::SetUp();
        ASSERT_EQ(GaDirCreate("save"), 1);
        std::snprintf(new_game_state().save_base_name, SAVE_BASE_NAME_SIZE, "%s", "save/NURSE.h");
        main_loop_state().mode = MODE_LOAD_SAVE;
    }
    // Writes size zero bytes as the file of the slot. With packed set, the bytes are packed first
    // and the file holds the packed form, whose length is not size; the test of slot 3 shows such
    // a file is still judged by its unpacked length.
    static void write_slot(int slot, size_t size, bool packed = false)
    {
        std::vector<uint8_t> bytes(size, 0);
        if (packed) {
            auto p = datakit::rnc_pack(bytes);
            ASSERT_TRUE(p.has_value());
            bytes = *p;
        }
        ASSERT_TRUE(startup_files::write("save/NURSE.h" + std::to_string(slot), bytes));
    }
    // Runs at most 100 frames until the list shows, and fails the test if it never does.
    static void open_list()
    {
        load_screen_state().state = LOAD_SCREEN_ENTER;
        // The panels zoom open over a few frames.
        for (int frame = 0; frame < 100 && load_screen_state().state != LOAD_SCREEN_LIST; ++frame)
            run_load_screen();
        ASSERT_EQ(load_screen_state().state, LOAD_SCREEN_LIST);
    }
    // Puts the pointer at the button's centre, halves rounded down, for example x (226 + 413) / 2
    // = 319.
    static void point_at_button(int i)
    {
        const ButtonRect r = load_button_rect(i);
        ga_screen().pointer_x = (r.left + r.right) / 2;
        ga_screen().pointer_y = (r.top + r.bottom) / 2;
    }
    // Makes a left release at the button's centre, as a click would leave it, for
    // load_screen_click to find.
    static void release_on_button(int i)
    {
        point_at_button(i);
        GaScreen& s = ga_screen();
        s.release_left = 1;
        s.last_release_x = s.pointer_x;
        s.last_release_y = s.pointer_y;
    }
};

// Slot 4 has no file at all and is not offered either.
TEST_F(LoadScreenTest, OnlySlotsOfASavedGamesExactLengthAreOffered)
{
    write_slot(0, SAVED_GAME_SIZE);
    write_slot(1, SAVED_GAME_SIZE - 1);
    write_slot(2, SAVED_GAME_SIZE + 1);
    write_slot(3, SAVED_GAME_SIZE, true); // packed: counted by its unpacked length
    write_slot(29, SAVED_GAME_SIZE);      // no button at 640 x 480, looked at all the same
    compute_slot_validity();
    const LoadScreenState& l = load_screen_state();
    EXPECT_EQ(l.valid[0], 1);
    EXPECT_EQ(l.valid[1], 0);
    EXPECT_EQ(l.valid[2], 0);
    EXPECT_EQ(l.valid[3], 1);
    EXPECT_EQ(l.valid[4], 0);
    EXPECT_EQ(l.valid[29], 1);
}

TEST_F(LoadScreenTest, TheSlotButtonsLieWhereTheirSlotsAre)
{
    // Slot i from y 69 + 36 i to 102 + 36 i, x 226 to 413; the close button
    // last.
    for (int i = 0; i < LOAD_BUTTONS; ++i) {
        const ButtonRect r = load_button_rect(i);
        EXPECT_EQ(r.left, 226);
        EXPECT_EQ(r.right, 413);
        EXPECT_EQ(r.top, 69 + 36 * i);
        EXPECT_EQ(r.bottom, 102 + 36 * i);
    }
    const ButtonRect close = load_button_rect(LOAD_CLOSE_BUTTON);
    EXPECT_EQ(close.left, 414);
    EXPECT_EQ(close.top, 413);
    EXPECT_EQ(close.right, 439);
    EXPECT_EQ(close.bottom, 438);
}

TEST_F(LoadScreenTest, AClickOnAGameChoosesItAndOnAnEmptySlotDoesNothing)
{
    write_slot(2, SAVED_GAME_SIZE);
    open_list();
    // Slot 5 holds no file: the release is taken (its flag cleared) but the list stays and nothing
    // is chosen.
    release_on_button(5);
    load_screen_click();
    EXPECT_EQ(load_screen_state().state, LOAD_SCREEN_LIST);
    EXPECT_EQ(ga_screen().release_left, 0);
    release_on_button(2);
    load_screen_click();
    EXPECT_EQ(load_screen_state().state, LOAD_SCREEN_LOAD);
    EXPECT_EQ(load_screen_state().chosen_slot, 2);
}

TEST_F(LoadScreenTest, AFailedLoadShowsTheListAgain)
{
    // The right length, but not a game the world can take. The load takes
    // the game's sprite set before it reads the slot.
    ASSERT_TRUE(startup_files::write_resolution_set(RESOLUTION_HIGH));
    write_slot(2, SAVED_GAME_SIZE);
    open_list();
    // Chooses slot 2's button directly, without a click; the next frame tries the load.
    load_screen_button(2);
    run_load_screen();
    EXPECT_EQ(load_screen_state().state, LOAD_SCREEN_LIST);
    EXPECT_EQ(main_loop_state().mode, MODE_LOAD_SAVE);
}

TEST_F(LoadScreenTest, EscAndTheCloseButtonBothGoBackToTheMainMenu)
{
    // Way 0 sends key 1 (Esc); way 1 releases over the close button. Both must pass through the
    // leave state before the frame that reaches the front end.
    for (int way = 0; way < 2; ++way) {
        main_loop_state().mode = MODE_LOAD_SAVE;
        open_list();
        if (way == 0) {
            load_screen_state().key = 1;
            load_screen_key();
        } else {
            release_on_button(LOAD_CLOSE_BUTTON);
            load_screen_click();
        }
        ASSERT_EQ(load_screen_state().state, LOAD_SCREEN_LEAVE) << way;
        run_load_screen();
        EXPECT_EQ(main_loop_state().mode, MODE_FRONT_END) << way;
        EXPECT_EQ(front_end_state().state, FRONT_END_ENTER) << way;
    }
}

TEST_F(LoadScreenTest, ThePointerOverAnotherButtonIsRemembered)
{
    open_list();
    point_at_button(4);
    // With no release, a click call only tracks the button under the pointer, and the hovered
    // button stays the same while the pointer does.
    load_screen_click();
    EXPECT_EQ(load_screen_state().hovered, 4);
    load_screen_click();
    EXPECT_EQ(load_screen_state().hovered, 4);
    point_at_button(5);
    load_screen_click();
    EXPECT_EQ(load_screen_state().hovered, 5);
}

TEST_F(LoadScreenTest, LabelsSayWhichSlotsHoldGames)
{
    write_slot(1, SAVED_GAME_SIZE);
    open_list();
    // With the screen cleared to 0, only the labels' letters carry the font colours looked for
    // below.
    GaScreenClear(0);
    draw_slot_labels();
    // "GAME 1" is wider than "EMPTY": the label of slot 1 reaches further
    // left in its button than that of slot 0.
    auto leftmost = [](int button) {
        const ButtonRect r = load_button_rect(button);
        for (int x = r.left; x <= r.right; ++x)
            for (int y = r.top; y <= r.bottom; ++y)
                if (pixel(x, y) == front_end_files::font_colour(33) || pixel(x, y) == front_end_files::font_colour(34))
                    return x;
        return 9999;
    };
    EXPECT_LT(leftmost(1), leftmost(0));
    // Slot 0's label, the empty one, is drawn too.
    EXPECT_LT(leftmost(0), 9999);
}

} // namespace
