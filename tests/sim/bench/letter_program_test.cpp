// The end-of-level letter in the whole program: a level whose goal is met
// from the start is won at the first quarter's end; the letter types out,
// the player accepts it (or stays), and the recording plays back to the
// state the recorded run ended in.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "game/core/command_codes.h"
#include "game/core/rodadezi.h"
#include "game/display/main_loop_state.h"
#include "game/frontend/front_end.h"
#include "game/settings/options.h"
#include "game/shell/hooks.h"
#include "game/sim/outcome.h"
#include "game/ui/screens/level_end.h"
#include "game/ui/ui_hooks.h"
#include "library/screen.h"
#include "tests/sim/bench/sim_bench.h"

namespace {

constexpr size_t REPLAY_FRAME = 405;
constexpr int FRAMES = 2800;

struct Recorded {
    std::vector<uint8_t> codes; // the local player's command, a frame each
    std::vector<uint16_t> a1;
    std::vector<uint16_t> tools; // the tool mode, a frame each
};

struct LetterProgram : SimBench {
    static ControlBlock& books() { return *control_block(); }
    Recorded read_replay(const std::filesystem::path& folder)
    {
        const std::vector<uint8_t> bytes = program_file(folder, "save/PLAY.R1");
        Recorded r;
        for (size_t at = 0; at + REPLAY_FRAME <= bytes.size(); at += REPLAY_FRAME) {
            r.codes.push_back(bytes[at + 5]);
            r.a1.push_back(static_cast<uint16_t>(bytes[at + 6] | bytes[at + 7] << 8));
            r.tools.push_back(static_cast<uint16_t>(bytes[at + 23] | bytes[at + 24] << 8));
        }
        return r;
    }
};

// Balance 40,000 or more wins; the hospital starts with 50,000.
const std::vector<std::string> WON_FROM_THE_START = {"#win_criteria[0].Criteria.MaxMin.Value.Bound.Group 2 1 40000 0 1",
                                                     "#towns[1].StartCash 50000"};

// The answer travels as a command: whoever executes it on the winner's
// machine (the player's click, or a replay) carries it out there.
TEST_F(LetterProgram, TheLettersAnswerIsCarriedOutByItsCommand)
{
    start(BenchLevel::with_level_lines(WON_FROM_THE_START));
    install_ui_hooks();
    static int accepted_level;
    accepted_level = -1;
    ui_hooks().accept_level_end = [](int level, int32_t) { accepted_level = level; };
    letter_state_reset();
    level_outcome().outcome = LEVEL_WON;
    set_end_of_level_letter_state(LETTER_TYPING);
    post(0, CMD_LETTER_CHOICE, LETTER_CHOICE_STAY);
    process_commands();
    EXPECT_EQ(letter_state().step, LETTER_IDLE);
    EXPECT_EQ(letter_state().continued, 1);
    EXPECT_EQ(+level_outcome().skip_check, 1);
    EXPECT_EQ(+level_outcome().outcome, LEVEL_UNDECIDED);
    EXPECT_EQ(+command_state().last[0].code, CMD_LETTER_CHOICE);
    EXPECT_EQ(accepted_level, -1);

    set_end_of_level_letter_state(LETTER_TYPING);
    post(0, CMD_LETTER_CHOICE, LETTER_CHOICE_ACCEPT);
    process_commands();
    EXPECT_EQ(letter_state().step, LETTER_IDLE);
    EXPECT_EQ(accepted_level, 2);
    EXPECT_EQ(+command_state().last[0].code, CMD_END_BUILD) << "accepting ends the build step as the level changes";
    // With no letter waiting the answer is only copied.
    post(0, CMD_LETTER_CHOICE, LETTER_CHOICE_ACCEPT);
    process_commands();
    EXPECT_EQ(+command_state().last[0].code, CMD_LETTER_CHOICE);
    EXPECT_EQ(letter_state().continued, 1);
}

// The pointer starts in the screen's middle (320, 240); the script moves it
// onto a button of the letter while the game runs and clicks long after the
// letter has typed itself out.
struct Answer {
    const char* what;
    uint16_t choice;
    int dx;
};

TEST_F(LetterProgram, TheAnswerToAWonLevelsLetterPlaysBackToTheRecordedState)
{
    write_level_set(BenchLevel::with_level_lines(WON_FROM_THE_START));
    const Answer answers[] = {{"accept", LETTER_CHOICE_ACCEPT, -90}, {"stay", LETTER_CHOICE_STAY, 90}};
    for (const Answer& a : answers) {
        SCOPED_TRACE(a.what);
        const auto folder = program_folder();
        const std::string input = std::string(CLOSE_BRIEFING) + "3000 press 5\n+200 release 5\n4000 move " +
                                  std::to_string(a.dx) + " 170\n110000 click left\n";
        const ProgramRun recorded = run_program(folder, {"-L1", "-R1"}, FRAMES, input);
        ASSERT_EQ(recorded.exit_code, 0) << recorded.output;
        ASSERT_FALSE(recorded.hash.empty()) << recorded.output;
        const Recorded r = read_replay(folder);
        // The letter came at the first quarter's end, and the answer long
        // after it, once: a frame's command carried it.
        size_t letter = 0;
        while (letter < r.tools.size() && r.tools[letter] != LETTER_TOOL_MODE)
            ++letter;
        ASSERT_LT(letter, r.tools.size()) << "the letter never showed";
        std::vector<size_t> answered;
        for (size_t i = 0; i < r.codes.size(); ++i)
            if (r.codes[i] == CMD_LETTER_CHOICE) {
                answered.push_back(i);
                EXPECT_EQ(r.a1[i], a.choice);
            }
        ASSERT_EQ(answered.size(), 1u);
        EXPECT_GT(answered[0], letter + 300) << "the letter had typed itself out";
        EXPECT_NE(r.tools.back(), LETTER_TOOL_MODE) << "the letter is gone";

        const ProgramRun played = run_program(folder, {"-L1", "-P1"}, FRAMES);
        EXPECT_EQ(played.output.find("PLAYBACK OUT OF SYNC"), std::string::npos) << played.output;
        EXPECT_EQ(played.hash, recorded.hash);
    }
}

// A level that the letter ends leads to the front end by its own way: a lost
// level back to the main menu, the last level won through the credits. Neither
// keeps the game that ended as the one the main menu's continue item resumes.
TEST_F(LetterProgram, AnEndedLevelGoesToTheFrontEndAndKeepsNoGameToContinue)
{
    struct Case {
        const char* what;
        int level;
        uint8_t outcome;
        uint8_t step;
        uint16_t answer; // the letter's answer, 0 for a click after the loss
        uint8_t front_end_step;
    };
    const Case cases[] = {
        {"lost", 1, LEVEL_LOST, LETTER_LOST, 0, FRONT_END_AFTER_GAME},
        {"last level won", 12, LEVEL_WON, LETTER_TYPING, LETTER_CHOICE_ACCEPT, FRONT_END_CREDITS_ENTER},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        start(BenchLevel::with_level_lines(WON_FROM_THE_START));
        install_ui_hooks();
        shell_options().level_number = static_cast<uint8_t>(c.level);
        main_loop_state().mode = MODE_LEVEL_END;
        letter_state_reset();
        level_outcome().outcome = c.outcome;
        set_end_of_level_letter_state(c.step);
        if (c.answer) {
            post(0, CMD_LETTER_CHOICE, c.answer);
            process_commands();
        } else {
            end_of_level_letter_step(); // the loss's movie and line
            ASSERT_EQ(letter_state().step, LETTER_AFTER_LOSS);
            ga_screen().release_left = 1;
            end_of_level_letter_step();
        }
        EXPECT_EQ(main_loop_state().mode, MODE_FRONT_END);
        EXPECT_EQ(front_end_state().state, c.front_end_step);
        EXPECT_EQ(main_loop_state().quit, QUIT_NONE) << "the quit word would save the game to continue";
    }
}

// The loss is told by a line over its movie; a data set without the movie
// (the sample set has none) still tells it, over a clear screen, instead of
// leaving the hospital's last picture standing still with nothing said.
TEST_F(LetterProgram, ALostLevelWithoutItsMovieStillShowsItsLine)
{
    start(BenchLevel::with_level_lines(WON_FROM_THE_START));
    install_ui_hooks();
    main_loop_state().mode = MODE_LEVEL_END;
    letter_state_reset();
    level_outcome().outcome = LEVEL_LOST;
    set_end_of_level_letter_state(LETTER_LOST);
    constexpr uint8_t PLAY = 33; // the hospital's picture before the loss
    GaScreenClear(PLAY);
    end_of_level_letter_step();
    ASSERT_EQ(letter_state().step, LETTER_AFTER_LOSS);
    ASSERT_NE(letter_state().caption[0], '\0') << "a line was chosen";
    const GaScreen& s = ga_screen();
    auto at = [&](int x, int y) { return s.work_buffer[y * s.screen_width + x]; };
    EXPECT_NE(at(5, s.screen_height - 5), PLAY) << "the screen is cleared";
    // The line stands centred at y 131: a band of rows with the font's ink.
    int ink = 0;
    for (int y = 131; y < 131 + 30; ++y)
        for (int x = 0; x < s.screen_width; ++x)
            ink += at(x, y) != at(5, s.screen_height - 5) && at(x, y) != PLAY;
    EXPECT_GT(ink, 20) << "the line is drawn";
}

// Balance 1,000,000 or less loses; no cure is had in a few days.
const std::vector<std::string> LOST_AT_THE_YEAR_END = {
    "#win_criteria[0].Criteria.MaxMin.Value.Bound.Group 4 1 1000 0 1",
    "#lose_criteria[0].Criteria.MaxMin.Value.Bound.Group 2 0 1000000 0 1"};

// The same from outside: the program started from a game saved on the last
// day of the year shows the hall of fame and the awards, loses the level, and
// after a click shows the main menu (drawn at 320 x 200); the save folder has
// no game to continue.
TEST_F(LetterProgram, AProgramThatLosesALevelShowsTheMainMenu)
{
    start(BenchLevel::with_level_lines(LOST_AT_THE_YEAR_END));
    books().month = 11;
    books().day = 31;
    ASSERT_TRUE(save(3));
    const auto folder = program_folder();
    // The pointer goes to the top left corner and from there onto the close
    // button of the two year-end screens (602, 449), which a click closes in
    // turn; the third click goes on from the loss.
    std::string input;
    for (const char* at : {"8000", "12000", "16000"})
        input += std::string(at) + " move -3000 -3000\n+40 move 602 449\n+40 down left\n+80 up left\n";
    const ProgramRun r = run_program(folder, {"-S", "-G3"}, 500, input, LEVEL_SET, "HOSPITAL_FRAME_DUMP=last.bmp");
    ASSERT_EQ(r.exit_code, 0) << r.output;
    EXPECT_EQ(program_picture(folder, "last.bmp").width, 320) << "the main menu is drawn at 320 x 200";
    EXPECT_FALSE(std::filesystem::exists(folder / "save" / "BENCH.h99")) << "a lost game is not one to continue";
}

// A level played at 320 x 200 and won: the letter shows at 640 x 480, and
// the player who stays plays on at 320 x 200, the resolution chosen for the
// game. The script goes through the front end: the title, a name, the main
// menu's new game, the options page's small screen and start, a click on
// the briefing; then the maximum speed, and "stay" once the letter is up.
TEST_F(LetterProgram, StayingOnAWonLevelKeepsTheSmallScreen)
{
    write_level_set(BenchLevel::with_level_lines(WON_FROM_THE_START));
    const auto folder = program_folder();
    // The bench's set is the only one the options page offers.
    std::filesystem::remove(folder / "levels" / "FULL00.sam");
    const auto key = [](const char* at, const char* name) {
        return std::string(at) + " press " + name + "\n+80 release " + name + "\n";
    };
    const auto click = [](const char* at, int x, int y) {
        return std::string(at) + " move -3000 -3000\n+40 move " + std::to_string(x) + " " + std::to_string(y) +
               "\n+80 down left\n+80 up left\n";
    };
    std::string input = key("4000", "SPACE");
    for (const char* letter : {"B", "E", "N", "C", "H"})
        input += key("+400", letter);
    input += key("+800", "ENTER") + click("14000", 85, 30) + click("24000", 420, 357) + click("26000", 320, 416) +
             click("36000", 320, 300) + key("46000", "SPACE") + key("48000", "5") + click("124000", 410, 410);
    const ProgramRun r = run_program(folder, {"-R1"}, 3700, input, LEVEL_SET, "HOSPITAL_FRAME_DUMP=last.bmp");
    ASSERT_EQ(r.exit_code, 0) << r.output;
    const Recorded recorded = read_replay(folder);
    size_t stayed = 0;
    for (size_t i = 0; i < recorded.codes.size(); ++i)
        stayed += recorded.codes[i] == CMD_LETTER_CHOICE && recorded.a1[i] == LETTER_CHOICE_STAY;
    ASSERT_EQ(stayed, 1u) << "the letter came and the player stayed";
    const ProgramPicture picture = program_picture(folder, "last.bmp");
    EXPECT_EQ(picture.width, 320);
    EXPECT_EQ(picture.height, 200);
}

} // namespace
