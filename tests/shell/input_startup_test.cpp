// Start-up's keyboard and mouse: the game's keyboard driver takes the
// keys, the mouse needs a driver, shut-down gives both back; the shell's
// pointer calls reach the mouse module.
#include <gtest/gtest.h>

#include "game/display/display.h"
#include "game/display/game_keyboard.h"
#include "game/shell/startup.h"
#include "library/mouse.h"
#include "library/screen.h"
#include "platform/input.h"
#include "shell_fixture.h"

namespace {

using InputStartupTest = ShellTest;

// The fixture has already run start-up, so the test reads the state it left. It then drives one
// key and one mouse event through the platform input, shuts down, and checks that both drivers are
// given back.
TEST_F(InputStartupTest, StartUpInstallsTheKeyboardDriverAndTheMouse)
{
    platform::Input& in = platform::input();
    EXPECT_EQ(in.keyboard_handler(), game_keyboard_byte);
    EXPECT_EQ(GaMouseIsInstalled(), 1);
    EXPECT_EQ(ga_screen().pointer_x, 320);
    EXPECT_EQ(ga_screen().pointer_y, 240);
    in.key(platform::pc_key_from_name("Q"), true);
    EXPECT_EQ(next_key_press(), 0x10u);
    // A move of (5, -7) with the left button going down puts the pointer at x 325, yet the press
    // is latched at 320, the position before the move is applied.
    in.mouse_event(5, -7, platform::MOUSE_LEFT_DOWN);
    EXPECT_EQ(ga_screen().pointer_x, 325);
    EXPECT_EQ(ga_screen().press_left, 1);
    EXPECT_EQ(ga_screen().last_press_x, 320) << "the press came before the motion";

    pointer_clear_press_latches();
    EXPECT_EQ(ga_screen().press_left, 0);
    EXPECT_EQ(ga_screen().held_left, 0);

    // After shut-down the keyboard handler is empty and the mouse reports -1 rather than 0.
    shutdown_game();
    EXPECT_EQ(in.keyboard_handler(), nullptr);
    EXPECT_EQ(GaMouseIsInstalled(), -1);
    in.mouse_event(5, 0, 0);
    EXPECT_EQ(ga_screen().pointer_x, 325) << "the driver's handler is gone";
}

TEST_F(InputStartupTest, WithoutAMouseStartUpStops)
{
    // The fixture's start-up is undone first so init_game runs again on an input without a mouse.
    // It reports 1 with exit reason 2, and the message is printed only at shut-down.
    shutdown_game();
    platform::InputConfig no_mouse;
    no_mouse.mouse = false;
    platform::set_input(platform::make_null_input(no_mouse));
    EXPECT_EQ(init_game(), 1);
    EXPECT_EQ(startup_state().exit_reason, 2);
    EXPECT_FALSE(pointer_install(0, 10, 10));
    testing::internal::CaptureStdout();
    shutdown_game();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "No Mouse Detected.\n");
}

TEST_F(InputStartupTest, PointerInstallKeepsAnInstalledMouse)
{
    EXPECT_TRUE(pointer_install(3, 100, 900));
    EXPECT_EQ(GaMouseIsInstalled(), 1);
    EXPECT_EQ(display_layer().pointer_kind, 3);
    int x = 0;
    int y = 0;
    // Asked for 900, y is held at 479, the last row of a 480-row screen.
    pointer_position(x, y);
    EXPECT_EQ(x, 100);
    EXPECT_EQ(y, 479) << "clamped to the screen";
}

} // namespace
