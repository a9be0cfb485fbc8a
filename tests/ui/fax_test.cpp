// The fax screen: its answer buttons, who answers and how it closes, a fax
// over another, and the keypad's hidden codes.
#include <gtest/gtest.h>

#include <string>

#include "game/core/players.h"
#include "game/ui/key_commands.h"
#include "game/ui/panels.h"
#include "game/ui/screens/fax.h"
#include "game/ui/window_rects.h"
#include "game/world/sounds.h"
#include "library/keyboard.h"
#include "ui_fixture.h"

namespace {

// Each test starts from a reset fax screen, the game mode and a text bank whose entries name their
// own list and index, so a label read back shows which entry the screen chose.
struct Fax : UiTest {
    void SetUp() override
    {
        UiTest::SetUp();
        // List 0 (the chat codes), then one list a message kind: three
        // answers for list 3 (patient calls), two or one elsewhere.
        std::vector<std::string> s = {"code", "..", "."};
        for (int list = 1; list <= 9; ++list) {
            // Worked: list 3 gets three answers, lists 2, 6 and 8 one, and lists 1, 4, 5, 7 and 9
            // two, so the lists differ in length and each list's place in the sequence depends on
            // every list before it.
            const int answers = list == 3 ? 3 : list == 2 || list == 6 || list == 8 ? 1 : 2;
            for (int a = 0; a < answers; ++a)
                s.push_back("Answer " + std::to_string(list) + "." + std::to_string(a));
            s.push_back("!");
            for (int t = 0; t < 7; ++t)
                s.push_back("Text " + std::to_string(list) + "." + std::to_string(t));
            s.push_back(".");
        }
        // All ten lists go in as one sequence under the one key.
        set_texts({{43, s}});
        fax_state_reset();
        // Starting in MODE_GAME lets the tests see an open switch to MODE_FAX and a close come
        // back.
        main_loop_state().mode = MODE_GAME;
    }
    // One step at tick now follows the open; the first test expects FAX_RUNNING after it, and the
    // idle-close test passes now as the start of its wait.
    void open(int type, uint16_t value, uint16_t delay, uint32_t now = 10)
    {
        open_fax(local_player(), type, value, delay);
        fax_screen_step_at(now);
    }
    // Fakes a left-button release at (x, y) and steps the screen at tick 11, one after open's
    // default of 10, so the release is seen on that step.
    void click(int x, int y, uint32_t now = 11)
    {
        GaScreen& s = ga_screen();
        s.release_left = 1;
        s.last_release_x = x;
        s.last_release_y = y;
        fax_screen_step_at(now);
    }
    void click_answer(int i, uint32_t now = 11)
    {
        const FaxState& f = fax_state();
        // Two pixels inside the answer's top-left corner keeps the click within the button.
        click(f.answer_x + 2, f.answer_y[i] + 2, now);
    }
    void press_key(int key)
    {
        // Assumes the keypad's rectangles lie in key order from UI_RECT_FAX_KEY_184, with
        // FAX_KEY_FIRST's key at that first one; the click lands one pixel inside the top-left
        // corner.
        const UiRect& r = WINDOW_LAYOUT_HIGH.rects[UI_RECT_FAX_KEY_184 + key - FAX_KEY_FIRST];
        click(r.x1 + 1, r.y1 + 1);
    }
};

TEST_F(Fax, ThreeAnswersStackUpwardFromTheTextWindowsFoot)
{
    open(FAX_PATIENT_CALL, 5, 0);
    const FaxState& f = fax_state();
    EXPECT_EQ(main_loop_state().mode, MODE_FAX);
    EXPECT_EQ(f.step, FAX_RUNNING);
    ASSERT_EQ(f.answers, 3);
    const UiRect& text = WINDOW_LAYOUT_HIGH.rects[UI_RECT_FAX_TEXT];
    // The text rectangle's x2 and y2 are inclusive, hence the + 1: the answers' right edge meets
    // the text window's right edge.
    EXPECT_EQ(f.answer_x + f.answer_w, text.x2 + 1);
    // The bottom answer ends 5 pixels above the text window's foot, and each one above sits
    // answer_h + 5 higher, so the gap between buttons is also 5.
    EXPECT_EQ(f.answer_y[2] + f.answer_h + 5, text.y2 + 1);
    EXPECT_EQ(f.answer_y[1], f.answer_y[2] - (f.answer_h + 5));
    EXPECT_EQ(f.answer_y[0], f.answer_y[1] - (f.answer_h + 5));
    EXPECT_STREQ(fax_answer_label(FAX_PATIENT_CALL, 0), "Answer 3.0");
    EXPECT_EQ(sounds.back(), Sound::FAX_OPEN);
}

TEST_F(Fax, OnlyTheLocalPlayerOpensIt)
{
    // A fax for any other player leaves the mode and the reset fax type untouched.
    open_fax(local_player() + 1, FAX_PATIENT_CALL, 5, 0);
    EXPECT_EQ(main_loop_state().mode, MODE_GAME);
    EXPECT_EQ(fax_state().type, 0);
}

TEST_F(Fax, AnEnabledAnswerPostsTheReplyWithTheMessageValue)
{
    for (int i = 0; i < 3; ++i) {
        posted.clear();
        open(FAX_PATIENT_CALL, 77, 0);
        // All bits set, so the mask disables no answer.
        fax_state().choice_mask = 0xFFFF;
        click_answer(i);
        ASSERT_EQ(posted.size(), 1u) << i;
        // The reply carries the answer's index as its first argument and the message value, 77, as
        // its second.
        EXPECT_EQ(posted[0], (PostedCommand{CMD_FAX_REPLY, static_cast<uint16_t>(i), 77}));
        // Closes the fax so the next pass opens a fresh one.
        restore_ui_mode();
    }
}

TEST_F(Fax, ADisabledAnswerIgnoresThePointer)
{
    open(FAX_PATIENT_CALL, 77, 0);
    // Only bit 1 cleared: answer 1 is disabled while answer 2 still posts, so bit i gates answer
    // i.
    fax_state().choice_mask = static_cast<uint16_t>(~0x02);
    click_answer(1);
    EXPECT_TRUE(posted.empty());
    click_answer(2);
    EXPECT_EQ(posted.size(), 1u);
}

TEST_F(Fax, AFaxThatMustBeAnsweredIgnoresEscSpaceCloseAndIdleness)
{
    // Delay 0 with this kind, then each way out in turn: two scan codes, the close key, and a step
    // at 5000, far past the 400-tick wait.
    open(FAX_EPIDEMIC, 0, 0);
    ga_keyboard_state().key_state.last_scan_code = 1;
    fax_screen_step_at(20);
    ga_keyboard_state().key_state.last_scan_code = 57;
    fax_screen_step_at(21);
    press_key(FAX_KEY_CLOSE);
    fax_screen_step_at(5000);
    EXPECT_EQ(fax_state().step, FAX_RUNNING);
    EXPECT_EQ(main_loop_state().mode, MODE_FAX);
}

TEST_F(Fax, AResultClosesAfter400IdleTicksAndMovingRestartsTheWait)
{
    // Opened at tick 100; at 500, 400 ticks on, it still runs.
    open(FAX_VIP_VERDICT, 0, FAX_RESULT_CLOSE_DELAY, 100);
    fax_screen_step_at(500);
    EXPECT_EQ(fax_state().step, FAX_RUNNING);
    // Moving the pointer before the step at 501 restarts the wait from 501: at 901, 400 ticks on,
    // it still runs, and at 902, 401 on, the leave starts.
    point(50, 60);
    fax_screen_step_at(501);
    fax_screen_step_at(901);
    EXPECT_EQ(fax_state().step, FAX_RUNNING);
    fax_screen_step_at(902);
    EXPECT_EQ(fax_state().step, FAX_LEAVE);
    // The leave takes one more step before the game mode returns.
    fax_screen_step_at(903);
    EXPECT_EQ(main_loop_state().mode, MODE_GAME);
}

TEST_F(Fax, EscClosesAResult)
{
    open(FAX_EMERGENCY_RESULT, 0, FAX_RESULT_CLOSE_DELAY);
    ga_keyboard_state().key_state.last_scan_code = 1;
    fax_screen_step_at(12);
    EXPECT_EQ(fax_state().step, FAX_LEAVE);
    EXPECT_EQ(sounds.back(), Sound::CLOSE);
}

TEST_F(Fax, AFaxOverAnotherBringsTheFirstBack)
{
    open(FAX_PATIENT_CALL, 33, 0);
    // The second fax covers the first, which is kept with its value.
    open(FAX_VIP_VERDICT, 0, FAX_RESULT_CLOSE_DELAY);
    EXPECT_EQ(fax_state().type, FAX_VIP_VERDICT);
    press_key(FAX_KEY_CLOSE);
    // Closing the cover brings the first back at FAX_SET_UP with its value 33, and the mode stays
    // MODE_FAX.
    fax_screen_step_at(12);
    EXPECT_EQ(main_loop_state().mode, MODE_FAX);
    EXPECT_EQ(fax_state().type, FAX_PATIENT_CALL);
    EXPECT_EQ(fax_state().value, 33);
    EXPECT_EQ(fax_state().step, FAX_SET_UP);
}

TEST_F(Fax, ADiseaseCallsFirstAnswerClosesWithoutACommand)
{
    open(FAX_DISEASE_CALL, 9, 0);
    // This kind's first answer closes the fax and posts nothing, even with the mask left as
    // opened.
    click_answer(0);
    EXPECT_TRUE(posted.empty());
    EXPECT_EQ(fax_state().step, FAX_LEAVE);
}

TEST_F(Fax, APatientMessagesAnswersAre40To42)
{
    open(FAX_PATIENT, 12, 0);
    fax_state().choice_mask = 0xFFFF;
    click_answer(1);
    ASSERT_EQ(posted.size(), 1u);
    // Unlike the patient call, the reply's first argument is not the answer's index: answer 1
    // gives FAX_PATIENT_GUESS.
    EXPECT_EQ(posted[0], (PostedCommand{CMD_FAX_REPLY, FAX_PATIENT_GUESS, 12}));
}

TEST_F(Fax, KeypadCodes)
{
    // One key sequence, the sounds the send gives after its tones, and how many digits are held
    // just before the send.
    struct Case {
        std::vector<int> keys;
        std::vector<Sound> sounds; // after the tones
        uint8_t stored;          // digits held before the send
    };
    // The fifth case presses seven keys but holds six, so the seventh sounds a tone and is not
    // stored; the third case's send yields two match sounds.
    const Case cases[] = {
        {{194, 188, 190, 185}, {Sound::FAX_MATCH}, 4},
        {{194, 188, 190, 185, 186}, {Sound::FAX_NO_MATCH}, 5},
        {{188, 191, 186}, {Sound::FAX_MATCH, Sound::FAX_MATCH}, 3},
        {{}, {Sound::FAX_NO_MATCH}, 0},
        {{185, 186, 187, 188, 189, 190, 191}, {Sound::FAX_NO_MATCH}, 6},
    };
    for (const Case& k : cases) {
        open(FAX_EMERGENCY_RESULT, 0, FAX_RESULT_CLOSE_DELAY);
        sounds.clear();
        // Each key plays its tone at once; the digits are checked only on the send below.
        for (int key : k.keys)
            fax_keypad_button(key);
        EXPECT_EQ(fax_state().digit_count, k.stored);
        // One tone for each key, the unstored seventh included.
        ASSERT_EQ(sounds.size(), k.keys.size());
        // The tone is FAX_TONE advanced by the key's distance from 185: key 188 gives offset 3.
        for (size_t i = 0; i < k.keys.size(); ++i)
            EXPECT_EQ(sounds[i], sound_after(Sound::FAX_TONE, k.keys[i] - 185));
        sounds.clear();
        // In every case, even with no digits, 184 gives only the match or no-match sounds, empties
        // the held digits and leaves hidden_code at 0.
        fax_keypad_button(184);
        EXPECT_EQ(sounds, k.sounds);
        EXPECT_EQ(fax_state().digit_count, 0);
        EXPECT_EQ(key_command_state().hidden_code, 0);
        restore_ui_mode();
    }
    open(FAX_EMERGENCY_RESULT, 0, FAX_RESULT_CLOSE_DELAY);
    sounds.clear();
    // These two keys play the plain tone and store no digit.
    fax_keypad_button(195);
    fax_keypad_button(196);
    EXPECT_EQ(sounds, (std::vector<Sound>{Sound::FAX_TONE, Sound::FAX_TONE}));
    EXPECT_EQ(fax_state().digit_count, 0);
    // Through the keypad's regions: a digit and a send.
    sounds.clear();
    // Through press_key: 188 plays its tone, and 197 sends the one digit, which gives no match.
    press_key(188);
    press_key(197);
    EXPECT_EQ(sounds, (std::vector<Sound>{sound_after(Sound::FAX_TONE, 3), Sound::FAX_NO_MATCH}));
}

} // namespace
