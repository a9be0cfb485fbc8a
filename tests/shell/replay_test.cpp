// Replays: recording a scripted run of the main loop and playing it back,
// the frame layout in the file, the seed check, and the ends of a file.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "commands_fixture.h"
#include "game/core/interaction.h"
#include "game/core/random.h"
#include "game/display/display.h"
#include "game/session/replay.h"
#include "game/settings/diagnostics.h"
#include "game/settings/options.h"
#include "game/world/things.h"
#include "library/files.h"
#include "library/keyboard.h"
#include "library/memory.h"

namespace {

constexpr const char* REPLAY_1 = "SAVE/PLAY.R1";

struct ReplayTest : CommandsTest {
    void SetUp() override
    {
        CommandsTest::SetUp();
        ASSERT_EQ(GaDirCreate("SAVE"), 1);
    }

    // A fresh program run, as from the command line with -R1 or -P1: the
    // same clock, heap and state every time; the files stay.
    void start_run(ReplayMode mode)
    {
        close_replay_file();
        free_memory_areas();
        reset_every_state_topic();
        GaKeyboardStateReset();
        GaMemoryStateReset();
        ASSERT_EQ(GaMemorySetup(), 1);
        init_game_state();
        shell_options().replay_number = 1;
        shell_options().record_flag = mode == REPLAY_RECORD;
        shell_options().playback_flag = mode == REPLAY_PLAYBACK;
        ASSERT_EQ(init_game(), 0);
        restart_clock();
        // The level as its start would leave it.
        for (int p = 0; p < MAX_PLAYERS; ++p) {
            hospital(p).in_game = IN_GAME;
            hospital(p).balance = 50000;
            hospital(p).policy_guess_threshold = 90;
        }
        control_block()->day = 1;
        // The staff members whose pay claims the script refuses.
        for (int s : {12, 14}) {
            thing_record(s)->kind = THING_STAFF;
            thing_record(s)->owner = 0;
        }
        random_state().main_seed = RANDOM_LEVEL_SEED;
        interaction_block().tertiary_seed = 99;
        main_loop_state().mode = MODE_GAME;
        count_clocks_from_now();
    }

