// The library keyboard: its handler's rules, the BIOS reader, the character
// tables, and the library assertion answered from the key table.
#include <gtest/gtest.h>

#include <cstdio>
#include <initializer_list>
#include <memory>
#include <string>

#include "library/assert.h"
#include "library/keyboard.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/input.h"

namespace {

// Each test starts from a virtual clock, an input with no devices and a reset keyboard state.
// TearDown resets the state again and clears every platform hook that SetUp or a test may have
// set.
struct KeyboardTest : ::testing::Test {
    void SetUp() override
    {
        platform::set_clock(std::make_unique<platform::VirtualClock>(platform::virtual_clock_start()));
        platform::set_input(platform::make_null_input());
        GaKeyboardStateReset();
    }

    void TearDown() override
    {
        GaKeyboardStateReset();
        platform::set_pump_hook(nullptr);
        platform::set_input(nullptr);
        platform::set_console(nullptr);
        platform::set_clock(nullptr);
    }

    // Pushes raw scan-code bytes into the input one by one; only while the library handler is
    // installed do they reach the key table.
    static void feed(std::initializer_list<uint8_t> bytes)
    {
        for (uint8_t b : bytes)
            platform::input().key_byte(b);
    }
    static const GaKeyState& keys() { return ga_keyboard_state().key_state; }
};

TEST_F(KeyboardTest, ShiftAIsKey30WithTheShiftBitUntilAIsReleased)
{
    ASSERT_EQ(GaKeyboardInstall(), 1);
    ASSERT_EQ(GaKeyboardIsInstalled(), 1);
    // 0x2A is left shift down and 0x1E is A down; their releases are the same codes plus 0x80
    // (0xAA, 0x9E).
    feed({0x2A});
    EXPECT_EQ(keys().keys[42], 0x11) << "the shift key itself carries the shift bit";
    EXPECT_EQ(keys().modifiers, GA_KEY_SHIFT);
    EXPECT_EQ(keys().first_press, 0x2A);
    feed({0x1E});
    EXPECT_EQ(keys().keys[30], 0x11);
    EXPECT_EQ(keys().last_scan_code, 0x1E);
    feed({0xAA});
    EXPECT_EQ(keys().keys[42], 0);
    EXPECT_EQ(keys().modifiers, 0);
    EXPECT_EQ(keys().keys[30], 0x11) << "kept as it went down";
    EXPECT_EQ(keys().last_scan_code, 0xAA);
    feed({0x9E});
    EXPECT_EQ(keys().keys[30], 0);
}

TEST_F(KeyboardTest, ExtendedKeysAndTheFakeShift)
{
    GaKeyboardInstall();
    // The 0xE0 prefix moves the next code up by 128 in the key table, so 0x48 lands at 200 and key
    // 0x48 itself stays up.
    feed({0xE0, 0x48});
    EXPECT_EQ(keys().keys[200], 1) << "cursor up is key 0x48 + 128";
    EXPECT_EQ(keys().keys[0x48], 0);
    EXPECT_EQ(keys().first_press, 0x48);
    EXPECT_EQ(ga_keyboard_state().decoder.extended, 1);
    feed({0xE0, 0xC8});
    EXPECT_EQ(keys().keys[200], 0);

    feed({0x2A});
    // 0xE0 0x2A is a fake shift: it sets last_scan_code to 0x80 and touches neither key 42 nor key
    // 170 (42 + 128).
    feed({0xE0, 0x2A});
    EXPECT_EQ(keys().last_scan_code, 0x80);
    EXPECT_EQ(keys().keys[42], 0x11) << "left shift unchanged";
    EXPECT_EQ(keys().keys[170], 0);
    feed({0xE0, 0xAA});
    EXPECT_EQ(keys().last_scan_code, 0x80);
    EXPECT_EQ(keys().keys[42], 0x11);

    // Right ctrl and right alt are keys 157 and 184 and are modifiers.
    feed({0xE0, 0x1D, 0xE0, 0x38, 0x10});
    // Left shift is still down from above, so each entry carries shift's 0x10 on top of 1. Right
    // ctrl adds 0x20 to itself and to later keys, and right alt adds 0x40. Q (0x10) then holds all
    // three: 0x71.
    EXPECT_EQ(keys().keys[157], 1 | 0x10 | 0x20);
    EXPECT_EQ(keys().keys[184], 1 | 0x10 | 0x20 | 0x40);
    EXPECT_EQ(keys().keys[0x10], 0x71);
    EXPECT_EQ(keys().modifiers, 0x70);
}

TEST_F(KeyboardTest, TheFirstPressStaysUntilTheGameClearsIt)
{
    GaKeyboardInstall();
    // Ctrl down, A down, A up, then 0x30 down: only ctrl, the first press, is latched, together
    // with the ctrl modifier its own press set.
    feed({0x1D, 0x1E, 0x9E, 0x30});
    EXPECT_EQ(keys().first_press, 0x1D);
    EXPECT_EQ(keys().first_press_modifiers, GA_KEY_CTRL);
    // The game clears the latch by writing 0 directly; the next real press fills it again.
    ga_keyboard_state().key_state.first_press = 0;
    feed({0xB0, 0x9D});
    EXPECT_EQ(keys().first_press, 0) << "releases are no presses";
    feed({0xE0, 0x2A, 0xE0, 0xAA});
    EXPECT_EQ(keys().first_press, 0) << "a fake shift is no press: its last scan code is 128";
    feed({0x30});
    EXPECT_EQ(keys().first_press, 0x30);
    EXPECT_EQ(keys().first_press_modifiers, 0);
}

TEST_F(KeyboardTest, InstallAndRemoveSwapTheHandler)
{
    platform::Input& in = platform::input();
    GaKeyboardInstall();
    feed({0x1E});
    ASSERT_EQ(keys().keys[30], 1);
    // Installing again neither clears the table nor loses the old handler.
    GaKeyboardInstall();
    EXPECT_EQ(keys().keys[30], 1);
    EXPECT_EQ(in.keyboard_handler(), ga_keyboard_byte);
    ASSERT_EQ(GaKeyboardRemove(), 1);
    EXPECT_EQ(GaKeyboardIsInstalled(), 0);
    EXPECT_EQ(in.keyboard_handler(), nullptr);
    feed({0x30});
    EXPECT_EQ(keys().keys[0x30], 0) << "the BIOS has the keys now";
    // Removing while nothing is installed still returns 1.
    EXPECT_EQ(GaKeyboardRemove(), 1);
    GaKeyboardInstall();
    EXPECT_EQ(keys().keys[30], 0) << "a new install starts with every key up";
}

TEST_F(KeyboardTest, BiosReaderAndCharacters)
{
    // Without the library handler, GaKeyToAscii reads from the BIOS queue: it returns 0 and leaves
    // last_scan_code at 0 when the queue is empty.
    EXPECT_EQ(GaKeyToAscii(), 0) << "no key waiting";
    EXPECT_EQ(keys().last_scan_code, 0);
    platform::Input& in = platform::input();
    in.key(platform::pc_key_from_name("LSHIFT"), true);
    in.key(platform::pc_key_from_name("RCTRL"), true);
    in.key(platform::pc_key_from_name("Q"), true);
    in.key(platform::pc_key_from_name("UP"), true);
    // Only Q and UP come out of the queue as keys; the shift and ctrl presses show up in
    // bios_shift_state instead.
    EXPECT_EQ(GaKeyToAscii(), 'q') << "unshifted, whatever the shift state";
    EXPECT_EQ(keys().bios_shift_state, 1 | 2);
    EXPECT_EQ(GaKeyToAscii(), 0) << "cursor up has no character";
    EXPECT_EQ(keys().last_scan_code, 0x48);
    // With the queue drained, the reader still returns 1 and leaves last_scan_code at 0.
    EXPECT_EQ(GaKeyboardReadBios(), 1);
    EXPECT_EQ(keys().last_scan_code, 0);
}

TEST_F(KeyboardTest, UkCharacterTables)
{
    // Codes 0, 1, 28, 42 and 127 have no character in either table; keypad codes give the same
    // character shifted or not.
    struct Case {
        int code;
        uint8_t unshifted;
        uint8_t shifted;
    } cases[] = {
        {2, '1', '!'},   {3, '2', '"'},   {4, '3', 0x9C}, {13, '=', '+'}, {14, 8, 8},     {15, 9, 9},
        {16, 'q', 'Q'},  {27, ']', '}'},  {30, 'a', 'A'}, {40, '\'', '@'}, {41, '`', '~'}, {43, '#', '~'},
        {53, '/', '?'},  {55, '*', '*'},  {57, ' ', ' '}, {74, '-', '-'}, {78, '+', '+'}, {86, '\\', '|'},
        {96, '/', '/'},  {99, '(', '('},  {100, ')', ')'}, {101, '/', '/'}, {102, '*', '*'}, {113, '.', '.'},
        {0, 0, 0},       {1, 0, 0},       {28, 0, 0},     {42, 0, 0},     {127, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GaKeyTableUnshifted[c.code], c.unshifted) << c.code;
        EXPECT_EQ(GaKeyTableShifted[c.code], c.shifted) << c.code;
    }
    // The expected count sums to 60 characters in the unshifted table, so a stray entry at any
    // code fails it.
    int with_character = 0;
    for (int i = 0; i < 128; ++i)
        with_character += GaKeyTableUnshifted[i] != 0;
    EXPECT_EQ(with_character, 12 + 2 + 12 + 12 + 11 + 1 + 1 + 1 + 1 + 1 + 1 + 4 + 1);
}

// With the library's handler in, the assertion waits on the key table: K
// (37) kills, C (46) continues, C wins when both are down; keys arrive while
// it waits because the clock pumps the input.
TEST_F(KeyboardTest, AssertionReadsItsAnswerFromTheKeyTable)
{
    struct Case {
        const char* script;
        int exit_code; // -1: continues
    } cases[] = {
        {"100 press X\n200 press C\n", -1},
        {"100 press K\n", 1},
        {"100 press K\n+0 press C\n", -1},
        {"100 tap C\n", 1}, // down and up before the wait looked: nothing is down, and no more keys come
        {"", 1},
    };
    for (const Case& c : cases) {
        // Each run builds a fresh scripted input pumped from the clock, so key events arrive only
        // as virtual time passes inside GaAssert's wait.
        auto run = [&] {
            std::string error;
            platform::set_input(platform::make_script_input(c.script, {}, &error));
            platform::set_pump_hook(platform::pump_input);
            GaKeyboardStateReset();
            GaKeyboardInstall();
            // A terminal that would answer the other way is not asked.
            platform::set_console(platform::make_scripted_console(c.exit_code < 0 ? "k" : "c"));
            // Flushes stdout before the run so that buffered output is neither captured nor
            // written again by a forked death-test child.
            std::fflush(stdout);
            return GaAssert("message", "source", 3);
        };
        if (c.exit_code < 0) {
            testing::internal::CaptureStdout();
            EXPECT_EQ(run(), 0) << c.script;
            testing::internal::GetCapturedStdout();
            // The scripted keys come at 100 ms or later, so continuing proves the clock ran
            // forward while GaAssert waited.
            EXPECT_GE(platform::clock().milliseconds(), 100u) << c.script;
        } else {
            // A kill ends the process, so these cases run as death tests expecting exit code 1.
            EXPECT_EXIT(run(), ::testing::ExitedWithCode(c.exit_code), "") << c.script;
        }
    }
}

} // namespace
