// The in-game keys: each row of the key table with its modifiers, the
// rules that come before it (the information box, the extra steps of W, the
// scroll keys with opposite directions cancelling) and the keys that act
// only with the hidden-code flag.
#include "game/core/memory_areas.h"
#include "game/core/players.h"
#include "game/core/rodadezi.h"
#include "game/core/ticks.h"
#include "game/sim/sim_state.h"
#include "game/ui/confirm_box.h"
#include "game/ui/key_commands.h"
#include "game/world/staff_calls.h"
#include "game/world/sounds.h"
#include "tests/ui/ui_fixture.h"

namespace {

// Modifier masks from the key module, combined with | where a key needs more than one.
constexpr uint8_t SHIFT = KEY_MOD_SHIFT, CTRL = KEY_MOD_CTRL, ALT = KEY_MOD_ALT;
// Scan codes used by name; F4 and F7 are F1 plus 3 and 6, and the bookmark test's F1 + 1 is the
// code after F1.
constexpr uint8_t ESC = 1, SPACE = 57, F1 = 59, F4 = 62, F7 = 65;

struct KeyCommandsTest : UiTest {
    int hidden_mask = -1;
    int bookmark_set = -1, bookmark_gone_to = -1;
    uint8_t scroll = 0;

    void SetUp() override
    {
        UiTest::SetUp();
        ASSERT_TRUE(allocate_memory_areas());
        // The hook lambdas capture nothing, so they reach the fixture through this pointer, set
        // anew for each test's fresh fixture.
        static KeyCommandsTest* self;
        self = this;
        ui_hooks().apply_hidden_code = [](int mask) { self->hidden_mask = mask; };
        ui_hooks().set_bookmark = [](int n) { self->bookmark_set = n; };
        ui_hooks().goto_bookmark = [](int n) { self->bookmark_gone_to = n; };
        ui_hooks().set_scroll_flags = [](uint8_t bits) { self->scroll = bits; };
    }
    // Puts the key in last_scan_code too, so a test can see whether dispatch consumed it (set to
    // 0) or left it, and returns only the commands this one press posted.
    std::vector<PostedCommand> press(uint8_t modifiers, uint8_t key)
    {
        ui_record().posted.clear();
        ga_keyboard_state().key_state.last_scan_code = key;
        dispatch_game_key(modifiers, key);
        return ui_record().posted;
    }
};

struct KeyCase {
    uint8_t modifiers, key;
    PostedCommand command;
};

// One command per row; speed keys 2 to 6 give 10 times (key - 1), so key 4 gives 30, and rows such
// as SHIFT with 6 or CTRL with 25 show keys that still act with a modifier held.
constexpr KeyCase KEYS[] = {
    {0, 2, {CMD_SET_SPEED, 10, 0}},        {0, 3, {CMD_SET_SPEED, 20, 0}},       {0, 4, {CMD_SET_SPEED, 30, 0}},
    {0, 5, {CMD_SET_SPEED, 40, 0}},        {0, 6, {CMD_SET_SPEED, 50, 0}},       {SHIFT, 6, {CMD_SET_SPEED, 50, 0}},
    {0, 25, {CMD_TOGGLE_PAUSE, 0, 0}},     {CTRL, 25, {CMD_TOGGLE_PAUSE, 0, 0}}, {0, F1, {CMD_OPEN_DIALOG, 0, 0}},
    {0, F7, {CMD_OPEN_DIALOG, 6, 0}},      {ALT, 31, {CMD_SAVE_GAME, 0, 0}},     {ALT, 38, {CMD_LOAD_GAME, 0, 0}},
    {SHIFT | CTRL, ESC, {CMD_QUIT, 0, 0}}, {0, 36, {CMD_OPEN_WINDOW_13, 0, 0}},
};

TEST_F(KeyCommandsTest, KeysPostTheirCommands)
{
    for (const KeyCase& c : KEYS) {
        const auto posted = press(c.modifiers, c.key);
        ASSERT_EQ(posted.size(), 1u) << int(c.key) << " mods " << int(c.modifiers);
        EXPECT_EQ(posted[0], c.command) << int(c.key) << " mods " << int(c.modifiers);
        EXPECT_EQ(ga_keyboard_state().key_state.last_scan_code, 0) << "consumed";
    }
}

TEST_F(KeyCommandsTest, KeysWithoutTheirModifiersOrFlagPostNothingAndStay)
{
    // Each pair posts nothing and leaves its scan code unconsumed: a key with a modifier it does
    // not take, a key without the modifier it needs, or a hidden key without the flag.
    const KeyCase quiet[] = {
        {SHIFT, 2, {}}, {0, 31, {}},    {0, 38, {}},     {0, 16, {}}, {SHIFT, 19, {}},
        {CTRL, 21, {}}, {CTRL, 50, {}}, {SHIFT, 36, {}}, {0, 44, {}},
    };
    for (const KeyCase& c : quiet) {
        EXPECT_TRUE(press(c.modifiers, c.key).empty()) << int(c.key);
        EXPECT_EQ(ga_keyboard_state().key_state.last_scan_code, c.key) << int(c.key);
    }
}

TEST_F(KeyCommandsTest, TheHiddenKeysActOnlyWithTheHiddenCodeFlag)
{
    EXPECT_TRUE(press(CTRL, 21).empty());
    EXPECT_TRUE(press(CTRL, 50).empty());
    // With hidden_code set to 1 the same two presses post their commands.
    key_command_state().hidden_code = 1;
    EXPECT_EQ(press(CTRL, 21), (std::vector<PostedCommand>{{CMD_SKIP_TO_YEAR_END, 0, 0}}));
    EXPECT_EQ(press(CTRL, 50), (std::vector<PostedCommand>{{CMD_SKIP_TO_MONTH_END, 0, 0}}));
}

TEST_F(KeyCommandsTest, CWithShiftCtrlOrBothAppliesItsHiddenCodeMask)
{
    // Key 46 with each modifier set hands apply_hidden_code the paired mask; hidden_mask is reset
    // before each press so a missed call shows as -1.
    const std::pair<uint8_t, int> cases[] = {{SHIFT, 8}, {CTRL, 2}, {SHIFT | CTRL, 4}};
    for (const auto& [mods, mask] : cases) {
        hidden_mask = -1;
        press(mods, 46);
        EXPECT_EQ(hidden_mask, mask) << int(mods);
    }
}

TEST_F(KeyCommandsTest, OnTheRatLevelOneAndTwoKeepTheSpeed)
{
    // With rat_hunt set, keys 2 and 3 post nothing while 4 to 6 still post 30, 40 and 50.
    sim_state().rat_hunt = 1;
    EXPECT_TRUE(press(0, 2).empty());
    EXPECT_TRUE(press(0, 3).empty());
    for (uint8_t key = 4; key <= 6; ++key)
        EXPECT_EQ(press(0, key), (std::vector<PostedCommand>{{CMD_SET_SPEED, uint16_t(10 * (key - 1)), 0}}));
}

TEST_F(KeyCommandsTest, F4OpensResearchOnlyWithAResearchRoom)
{
    // Without the room the key posts nothing and plays the refused sound; once the local player's
    // list LIST_FIRST_ROOM + 28 has a head, F4 posts dialog 3.
    EXPECT_TRUE(press(0, F4).empty());
    EXPECT_EQ(ui_record().sounds.back(), Sound::REFUSED);
    set_list_head(local_player(), LIST_FIRST_ROOM + 28, 2);
    EXPECT_EQ(press(0, F4), (std::vector<PostedCommand>{{CMD_OPEN_DIALOG, 3, 0}}));
}

TEST_F(KeyCommandsTest, AltStoresABookmarkAndCtrlGoesToIt)
{
    // Alt with F1 + 1 stores bookmark 1 and plays its sound; Ctrl with the same key goes to
    // bookmark 1 through the hook and posts no command.
    press(ALT, F1 + 1);
    EXPECT_EQ(bookmark_set, 1);
    EXPECT_EQ(ui_record().sounds.back(), Sound::BOOKMARK);
    press(CTRL, F1 + 1);
    EXPECT_EQ(bookmark_gone_to, 1);
    EXPECT_TRUE(ui_record().posted.empty());
}

TEST_F(KeyCommandsTest, ShiftEscAsksBeforeQuitting)
{
    // Shift with Esc only opens a confirm box whose yes is CMD_QUIT and whose no is
    // CMD_CONFIRM_NO, while the table shows Shift and Ctrl together with Esc quitting at once.
    press(SHIFT, ESC);
    const ConfirmBoxState& box = confirm_box_state();
    ASSERT_EQ(ui_record().posted.size(), 1u);
    EXPECT_EQ(ui_record().posted[0].code, CMD_OPEN_CONFIRM_BOX);
    EXPECT_EQ(box.yes.code, CMD_QUIT);
    EXPECT_EQ(box.no.code, CMD_CONFIRM_NO);
}

TEST_F(KeyCommandsTest, WithAnInformationBoxOnlySpaceAndEscActAndCloseIt)
{
    // While the tool mode is the information box, other keys post nothing and the mode stays;
    // Space and Esc clear the mode to 0 and consume the key.
    for (const uint8_t key : {uint8_t(2), uint8_t(25), F1}) {
        cursor_state().tool_mode = ACTION_INFO_BOX;
        EXPECT_TRUE(press(0, key).empty());
        EXPECT_EQ(cursor_state().tool_mode, ACTION_INFO_BOX);
    }
    for (const uint8_t key : {SPACE, ESC}) {
        cursor_state().tool_mode = ACTION_INFO_BOX;
        EXPECT_TRUE(press(0, key).empty());
        EXPECT_EQ(cursor_state().tool_mode, 0);
        EXPECT_EQ(ga_keyboard_state().key_state.last_scan_code, 0);
    }
}

TEST_F(KeyCommandsTest, EscInRoomEditWaitAsksTheShellToLeaveTheBuildStep)
{
    bool left = false;
    // Static so the captureless hook can reach this test's local flag; plain Esc in the fixture's
    // default state calls post_leave_build_command.
    static bool* flag;
    flag = &left;
    ui_hooks().post_leave_build_command = [] { *flag = true; };
    press(0, ESC);
    EXPECT_TRUE(left);
}

TEST_F(KeyCommandsTest, HeldWAsksForTheExtraStepsInASinglePlayerGame)
{
    uint8_t* keys = ga_keyboard_state().key_state.keys;
    // The held state comes from entry 17 of keys, not from the pressed code: with scan code 0 and
    // no modifier it sets single_extra_tick, with Ctrl it does not; the entry is cleared at the
    // end.
    keys[17] = 1;
    press(0, 0);
    EXPECT_EQ(game_clock().single_extra_tick, 1);
    game_clock().single_extra_tick = 0;
    press(CTRL, 0);
    EXPECT_EQ(game_clock().single_extra_tick, 0);
    keys[17] = 0;
}

TEST_F(KeyCommandsTest, EachFrameTakesTheFirstPressSoThatBoxesOpenedLaterSeeOnlyNewKeys)
{
    // Space closed the level-start box long ago: a screen or box that opens
    // later must not find it as its first press, with a key or without.
    GaKeyState& k = ga_keyboard_state().key_state;
    // Each case starts with first_press holding Space and expects it cleared, whether the frame's
    // key is none, Space itself or another key.
    for (const uint8_t key : {uint8_t{0}, SPACE, uint8_t{25}}) {
        k.first_press = SPACE;
        press(0, key);
        EXPECT_EQ(k.first_press, 0) << int(key);
    }
}

struct ScrollCase {
    std::vector<int> held;
    uint8_t bits;
};

TEST(HeldScrollBits, ArrowsSetTheirBitsAndOppositesCancel)
{
    // Four codes give bits 1, 2, 4 and 8, and a code plus 128 counts as its base code; opposite
    // pairs cancel, so 72 with 80 gives 0, 72 with 77 gives 1 | 8 = 9, and 72, 80 and 75 leave
    // only 4.
    const ScrollCase cases[] = {
        {{72}, 1},     {{80}, 2},     {{75}, 4},         {{77}, 8},           {{72 + 128}, 1}, {{72, 80}, 0},
        {{75, 77}, 0}, {{72, 77}, 9}, {{72, 80, 75}, 4}, {{72 + 128, 80}, 0}, {{}, 0},
    };
    for (const ScrollCase& c : cases) {
        uint8_t keys[256] = {};
        for (const int k : c.held)
            keys[k] = 1;
        EXPECT_EQ(held_scroll_bits(keys), c.bits);
    }
}

} // namespace