    static std::vector<uint8_t> file_bytes(const char* name)
    {
        std::vector<uint8_t> bytes(static_cast<size_t>(GaFileLength(name)));
        if (!bytes.empty()) {
            EXPECT_EQ(GaFileLoadAt(name, bytes.data()), static_cast<int>(bytes.size()));
        }
        return bytes;
    }
    static void write_file(const char* name, const std::vector<uint8_t>& bytes)
    {
        ASSERT_EQ(GaFileSaveAt(name, bytes.data(), static_cast<uint32_t>(bytes.size())), static_cast<int>(bytes.size()));
    }
};

// The recorded player's input: commands that change the clock, the main
// stream and the hospitals, the pointer, the tool mode and draws from the
// third stream (whose seed is in the interaction block).
struct ScriptStep {
    int frame;
    uint8_t code;
    uint16_t a1, a2;
};

const ScriptStep SCRIPT[] = {
    {3, CMD_SET_SPEED, 20, 0},     {9, CMD_TAKE_LOAN, 0, 0},       {15, CMD_REFUSE_RAISE, 12, 0},
    {16, CMD_REFUSE_RAISE, 14, 0}, {30, CMD_SET_SPEED, 50, 0},     {31, CMD_SET_POLICY, 1, 40},
    {44, CMD_TOGGLE_PAUSE, 0, 0},  {60, CMD_TOGGLE_PAUSE, 0, 0},   {61, CMD_SET_SPEED, 30, 0},
    {80, CMD_SET_SPEED, 1, 0},     {95, CMD_RAISE_CHARGE, 7, 20},  {110, CMD_SET_SPEED, 40, 0},
    {120, CMD_REPAY_LOAN, 0, 0},   {140, CMD_SKIP_TO_MONTH_END, 0, 0}, {170, CMD_SET_SPEED, 50, 0},
};

void play_script(int frame)
{
    for (const ScriptStep& s : SCRIPT)
        if (s.frame == frame)
            post_local_command(s.code, s.a1, s.a2);
    pointer_install(0, (frame * 37) % 640, (frame * 11) % 480);
    cursor_state().tool_mode = static_cast<uint16_t>(frame % 5);
    if (frame % 7 == 0)
        tertiary_random();
}

constexpr int FRAMES = 200;

struct Point {
    int x = 0;
    int y = 0;
};

Point pointer_at()
{
    Point p;
    pointer_position(p.x, p.y);
    return p;
}

TEST_F(ReplayTest, PlaybackRepeatsEverySeedAndTheFinalState)
{
    start_run(REPLAY_RECORD);
    ASSERT_EQ(replay_state().mode, REPLAY_RECORD);
    std::vector<uint32_t> recorded;
    for (int f = 0; f < FRAMES; ++f) {
        play_script(f);
        ASSERT_TRUE(run_frame());
        recorded.push_back(random_state().main_seed);
    }
    const uint32_t recorded_hash = state_hash();
    const int pointer_x = pointer_at().x;
    const uint32_t recorded_ticks = game_clock().tick;
    EXPECT_EQ(player_details().game_speed, SPEED_MAX);
    EXPECT_EQ(+hospital(0).loan, 0);
    EXPECT_EQ(+hospital(0).policy_send_home_threshold, 40);

    // The file: 405 bytes a frame, no header; each frame opens with the
    // posted record and ends with the seed.
    const std::vector<uint8_t> bytes = file_bytes(REPLAY_1);
    ASSERT_EQ(bytes.size(), 405u * FRAMES);
    EXPECT_EQ(bytes[405 * 30 + 5], CMD_SET_SPEED);
    EXPECT_EQ(bytes[405 * 30 + 6], 50);
    EXPECT_EQ(bytes[405 * 29 + 5], CMD_NONE);
    // The seed is the one the frame's commands ran with: the first frame
    // does not tick; later ones tick before the commands run, and the
    // refused raises draw after the seed was taken.
    auto seed_of = [&bytes](int frame) {
        uint32_t seed = 0;
        std::memcpy(&seed, &bytes[405 * static_cast<size_t>(frame) + 401], 4);
        return seed;
    };
    EXPECT_EQ(seed_of(0), RANDOM_LEVEL_SEED);
    for (int f = 1; f < 30; ++f) {
        if (f == 15 || f == 16)
            EXPECT_NE(seed_of(f), recorded[static_cast<size_t>(f)]) << f;
        else
            EXPECT_EQ(seed_of(f), recorded[static_cast<size_t>(f)]) << f;
    }
    int16_t tool = 0;
    std::memcpy(&tool, &bytes[405 * 13 + 23], 2);
    EXPECT_EQ(tool, 13 % 5);
    int32_t x = 0;
    std::memcpy(&x, &bytes[405 * 13 + 15], 4);
    EXPECT_EQ(x, 13 * 37);

    // Playing it back with other live input gives the same frames.
    start_run(REPLAY_PLAYBACK);
    ASSERT_EQ(replay_state().mode, REPLAY_PLAYBACK);
    for (int f = 0; f < FRAMES; ++f) {
        post_local_command(CMD_SET_SPEED, 10); // overridden by the file
        pointer_install(0, 3, 3);
        ASSERT_TRUE(run_frame());
        ASSERT_EQ(random_state().main_seed, recorded[static_cast<size_t>(f)]) << "frame " << f;
    }
    EXPECT_EQ(screen_message().frames, 0);
    EXPECT_EQ(replay_state().frames, static_cast<uint32_t>(FRAMES));
    EXPECT_EQ(game_clock().tick, recorded_ticks);
    EXPECT_EQ(pointer_at().x, pointer_x);
    EXPECT_EQ(state_hash(), recorded_hash);
}

TEST_F(ReplayTest, ChangedSeedShowsOutOfSyncAndPlaybackGoesOn)
{
    start_run(REPLAY_RECORD);
    for (int f = 0; f < 50; ++f) {
        play_script(f);
        ASSERT_TRUE(run_frame());
    }
    close_replay_file();
    std::vector<uint8_t> bytes = file_bytes(REPLAY_1);
    bytes[405 * 20 + 401] ^= 1;
    write_file(REPLAY_1, bytes);

    start_run(REPLAY_PLAYBACK);
    for (int f = 0; f < 20; ++f)
        ASSERT_TRUE(run_frame());
    EXPECT_EQ(screen_message().frames, 0);
    ASSERT_TRUE(run_frame());
    EXPECT_STREQ(screen_message().text, "PLAYBACK OUT OF SYNC");
    EXPECT_EQ(screen_message().frames, 200);
    // The seed is only compared: the run and its commands go on.
    for (int f = 21; f < 50; ++f)
        ASSERT_TRUE(run_frame());
    EXPECT_EQ(replay_state().frames, 50u);
    EXPECT_EQ(player_details().game_speed, SPEED_MAX);
}

TEST_F(ReplayTest, PlaybackAtAnotherSpeedDiverges)
{
    start_run(REPLAY_RECORD);
    for (int f = 0; f < 30; ++f)
        ASSERT_TRUE(run_frame());

    start_run(REPLAY_PLAYBACK);
    player_details().game_speed = 5;
    for (int f = 0; f < 30; ++f)
        ASSERT_TRUE(run_frame());
    EXPECT_STREQ(screen_message().text, PLAYBACK_OUT_OF_SYNC);
    EXPECT_EQ(replay_state().frames, 30u);
}

TEST_F(ReplayTest, EndOfFileEndsPlaybackAndTheLiveInputTakesOver)
{
    // Three whole frames and the start of a fourth, built by hand: the
    // fourth asks for the maximum speed but never arrives whole.
    std::vector<uint8_t> bytes(405 * 3 + 100, 0);
    ReplayFrame f{};
    f.record.code = CMD_SET_SPEED;
    f.record.arg1 = 50;
    std::memcpy(&bytes[405 * 3], &f, 100);
    write_file(REPLAY_1, bytes);

    start_run(REPLAY_PLAYBACK);
    for (int i = 0; i < 3; ++i) {
        post_local_command(CMD_SET_SPEED, 10);
        ASSERT_TRUE(run_frame());
    }
    EXPECT_EQ(player_details().game_speed, 25);
    EXPECT_EQ(replay_state().mode, REPLAY_PLAYBACK);
    post_local_command(CMD_SET_SPEED, 20);
    ASSERT_TRUE(run_frame());
    EXPECT_EQ(replay_state().mode, REPLAY_NONE);
    EXPECT_EQ(replay_state().handle, -1);
    EXPECT_EQ(replay_state().frames, 3u);
    EXPECT_EQ(player_details().game_speed, 5);
}

TEST_F(ReplayTest, PlayedBackPointerStaysOnTheScreen)
{
    std::vector<uint8_t> bytes(405 * 2, 0);
    ReplayFrame f{};
    f.pointer_x = -5;
    f.pointer_y = 100000;
    std::memcpy(&bytes[0], &f, sizeof f);
    f.pointer_x = 2000000000;
    f.pointer_y = -2000000000;
    std::memcpy(&bytes[405], &f, sizeof f);
    write_file(REPLAY_1, bytes);

    start_run(REPLAY_PLAYBACK);
    ASSERT_TRUE(run_frame());
    EXPECT_EQ(pointer_at().x, 0);
    EXPECT_EQ(pointer_at().y, 479);
    ASSERT_TRUE(run_frame());
    EXPECT_EQ(pointer_at().x, 639);
    EXPECT_EQ(pointer_at().y, 0);
}

TEST_F(ReplayTest, BadRecordFromAReplayChangesNothing)
{
    std::vector<uint8_t> bytes;
    const std::vector<CommandRecord>& bad = bad_records();
    for (const CommandRecord& r : bad) {
        // Everything but the record as the live run has it (the saved words
        // of the interaction block at their defaults).
        ReplayFrame f{};
        f.record = r;
        f.interaction = interaction_block();
        f.interaction.tertiary_seed = 99;
        const auto* p = reinterpret_cast<const uint8_t*>(&f);
        bytes.insert(bytes.end(), p, p + sizeof f);
    }
    write_file(REPLAY_1, bytes);

    start_run(REPLAY_PLAYBACK);
    game_clock().paused = 1; // no ticks: the world only changes by commands
    for (const CommandRecord& r : bad) {
        const uint32_t before = state_hash_for_test();
        process_commands();
        EXPECT_EQ(state_hash_for_test(), before) << int(r.code) << " " << +r.arg1 << " " << +r.arg2;
    }
}

TEST_F(ReplayTest, RecordingWithoutASaveFolderMakesIt)
{
    ASSERT_EQ(GaDirRemove("SAVE"), 1);
    start_run(REPLAY_RECORD);
    EXPECT_EQ(replay_state().mode, REPLAY_RECORD);
    ASSERT_TRUE(run_frame());
    close_replay_file();
    EXPECT_EQ(GaFileLength(REPLAY_1), static_cast<int>(sizeof(ReplayFrame))); // the frame run
}

TEST_F(ReplayTest, AReplayThatCannotBeWrittenOrReadIsNoneAndTheGameRunsOn)
{
    // A file where the folder should be: no folder can be made there.
    ASSERT_EQ(GaDirRemove("SAVE"), 1);
    ASSERT_EQ(GaFileSaveAt("SAVE", "x", 1), 1);
    start_run(REPLAY_RECORD);
    EXPECT_EQ(replay_state().mode, REPLAY_NONE);
    EXPECT_EQ(replay_state().handle, -1);
    ASSERT_TRUE(run_frame());
    // And a replay that is not there plays nothing.
    start_run(REPLAY_PLAYBACK);
    EXPECT_EQ(replay_state().mode, REPLAY_NONE);
    ASSERT_TRUE(run_frame());
}

TEST_F(ReplayTest, ReplayNumberNamesTheFile)
{
    close_replay_file();
    shell_options().replay_number = 7;
    shell_options().record_flag = 1;
    ASSERT_TRUE(open_replay_file());
    process_commands();
    process_commands();
    close_replay_file();
    EXPECT_EQ(GaFileLength("save/play.r7"), 810);
}

} // namespace
