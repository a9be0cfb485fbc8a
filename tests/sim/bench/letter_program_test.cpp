// The end-of-level letter in the whole program: a level whose goal is met
// from the start is won at the first quarter's end; the letter types out,
// the player accepts it (or stays), and the recording plays back to the
// state the recorded run ended in.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "game/core/command_codes.h"
#include "game/display/main_loop_state.h"
#include "game/shell/hooks.h"
#include "game/sim/outcome.h"
#include "game/ui/screens/level_end.h"
#include "game/ui/ui_hooks.h"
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

} // namespace
