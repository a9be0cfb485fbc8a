// The game's keyboard driver: the key table by the library's rules, and the
// ring of presses.
#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "game/display/game_keyboard.h"
#include "library/keyboard.h"
#include "platform/input.h"

namespace {

// Input goes through a null platform input, and install_game_keyboard must report 1 before any
// bytes are fed.
struct GameKeyboardTest : ::testing::Test {
    void SetUp() override
    {
        platform::set_input(platform::make_null_input());
        GaKeyboardStateReset();
        game_keyboard_state_reset();
        ASSERT_EQ(install_game_keyboard(), 1);
    }

    void TearDown() override
    {
        game_keyboard_state_reset();
        GaKeyboardStateReset();
        platform::set_input(nullptr);
    }

    // Each byte goes to whatever keyboard handler is installed. A byte with 0x80 set is the
    // release of the code below it, so 0x9E releases 0x1E.
    static void feed(std::initializer_list<uint8_t> bytes)
    {
        for (uint8_t b : bytes)
            platform::input().key_byte(b);
    }
    static const GaKeyState& keys() { return ga_keyboard_state().key_state; }

    // next_key_press returns 0 when the ring is empty, so the loop stops at the first 0.
    static std::vector<uint32_t> drain()
    {
        std::vector<uint32_t> out;
        while (uint32_t k = next_key_press())
            out.push_back(k);
        return out;
    }
};

TEST_F(GameKeyboardTest, PressAndReleaseOfA)
{
    feed({0x1E});
    EXPECT_EQ(keys().keys[30], 1);
    EXPECT_EQ(keys().first_press, 30);
    // Releasing clears the key's byte, but the press stays queued for the ring.
    feed({0x9E});
    EXPECT_EQ(keys().keys[30], 0);
    EXPECT_EQ(drain(), std::vector<uint32_t>{30});
    EXPECT_EQ(next_key_press(), 0u);
}

TEST_F(GameKeyboardTest, ModifiersAsTheLibraryKeepsThem)
{
    feed({0x2A, 0x1E});
    // With Shift held, the key byte is 0x11: the pressed bit plus 0x10. Right Ctrl below stores
    // 0x21 the same way.
    EXPECT_EQ(keys().keys[30], 0x11);
    EXPECT_EQ(keys().first_press, 0x2A);
    EXPECT_EQ(keys().first_press_modifiers, GA_KEY_SHIFT);
    feed({0xE0, 0x48});
    // After 0xE0, the key is stored at its code plus 128: 0x48 + 128 = 200.
    EXPECT_EQ(keys().keys[200], 0x11);
    EXPECT_EQ(drain(), (std::vector<uint32_t>{42, 30})) << "extended keys are not queued";
}

TEST_F(GameKeyboardTest, RightCtrlSetsItsKeyAndCtrlButQueuesNothing)
{
    feed({0xE0, 0x1D});
    EXPECT_EQ(keys().keys[157], 0x21);
    EXPECT_EQ(keys().modifiers, GA_KEY_CTRL);
    EXPECT_EQ(keys().first_press, 0x1D) << "the unread press is the raw code";
    EXPECT_TRUE(drain().empty());
    feed({0xE0, 0x9D});
    EXPECT_EQ(keys().keys[157], 0);
    EXPECT_EQ(keys().modifiers, 0);
}

TEST_F(GameKeyboardTest, FakeShiftIsPassedOver)
{
    ga_keyboard_state().key_state.first_press = 0;
    feed({0xE0, 0x2A});
    EXPECT_EQ(keys().last_scan_code, 128);
    EXPECT_EQ(keys().keys[42], 0);
    EXPECT_EQ(keys().first_press, 0) << "128 is no press";
    EXPECT_TRUE(drain().empty());
    // Print Screen: fake shift, then the key at 0x37 + 128.
    feed({0xE0, 0x37});
    EXPECT_EQ(keys().keys[0xB7], 1);
}

TEST_F(GameKeyboardTest, SeventeenUnreadPressesLeaveTheFirstFifteen)
{
    // Seventeen press-and-release pairs, codes 2 to 18; the ring keeps the first fifteen and drops
    // 17 and 18.
    for (uint8_t code = 2; code < 2 + 17; ++code)
        feed({code, static_cast<uint8_t>(code | 0x80)});
    std::vector<uint32_t> expected;
    for (uint32_t code = 2; code < 2 + 15; ++code)
        expected.push_back(code);
    EXPECT_EQ(drain(), expected);
    // Reading made room again, and the ring goes round.
    for (uint8_t code : {0x20, 0x21, 0x22})
        feed({code});
    EXPECT_EQ(drain(), (std::vector<uint32_t>{0x20, 0x21, 0x22}));
}

TEST_F(GameKeyboardTest, ClearingTheRingAndSwappingHandlers)
{
    feed({0x10, 0x11});
    clear_key_ring();
    EXPECT_EQ(next_key_press(), 0u);

    platform::Input& in = platform::input();
    EXPECT_EQ(in.keyboard_handler(), game_keyboard_byte);
    // With the handler removed, fed bytes neither set key bytes nor queue presses.
    ASSERT_EQ(remove_game_keyboard(), 1);
    EXPECT_EQ(in.keyboard_handler(), nullptr);
    feed({0x12});
    EXPECT_EQ(keys().keys[0x12], 0) << "the BIOS has the keys again";
    EXPECT_EQ(next_key_press(), 0u);
    install_game_keyboard();
    EXPECT_EQ(keys().keys[0x10], 0) << "install clears the key bytes";
    // Starting the driver again, as a screen that reads the ring does when
    // it opens, drops the presses queued before.
    feed({0x13, 0x93, 0x14});
    install_game_keyboard();
    EXPECT_EQ(next_key_press(), 0u);
    feed({0x15});
    EXPECT_EQ(next_key_press(), 0x15u);
}

} // namespace
