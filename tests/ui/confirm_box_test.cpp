// The confirmation box: opened through its command, modal, answered by its
// buttons, by Esc or by a right click away from it, closed by the answer's
// command with the window open before given back; and in a network game
// both machines carrying out the answer in the same frame.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "game/core/rodadezi.h"
#include "game/core/session.h"
#include "game/core/state_hash.h"
#include "game/session/commands.h"
#include "game/shell/hooks.h"
#include "game/ui/confirm_box.h"
#include "game/ui/menus.h"
#include "game/world/sounds.h"
#include "net/network.h"
#include "tests/shell/machines.h"
#include "ui_fixture.h"

namespace {

struct ConfirmBox : UiTest {
    void SetUp() override
    {
        UiTest::SetUp();
        // Commands go to the local player's record, as in the game.
        install_ui_hooks();
        for (int p = 0; p < MAX_PLAYERS; ++p)
            rodadezi_record(p)->in_game = IN_GAME;
        main_loop_state().mode = MODE_GAME;
    }

    // The box asked for with these answers, and opened by its command.
    Window* ask(CommandTemplate yes, CommandTemplate no)
    {
        std::snprintf(confirm_box_state().text, CONFIRM_TEXT_SIZE, "SURE?");
        open_confirm_box(yes.code, yes.arg1, yes.arg2, no.code, no.arg1, no.arg2);
        EXPECT_EQ(local_command().code, CMD_OPEN_CONFIRM_BOX);
        process_commands();
        return window_of_kind(WINDOW_CONFIRM);
    }
    // A left click on the box's button `number`, over two frames.
    void click(Window* box, int number)
    {
        point_at(box, window_button(box, number));
        hold_left();
        frame();
        release_left();
        frame();
    }
    static PostedCommand command() { return {local_command().code, local_command().arg1, local_command().arg2}; }
};

constexpr CommandTemplate YES{CMD_QUIT, 0, 0};
constexpr CommandTemplate NO{CMD_CONFIRM_NO, 1, 0};

TEST_F(ConfirmBox, ItsCommandMakesTheGameModalWithTheBoxOpenAndTheMenuBarLocked)
{
    // A window opened through a command and a tool in hand before.
    load_window_sprites(WINDOW_HIRE, 1);
    window_state().open_kind = WINDOW_HIRE;
    set_cursor_for_action(ACTION_PLACE_OBJECT);
    Window* box = ask(YES, NO);
    EXPECT_EQ(main_loop_state().mode, MODE_GAME_MODAL);
    EXPECT_EQ(window_state().open_kind, WINDOW_CONFIRM);
    EXPECT_EQ(front_window(), box);
    EXPECT_EQ(count_windows(), 1) << "the window before is closed";
    EXPECT_EQ(menu_state().bar_locked, 1);
    EXPECT_EQ(confirm_box_state().saved_window, WINDOW_HIRE);
    EXPECT_EQ(confirm_box_state().saved_tool_mode, ACTION_PLACE_OBJECT);
    // The question is drawn in its rectangle, over the box's art.
    clear_screen();
    frame();
    const UiRect& r = ui_rect(UI_RECT_CONFIRM_TEXT);
    EXPECT_EQ(pixel(r.x1, r.y1), FONT_COLOUR);
    EXPECT_EQ(pixel(box->x + 1, box->y + 1), bank_colour(1));
}

TEST_F(ConfirmBox, YesAndNoPostTheirCommandsWithTheirSounds)
{
    const struct {
        bool low;
        int button;
        PostedCommand posted;
        Sound sound;
    } cases[] = {
        {false, CONFIRM_YES_HIGH, {CMD_QUIT, 0, 0}, Sound::CONFIRM},
        {false, CONFIRM_NO_HIGH, {CMD_CONFIRM_NO, 1, 0}, Sound::CLOSE},
        {true, CONFIRM_YES_LOW, {CMD_QUIT, 0, 0}, Sound::CONFIRM},
        {true, CONFIRM_NO_LOW, {CMD_CONFIRM_NO, 1, 0}, Sound::CLOSE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.low ? "320 x 200" : "640 x 480") << " button " << c.button);
        if (c.low)
            use_low_resolution();
        Window* box = ask(YES, NO);
        ASSERT_EQ(front_window(), box);
        sounds.clear();
        click(box, c.button);
        EXPECT_EQ(command(), c.posted);
        EXPECT_EQ(sounds, std::vector<Sound>{c.sound});
        local_command() = CommandRecord{};
        close_confirm_box(0);
    }
}

TEST_F(ConfirmBox, EscOrARightClickAwayAnswersNoAndARightClickOnTheBoxNothing)
{
    Window* box = ask(YES, NO);
    // A right click on the box.
    point(box->x + 5, box->y + 5);
    hold_right();
    confirm_box_keys();
    EXPECT_EQ(local_command().code, CMD_NONE);
    EXPECT_EQ(ga_screen().press_right, 1);
    release_right();
    frame();
    // Away from it: no, and the press is taken.
    point(20, 20);
    hold_right();
    confirm_box_keys();
    EXPECT_EQ(command(), (PostedCommand{CMD_CONFIRM_NO, 1, 0}));
    EXPECT_EQ(ga_screen().press_right, 0);
    release_right();
    frame();
    local_command() = CommandRecord{};
    // Esc.
    key(1, true);
    confirm_box_keys();
    EXPECT_EQ(command(), (PostedCommand{CMD_CONFIRM_NO, 1, 0}));
    EXPECT_EQ(ga_keyboard_state().key_state.first_press, 0);
    key(1, false);
    local_command() = CommandRecord{};
    // Esc after another key in an earlier frame (Shift, say): still no.
    key(42, true);
    confirm_box_keys();
    EXPECT_EQ(local_command().code, CMD_NONE);
    key(42, false);
    key(1, true);
    confirm_box_keys();
    EXPECT_EQ(command(), (PostedCommand{CMD_CONFIRM_NO, 1, 0}));
    key(1, false);
    local_command() = CommandRecord{};
    // Not while the box is not the window open.
    close_confirm_box(0);
    key(1, true);
    confirm_box_keys();
    EXPECT_EQ(local_command().code, CMD_NONE);
}

