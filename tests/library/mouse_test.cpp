// The mouse module: driver set-up, motion with sensitivity and remainders,
// the button latches, and the software pointer on the screen and in the
// work buffer.
#include <gtest/gtest.h>

#include <memory>

#include "library/mouse.h"
#include "platform/input.h"
#include "screen_fixture.h"
#include "test_sheet.h"

namespace {

// Every test starts with a screen and an input that has a mouse driver. TearDown resets the mouse
// and sprite-sheet state and removes the input before the screen fixture tears down.
struct MouseTest : ScreenTest {
    void SetUp() override
    {
        ScreenTest::SetUp();
        use_input(true);
    }

    void TearDown() override
    {
        GaMouseStateReset();
        platform::set_input(nullptr);
        GaSpriteSheetStateReset();
        ScreenTest::TearDown();
    }

    // With mouse false the input has no mouse driver, which the NoDriverNoMouse test uses to make
    // every mouse call fail.
    void use_input(bool mouse)
    {
        GaMouseStateReset();
        platform::InputConfig config;
        config.mouse = mouse;
        platform::set_input(platform::make_null_input(config));
    }

    // Motion and button events go through the input to whichever mouse handler is installed.
    static void move(int dx, int dy) { platform::input().mouse_event(dx, dy, 0); }
    static void buttons(uint16_t bits) { platform::input().mouse_event(0, 0, bits); }
    static const GaScreen& screen() { return ga_screen(); }
    // Reads one pixel of the displayed frame, stored row by row at the display width.
    uint8_t shown(int x, int y) { return display().frame()[static_cast<size_t>(y) * display().width() + x]; }
};

TEST_F(MouseTest, NoDriverNoMouse)
{
    use_input(false);
    ASSERT_EQ(setup(MODE_320_200_8, 320, 200), 1);
    EXPECT_EQ(GaMouseSetup(nullptr), -1);
    EXPECT_EQ(GaMouseIsInstalled(), -1);
    for (int result : {GaMouseSetPosition(1, 1), GaMouseSetWindow(0, 0, 5, 5), GaMouseSetSensitivity(2, 2),
                       GaMouseSetHotspot(1, 1), GaMouseChangeSprite(nullptr), GaMousePlaceOnScreen(),
                       GaMouseRemoveFromScreen(), GaMouseApplyPending(), GaMouseSuspend(), GaMouseReset()})
        EXPECT_EQ(result, -1);
}

TEST_F(MouseTest, SetupCentresThePointerInTheBuffer)
{
    ASSERT_EQ(setup(MODE_640_480_8, 640, 480), 1);
    ASSERT_EQ(GaMouseSetup(nullptr), 1);
    EXPECT_EQ(GaMouseIsInstalled(), 1);
    // In 640 by 480 the pointer starts at the centre (320, 240), the last-press position starts
    // there too, and the pointer window covers the whole buffer.
    EXPECT_EQ(screen().pointer_x, 320);
    EXPECT_EQ(screen().pointer_y, 240);
    EXPECT_EQ(screen().last_press_x, 320);
    EXPECT_EQ(screen().pointer_window_width, 640);
    EXPECT_EQ(screen().pointer_window_height, 480);
    EXPECT_EQ(GaMouseSetup(nullptr), -1) << "already installed";

    // A mode change suspends the module; the driver's handler stays.
    ASSERT_EQ(setup(MODE_320_200_8, 320, 200), 1);
    EXPECT_EQ(GaMouseIsInstalled(), -1);
    EXPECT_EQ(GaMouseSetPosition(10, 10), -1);
    EXPECT_EQ(ga_mouse_state().handler_installed, 1);
    // After a fresh setup in 320 by 200 the pointer is centred again, at x 160.
    ASSERT_EQ(GaMouseSetup(nullptr), 1);
    EXPECT_EQ(screen().pointer_x, 160);
    move(3, 0);
    EXPECT_EQ(screen().pointer_x, 163) << "the handler is still the driver's";
    // Reset takes the handler out, so later motion no longer moves the pointer.
    ASSERT_EQ(GaMouseReset(), 1);
    EXPECT_EQ(ga_mouse_state().handler_installed, 0);
    move(3, 0);
    EXPECT_EQ(screen().pointer_x, 163);
}

TEST_F(MouseTest, SensitivityKeepsTheRemainder)
{
    ASSERT_EQ(setup(MODE_320_200_8, 320, 200), 1);
    ASSERT_EQ(GaMouseSetup(nullptr), 1);
    // 0x105 is taken as 5: horizontally 3 units make a pixel, vertically 5.
    ASSERT_EQ(GaMouseSetSensitivity(3, 0x105), 1) << "the low byte counts";
    const int x0 = screen().pointer_x;
    // Units pile up in remainder_x: 1, then 2, then 3, which makes one pixel with 0 left over.
    move(1, 0);
    EXPECT_EQ(screen().pointer_x, x0);
    move(1, 0);
    EXPECT_EQ(screen().pointer_x, x0);
    move(1, 0);
    EXPECT_EQ(screen().pointer_x, x0 + 1);
    EXPECT_EQ(ga_mouse_state().remainder_x, 0);
    // Moving -1 with remainder 0 goes back a pixel and leaves 2, because the remainder stays
    // non-negative: -1 = -1 * 3 + 2.
    move(-1, 0);
    EXPECT_EQ(screen().pointer_x, x0);
    EXPECT_EQ(ga_mouse_state().remainder_x, 2);
    // 5 units a pixel vertically: 12 units are 2 pixels, 2 left over.
    const int y0 = screen().pointer_y;
    move(0, 12);
    EXPECT_EQ(screen().pointer_y, y0 + 2);
    EXPECT_EQ(ga_mouse_state().remainder_y, 2);

    // Each value must lie between 1 and 63 once only its low byte is taken, so 0x100 reads as 0
    // and is refused.
    for (auto [x, y] : {std::pair{0, 1}, {64, 1}, {1, 0}, {1, 64}, {0x100, 1}})
        EXPECT_EQ(GaMouseSetSensitivity(x, y), -1) << x << "," << y;
    EXPECT_EQ(GaMouseSetSensitivity(63, 1), 1);
}

TEST_F(MouseTest, MotionIsClampedToThePointerWindow)
{
    ASSERT_EQ(setup(MODE_320_200_8, 320, 200), 1);
    ASSERT_EQ(GaMouseSetup(nullptr), 1);
    // The window spans x 10 to 109 and y 20 to 69, so the centred pointer at (160, 100) is pulled
    // in to (109, 69).
    ASSERT_EQ(GaMouseSetWindow(10, 20, 100, 50), 1);
    EXPECT_EQ(screen().pointer_x, 109) << "clamped at once";
    EXPECT_EQ(screen().pointer_y, 69);
    EXPECT_EQ(screen().last_press_x, 109);
    move(-500, -500);
    EXPECT_EQ(screen().pointer_x, 10);
    EXPECT_EQ(screen().pointer_y, 20);
    // A set position is clamped the same way: x 300 becomes 109, while y 30 is already inside.
    // last_press follows the clamped position.
    ASSERT_EQ(GaMouseSetPosition(300, 30), 1);
    EXPECT_EQ(screen().pointer_x, 109);
    EXPECT_EQ(screen().last_press_x, 109);
    EXPECT_EQ(screen().last_press_y, 30);
}

TEST_F(MouseTest, LatchesKeepTheFirstPressAndRelease)
{
    ASSERT_EQ(setup(MODE_320_200_8, 320, 200), 1);
    ASSERT_EQ(GaMouseSetup(nullptr), 1);
    ASSERT_EQ(GaMouseSetPosition(50, 60), 1);
    // The press at (50, 60) latches press_left and the press position. The release after moving 5
    // right latches last_release_x at 55.
    buttons(platform::MOUSE_LEFT_DOWN);
    EXPECT_EQ(screen().press_left, 1);
    EXPECT_EQ(screen().held_left, 1);
    move(5, 5);
    buttons(platform::MOUSE_LEFT_UP);
    EXPECT_EQ(screen().held_left, 0);
    EXPECT_EQ(screen().release_left, 1);
    EXPECT_EQ(screen().last_release_x, 55);
    buttons(platform::MOUSE_LEFT_DOWN);
    EXPECT_EQ(screen().press_left, 1);
    EXPECT_EQ(screen().held_left, 1) << "held again";
    EXPECT_EQ(screen().last_press_x, 50) << "the first press is kept until the game clears the latch";
    EXPECT_EQ(screen().release_left, 1) << "and its release latch too";

    // Clearing press_left by hand opens the latch: the next press records x 55 and clears the
    // release latch. In the same event the right press and the middle release latch independently.
    ga_screen().press_left = 0;
    buttons(platform::MOUSE_LEFT_DOWN | platform::MOUSE_RIGHT_DOWN | platform::MOUSE_MIDDLE_UP);
    EXPECT_EQ(screen().last_press_x, 55);
    EXPECT_EQ(screen().release_left, 0) << "a new press opens the release latch";
    EXPECT_EQ(screen().press_right, 1);
    EXPECT_EQ(screen().held_right, 1);
    EXPECT_EQ(screen().release_middle, 1);
    EXPECT_EQ(screen().press_middle, 0);
}

TEST_F(MouseTest, SpritesUpTo64Square)
{
    ASSERT_EQ(setup(MODE_320_200_8, 320, 200), 1);
    TestSheet sheet({datakit::plain_run_sprite(block_image(64, 64, 9), 254),
                     datakit::plain_run_sprite(block_image(65, 8, 9), 254),
                     datakit::plain_run_sprite(block_image(8, 65, 9), 254)});
    // Sprite 1 is 65 wide, one past the limit, so setup fails and leaves the module uninstalled.
    ASSERT_EQ(GaMouseSetup(sheet.sprite(1)), -1);
    EXPECT_EQ(GaMouseIsInstalled(), -1);
    ASSERT_EQ(GaMouseSetup(sheet.sprite(0)), 1);
    EXPECT_EQ(screen().pointer_sprite, sheet.sprite(0));
    // A refused change keeps the current sprite, and a refused change with a hotspot keeps the old
    // hotspot; null clears the sprite.
    EXPECT_EQ(GaMouseChangeSprite(sheet.sprite(2)), -1);
    EXPECT_EQ(screen().pointer_sprite, sheet.sprite(0));
    EXPECT_EQ(GaMouseChangeSpriteAndHotspot(sheet.sprite(1), 3, 3), -1);
    EXPECT_EQ(ga_mouse_state().hotspot_x, 0);
    EXPECT_EQ(GaMouseChangeSprite(sheet.sprite(0)), 1);
    EXPECT_EQ(GaMouseChangeSprite(nullptr), 1);
    EXPECT_EQ(screen().pointer_sprite, nullptr);
}

// The handler draws the pointer into video memory with what lay beneath
// saved; moving it puts those pixels back.
TEST_F(MouseTest, PointerOnTheScreenWithSaveUnder)
{
    ASSERT_EQ(setup(MODE_320_200_8, 320, 200), 1);
    GaScreenFill(3);
    TestSheet sheet({datakit::plain_run_sprite(block_image(4, 3, 9), 254)});
    ASSERT_EQ(GaMouseSetup(sheet.sprite(0)), 1);
    ASSERT_EQ(GaMouseSetHotspot(1, 1), 1);
    ASSERT_EQ(GaMouseSetPosition(100, 50), 1);
    // Drawn with its top-left at (99, 49); column 0 is transparent.
    EXPECT_EQ(shown(99, 49), 3);
    EXPECT_EQ(shown(100, 49), 9);
    EXPECT_EQ(shown(102, 51), 9);
    EXPECT_EQ(shown(103, 51), 3);
    EXPECT_EQ(shown(100, 52), 3);
    // Moving 10 right puts back the saved pixels before drawing at the new place.
    move(10, 0);
    EXPECT_EQ(shown(100, 49), 3) << "restored";
    EXPECT_EQ(shown(110, 49), 9);

    // Cut at the right and bottom edges; gone at x <= -width.
    ASSERT_EQ(GaMouseSetPosition(319, 199), 1);
    EXPECT_EQ(shown(319, 199), 9) << "one pixel of the sprite shows";
    EXPECT_EQ(ga_mouse_state().save_under.width, 2);
    EXPECT_EQ(ga_mouse_state().save_under.height, 2);
    // Hotspot 4 at x 0 puts the corner at -4, a whole sprite width off the left edge, so nothing
    // is drawn. Hotspot 3 puts it at -3, which clips 3 columns and leaves column 3 at x 0.
    ASSERT_EQ(GaMouseSetHotspot(4, 0), 1);
    ASSERT_EQ(GaMouseSetPosition(0, 10), 1);
    EXPECT_EQ(ga_mouse_state().save_under.drawn, 0);
    ASSERT_EQ(GaMouseSetHotspot(3, 0), 1);
    EXPECT_EQ(ga_mouse_state().save_under.drawn, 1);
    EXPECT_EQ(ga_mouse_state().left_clip, 3);
    EXPECT_EQ(shown(0, 10), 9);

    // Suspending takes it off the screen.
    ASSERT_EQ(GaMouseSuspend(), 1);
    // Every pixel back at the fill colour shows that the save-under held everything the pointer
    // covered.
    for (uint8_t p : display().frame())
        ASSERT_EQ(p, 3);
}

// The pointer drawn or taken off the screen changes what a window shows;
// a button alone does not.
TEST_F(MouseTest, PointerOnTheScreenMarksTheFrameChanged)
{
    WatchedDisplay& watched = watch_display();
    ASSERT_EQ(setup(MODE_320_200_8, 320, 200), 1);
    TestSheet sheet({datakit::plain_run_sprite(block_image(4, 3, 9), 254)});
    ASSERT_EQ(GaMouseSetup(sheet.sprite(0)), 1);
    struct Case {
        const char* what;
        void (*act)();
        bool changes;
    };
    const Case cases[] = {
        {"a motion", [] { move(10, 0); }, true},
        {"a button", [] { buttons(platform::MOUSE_LEFT_DOWN); }, false},
        {"a new place", [] { GaMouseSetPosition(50, 50); }, true},
        {"taken off the screen", [] { GaMouseSuspend(); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The pending change is taken first, so each case sees only its own effect.
        watched.take_frame_change();
        c.act();
        EXPECT_EQ(watched.frame_change_pending(), c.changes);
    }
}

// In a banked mode a pointer row that crosses a 64 KB border is finished in
// the next bank, and the bank in force is kept.
TEST_F(MouseTest, PointerAcrossABankBorder)
{
    ASSERT_EQ(setup(MODE_640_480_8, 640, 480), 1);
    GaScreenFill(3);
    TestSheet sheet({datakit::plain_run_sprite(block_image(16, 2, 9), 254)});
    ASSERT_EQ(GaMouseSetup(sheet.sprite(0)), 1);
    // Bank 4 is neither of the banks the pointer row touches, so any bank switch left in force
    // after drawing would show.
    GaVesaSetBank(4);
    // Row 102 spans 65280 to 65919: x 250 is offset 65530, 6 pixels before the border.
    move(250 - 320, 102 - 240);
    EXPECT_EQ(ga_vesa_state().current_bank, 4);
    EXPECT_EQ(shown(250, 102), 3);
    for (int x = 251; x < 266; ++x) {
        EXPECT_EQ(shown(x, 102), 9) << x;
        EXPECT_EQ(shown(x, 103), 9) << x;
    }
    EXPECT_EQ(shown(266, 102), 3);
    // 100 pixels further right, the old pixels come back, and the pointer shows from x 351.
    move(100, 0);
    for (int x = 251; x < 266; ++x)
        EXPECT_EQ(shown(x, 102), 3) << x;
    EXPECT_EQ(shown(351, 102), 9);
}

// Around a frame copy the pointer is drawn into the work buffer, and the
// buffer is given back; motion meanwhile is only added up, then applied in
// full.
TEST_F(MouseTest, MotionDuringAFrameCopyIsAppliedAfterIt)
{
    ASSERT_EQ(setup(MODE_320_200_8, 320, 200), 1);
    std::fill(work.begin(), work.end(), 5);
    TestSheet sheet({datakit::plain_run_sprite(block_image(4, 4, 9), 254)});
    ASSERT_EQ(GaMouseSetup(sheet.sprite(0)), 1);
    ASSERT_EQ(GaMouseSetPosition(20, 20), 1);
    ASSERT_EQ(GaMouseSetSensitivity(2, 2), 1);

    // Placing draws the pointer into the work buffer at (20, 20), visible from x 21, and marks the
    // module busy.
    ASSERT_EQ(GaMousePlaceOnScreen(), 1);
    EXPECT_EQ(work[20 * 320 + 21], 9);
    EXPECT_EQ(work[20 * 320 + 20], 5);
    EXPECT_EQ(ga_mouse_state().busy, 1);
    // At 2 units a pixel, 3 units give 1 pixel with 1 left, and then 4 + 1 give 2 more with 1
    // left: 3 pending pixels in x. The 2 units in y give 1 row.
    move(3, 0);
    move(4, 2);
    EXPECT_EQ(screen().pointer_x, 20) << "busy: only added up";
    EXPECT_EQ(ga_mouse_state().pending_x, 3);
    ASSERT_EQ(GaMouseRemoveFromScreen(), 1);
    EXPECT_EQ(work[20 * 320 + 21], 5) << "the buffer is given back";
    // Removing restores the buffer, applies the pending 3 pixels and 1 row, and draws on the
    // screen at (23, 21), visible from x 24.
    EXPECT_EQ(screen().pointer_x, 23);
    EXPECT_EQ(screen().pointer_y, 21);
    EXPECT_EQ(ga_mouse_state().remainder_x, 1);
    EXPECT_EQ(ga_mouse_state().motion_pending, 0);
    EXPECT_EQ(ga_mouse_state().busy, 0);
    EXPECT_EQ(shown(24, 21), 9) << "drawn on the screen at the new place";
    for (uint8_t p : work)
        ASSERT_EQ(p, 5);

    // A whole copy shows the buffer with the pointer in it, and leaves the
    // buffer as it was.
    GaScreenSwap();
    EXPECT_EQ(shown(24, 21), 9);
    EXPECT_EQ(shown(23, 21), 5);
    EXPECT_EQ(shown(100, 100), 5);
    for (uint8_t p : work)
        ASSERT_EQ(p, 5);
    // 2 units plus the remainder of 1 make one pixel, moving the pointer to 24 so that it shows
    // from 25.
    move(2, 0);
    EXPECT_EQ(shown(24, 21), 5) << "the handler restores what the copy put there";
    EXPECT_EQ(shown(25, 21), 9);
}

TEST_F(MouseTest, DeferredPointerIsNotDrawnUntilMotionIsApplied)
{
    ASSERT_EQ(setup(MODE_320_200_8, 320, 200), 1);
    GaScreenFill(3);
    TestSheet sheet({datakit::plain_run_sprite(block_image(4, 4, 9), 254)});
    ASSERT_EQ(GaMouseSetup(sheet.sprite(0)), 1);
    ASSERT_EQ(GaMouseSetPosition(40, 40), 1);
    // With pointer_deferred set, motion is only added up, and the screen is left alone.
    ga_screen().pointer_deferred = 1;
    move(10, 10);
    EXPECT_EQ(screen().pointer_x, 40);
    EXPECT_EQ(shown(41, 40), 9) << "neither removed";
    EXPECT_EQ(shown(51, 50), 3) << "nor drawn";
    // With no sensitivity set, the pending 10 units each way move the pointer to (50, 50), still
    // without drawing.
    ASSERT_EQ(GaMouseApplyPending(), 1);
    EXPECT_EQ(screen().pointer_x, 50);
    EXPECT_EQ(ga_mouse_state().motion_pending, 0);
    EXPECT_EQ(shown(51, 50), 3) << "applied without drawing";
    ga_screen().pointer_deferred = 0;
    // Once deferral is off, the next motion restores what was saved at (40, 40) and draws at (51,
    // 50), visible from x 52.
    move(1, 0);
    EXPECT_EQ(shown(41, 40), 3);
    EXPECT_EQ(shown(52, 50), 9);
}

} // namespace