TEST_F(ConfirmBox, NoGivesBackTheWindowOpenBeforeWithItsToolMode)
{
    load_window_sprites(WINDOW_HIRE, 1);
    window_state().open_kind = WINDOW_HIRE;
    set_cursor_for_action(ACTION_PLACE_OBJECT);
    Window* box = ask(YES, NO);
    click(box, CONFIRM_NO_HIGH);
    process_commands();
    EXPECT_EQ(main_loop_state().mode, MODE_GAME);
    EXPECT_EQ(window_state().open_kind, WINDOW_HIRE);
    EXPECT_EQ(front_window(), window_of_kind(WINDOW_HIRE));
    EXPECT_EQ(count_windows(), 1);
    EXPECT_EQ(cursor_state().tool_mode, ACTION_PLACE_OBJECT);
    EXPECT_EQ(menu_state().bar_locked, 1) << "the hire window back locks the menus as when it first opened";
    // No without reopening: nothing comes back, the menus are free.
    load_window_sprites(WINDOW_HIRE, 1);
    box = ask(YES, {CMD_CONFIRM_NO, 0, 0});
    click(box, CONFIRM_NO_HIGH);
    process_commands();
    EXPECT_EQ(window_state().open_kind, WINDOW_NONE);
    EXPECT_EQ(count_windows(), 0);
    EXPECT_EQ(menu_state().bar_locked, 0);
    EXPECT_EQ(cursor_state().tool_mode, ACTION_PLACE_OBJECT) << "its command gives the tool mode back";
}

// Two machines: player 1 asks whether to leave the game and answers yes;
// the answer reaches both machines in the same frame, and both take the
// hospital out alike.
TEST_F(ConfirmBox, InANetworkGameBothMachinesCarryOutTheAnswerInTheSameFrame)
{
    static CommandRecord bus[MAX_PLAYERS];
    player_state().player_count = 2;
    for (int p = 0; p < MAX_PLAYERS; ++p)
        session_state().players[p].active = p < 2 ? 1 : 0;
    for (int p = 2; p < MAX_PLAYERS; ++p)
        rodadezi_record(p)->in_game = 0;
    network_seam().exchange = [](void* buffer, int size, const void*) {
        std::memcpy(buffer, bus, static_cast<size_t>(size) * MAX_PLAYERS);
    };
    Machine machines[2];
    uint8_t* original[AREA_COUNT];
    for (int i = 0; i < AREA_COUNT; ++i)
        original[i] = memory_areas().areas[i].data;
    for (int k = 0; k < 2; ++k) {
        player_state().local_player = k;
        machines[k].take();
    }
    // A frame: machine 1's interface steps (its own screen), then every
    // machine executes the same composite.
    const auto frame_of_both = [&](const auto& step) {
        std::memset(bus, 0, sizeof bus);
        machines[1].load();
        step();
        bus[1] = local_command();
        machines[1].save();
        std::vector<int> executed(2);
        for (int k = 0; k < 2; ++k) {
            machines[k].load();
            process_commands();
            executed[k] = command_state().last[1].code;
            machines[k].save();
        }
        EXPECT_EQ(executed[0], executed[1]);
        return executed[0];
    };
    Window* box = window_of_kind(WINDOW_CONFIRM);
    EXPECT_EQ(frame_of_both([] { open_confirm_box(CMD_PLAYER_QUITS, 1, 0, CMD_CONFIRM_NO, 0, 0); }),
              CMD_OPEN_CONFIRM_BOX);
    machines[1].load();
    EXPECT_EQ(window_state().open_kind, WINDOW_CONFIRM) << "open on the asking machine";
    machines[1].save();
    machines[0].load();
    EXPECT_EQ(window_state().open_kind, WINDOW_NONE) << "and on no other";
    machines[0].save();
    EXPECT_EQ(frame_of_both([&] {
                  point_at(box, window_button(box, CONFIRM_YES_HIGH));
                  hold_left();
                  frame();
              }),
              CMD_NONE);
    EXPECT_EQ(frame_of_both([&] {
                  release_left();
                  frame();
              }),
              CMD_PLAYER_QUITS);
    uint32_t hashes[2];
    for (int k = 0; k < 2; ++k) {
        machines[k].load();
        EXPECT_EQ(rodadezi_record(1)->in_game, 0) << "machine " << k;
        EXPECT_EQ(rodadezi_record(0)->in_game, IN_GAME) << "machine " << k;
        hashes[k] = state_hash();
    }
    EXPECT_EQ(hashes[0], hashes[1]);
    for (int i = 0; i < AREA_COUNT; ++i)
        memory_areas().areas[i].data = original[i];
    network_seam_reset();
}

} // namespace
