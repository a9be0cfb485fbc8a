/*
 * Checks the game clock both through whole main-loop frames and through direct game_tick calls. It
 * covers how the player's game speed turns 40 ms frames into ticks, which modes advance the world,
 * pause, the per-tick values drawn from the main random seed, the calendar steps and the speed
 * presets. Each test starts from ShellTest's state, with the clock counted from the moment SetUp
 * runs. Tests that call game_tick directly first move the fixture's clock on with advance_ms, so a
 * tick is due at the default speed.
 */
#include <gtest/gtest.h>

#include <vector>

#include "game/core/random.h"
#include "game/core/rodadezi.h"
#include "game/core/session.h"
#include "game/display/cursor.h"
#include "game/session/commands.h"
#include "game/session/game_clock.h"
#include "game/settings/player_details.h"
#include "game/shell/main_loop.h"
#include "game/sim/calendar.h"
#include "game/sim/level_tables.h"
#include "game/sim/sim_state.h"
#include "game/ui/menus.h"
#include "game/view/world_view.h"
#include "shell_fixture.h"

namespace {

// The clock is counted from SetUp's own moment, so the first frame of every test reads 0 ms; the
// speed tests' tick arithmetic starts from there.
struct GameClockTest : ShellTest {
    void SetUp() override
    {
        ShellTest::SetUp();
        count_clocks_from_now();
    }
    // Runs frames of the main loop in MODE_GAME with the world step enabled.
    void run_frames(int n)
    {
        main_loop_state().mode = MODE_GAME;
        view_state().anim_tables_loaded = 1;
        for (int i = 0; i < n; ++i)
            ASSERT_TRUE(run_frame());
    }
    uint32_t ticks() { return game_clock().tick; }
};

TEST_F(GameClockTest, Speed25TicksEveryFrame)
{
    // The first frame reads the clock at 0 ms, as long after "the last tick"
    // as the clock's start: no tick. From then on each 40 ms frame ticks.
    run_frames(1);
    EXPECT_EQ(ticks(), 0u);
    // Frames 2 to 11 read 40, 80 … 400 ms, and each is 40 ms after the last, which is exactly 1000
    // / 25, so each of the ten ticks and runs one world step.
    run_frames(10);
    EXPECT_EQ(ticks(), 10u);
    EXPECT_EQ(main_loop_state().world_steps, 10u);
}

TEST_F(GameClockTest, Speed22TicksOnlyOnce45msHavePassed)
{
    player_details().game_speed = 22;
    // Frames of 40 ms: a tick needs 1000 / 22 = 45 ms since the last one, so
    // after the first frame every second frame ticks (0, 40 skip, 80 tick...).
    std::vector<uint8_t> skipped;
    main_loop_state().mode = MODE_GAME;
    for (int i = 0; i < 6; ++i) {
        ASSERT_TRUE(run_frame());
        skipped.push_back(game_clock().tick_skipped);
    }
    // The clock reads 0 ms in frame 1 (last tick 0: skip), 40 (skip), 80 (tick), ...
    EXPECT_EQ(skipped, (std::vector<uint8_t>{1, 1, 0, 1, 0, 1}));
    // Only the frames at 80 and 160 ms were 45 ms or more past the last tick, so six frames give
    // two ticks.
    EXPECT_EQ(ticks(), 2u);
}

TEST_F(GameClockTest, Speed1TicksOnceASecond)
{
    player_details().game_speed = 1;
    run_frames(25 * 3);
    EXPECT_EQ(ticks(), 2u); // at 1000 and 2000 ms (the frames read 0..2960 ms)
}

TEST_F(GameClockTest, MaximumSpeedRunsThreeWorldStepsAndThreeTicksAFrame)
{
    change_game_speed(50);
    EXPECT_EQ(+player_details().game_speed, SPEED_MAX);
    run_frames(5);
    // Fifteen is three for each of the five frames, the first included, even though it reads 0 ms:
    // at this speed the tick does not wait on time.
    EXPECT_EQ(ticks(), 15u);
    EXPECT_EQ(main_loop_state().world_steps, 15u);
    EXPECT_EQ(game_clock().call_count, 15u);
}

TEST_F(GameClockTest, ForceMaximumHoldsTheSpeed)
{
    change_game_speed(50);
    // Lowering the speed by hand does not stick. Preset 50 left the force flag set, so the next
    // tick puts the speed back to SPEED_MAX.
    player_details().game_speed = 3;
    game_tick();
    EXPECT_EQ(+player_details().game_speed, SPEED_MAX);
}

TEST_F(GameClockTest, SingleExtraTickFiresRegardlessOfTimeForOneFrame)
{
    player_details().game_speed = 1;
    run_frames(1);
    const uint32_t before = ticks();
    game_clock().single_extra_tick = 1;
    run_frames(1);
    // The frame's own tick and the two extra ones, all with no time passed.
    EXPECT_EQ(ticks(), before + 3);
    EXPECT_EQ(game_clock().single_extra_tick, 0);
    // The flag was cleared after one frame, and at speed 1 the 80 ms this frame reads is short of
    // a second, so no tick is added.
    run_frames(1);
    EXPECT_EQ(ticks(), before + 3);
}

TEST_F(GameClockTest, NetworkGameTicksEverySimulatingFrame)
{
    player_state().player_count = 2;
    session_state().players[0].active = session_state().players[1].active = 1;
    // At speed 1, eight frames (0 to 280 ms) would give no tick. With two active players, every
    // frame ticks regardless, eight in eight.
    player_details().game_speed = 1;
    run_frames(8);
    EXPECT_EQ(ticks(), 8u);
}

TEST_F(GameClockTest, NonSimulatingModesDoNotTick)
{
    // One frame in each of these modes; call_count must still be 0 after each, so none of them
    // reaches the clock.
    for (uint16_t mode : {MODE_FRONT_END, MODE_LEVEL_START, MODE_NETWORK_SETUP, MODE_LOAD_SAVE, MODE_LEVEL_END,
                          MODE_GAME_SETUP, MODE_WIN_WAIT, MODE_BID}) {
        main_loop_state().mode = mode;
        ASSERT_TRUE(run_frame());
        EXPECT_EQ(game_clock().call_count, 0u) << mode;
    }
    // The simulating modes are checked only through mode_simulates; 7 and 200 stand for values
    // outside the set.
    for (uint16_t mode : {MODE_GAME, MODE_DIALOG, MODE_TOWN_MAP, MODE_FAX, MODE_GAME_MODAL})
        EXPECT_TRUE(mode_simulates(mode)) << mode;
    EXPECT_FALSE(mode_simulates(7));
    EXPECT_FALSE(mode_simulates(200));
}

TEST_F(GameClockTest, PauseStopsTicksButNotFramesOrCommands)
{
    run_frames(4);
    // Four frames give three ticks, as the first frame reads 0 ms.
    ASSERT_EQ(ticks(), 3u);
    ASSERT_EQ(main_loop_state().world_steps, 3u);
    game_clock().paused = 1;
    const uint32_t frames = main_loop_state().frame_count;
    const uint32_t seed = random_state().main_seed;
    local_command().code = CMD_TOGGLE_PAUSE;
    run_frames(1);
    // Commands were still processed: the record moved to the last-command one.
    EXPECT_EQ(command_state().last[0].code, CMD_TOGGLE_PAUSE);
    EXPECT_EQ(local_command().code, 0);
    run_frames(3);
    EXPECT_EQ(ticks(), 3u);
    EXPECT_EQ(main_loop_state().world_steps, 3u);
    EXPECT_EQ(random_state().main_seed, seed);
    // frame_count moved on by all four frames while ticks, world steps and the main seed stayed
    // where pausing left them.
    EXPECT_EQ(main_loop_state().frame_count, frames + 4);
}

TEST_F(GameClockTest, PerTickValuesDrawFromTheMainStreamInOrder)
{
    random_state().main_seed = RANDOM_LEVEL_SEED;
    level_tables().gbv.ModifyFreq = 7;
    game_clock().tick = 31;
    clock->advance_ms(40);
    // A copy of the state is stepped three times to predict the tick's three draws without
    // touching the real seed.
    RandomState copy = random_state();
    uint32_t s = copy.main_seed;
    const uint32_t r1 = random_step(s), r2 = random_step(s), r3 = random_step(s);
    game_tick();
    const GameClock& g = game_clock();
    EXPECT_EQ(g.tick, 32u);
    EXPECT_EQ(g.random_percent, r1 % 100);
    EXPECT_EQ(g.random_six, r2 % 6);
    EXPECT_EQ(g.random_one_to_four, (r3 & 3) + 1);
    // Tick 32: the low value is 32, and adding ModifyFreq 7 gives 39.
    EXPECT_EQ(g.tick_low, 32);
    EXPECT_EQ(g.tick_plus_modify, 39);
    // tick_div16 and tick_div32 are flags rather than quotients: 32 is a multiple of both, giving
    // 1, and tick 33 below gives tick_div16 0.
    EXPECT_EQ(g.tick_div16, 1);
    EXPECT_EQ(g.tick_div32, 1);
    // The seed ends exactly three steps on, so each tick draws three values and no more.
    EXPECT_EQ(random_state().main_seed, s);
    clock->advance_ms(40);
    game_tick();
    EXPECT_EQ(g.tick_div16, 0);
}

TEST_F(GameClockTest, ReceptionistCountdownStopsAtZero)
{
    sim_state().receptionist_countdown = 2;
    // Four ticks against a countdown of 2: it reaches 0 after two and stays there rather than
    // going below.
    for (int i = 0; i < 4; ++i) {
        clock->advance_ms(40);
        game_tick();
    }
    EXPECT_EQ(sim_state().receptionist_countdown, 0);
}

// The calendar steps, recorded with the tick they came in; the date steps
// then run as usual.
struct ClockCalls {
    // Each calendar step that ran, as a letter with the tick it ran on.
    std::vector<std::pair<char, uint32_t>> log;
};
// The step functions take no arguments, so they reach the log through this global; it is set only
// while the calendar test runs.
ClockCalls* g_calls = nullptr;
void note(char step) { g_calls->log.push_back({step, game_clock().tick}); }
void log_half_day() { note('h'); }
// The day, month and year loggers go on to the real steps, so the date moves as usual; the
// half-day and won loggers only record.
void log_new_day()
{
    note('d');
    new_day();
}
void log_end_of_month()
{
    note('m');
    end_of_month();
}
void log_end_of_year()
{
    note('y');
    end_of_year();
}
void log_won() { note('w'); }

TEST_F(GameClockTest, CalendarStepsFireOnTheirTicks)
{
    ClockCalls calls;
    g_calls = &calls;
    ControlBlock* c = control_block();
    ASSERT_NE(c, nullptr);
    c->day = 1;
    c->month = 0;
    calendar_steps() = CalendarSteps{log_half_day, log_new_day, log_end_of_month, log_end_of_year, log_won};
    auto tick = [&] {
        clock->advance_ms(40);
        game_tick();
    };
    // Ticks 1 to 49 bring only the half day at tick 25; the day ends at tick 50, a day being 50
    // ticks.
    for (int i = 0; i < 49; ++i)
        tick();
    EXPECT_EQ(calls.log, (std::vector<std::pair<char, uint32_t>>{{'h', 25}}));
    tick();
    EXPECT_EQ(calls.log.back(), (std::pair<char, uint32_t>{'d', 50}));
    EXPECT_EQ(+c->day, 2);

    // January has 31 days: day 32 comes at tick 31 x 50, and the month ends
    // in that same tick.
    calls.log.clear();
    // This runs to tick 1549, the last half day of day 31. Tick 1550 then ends January, day 1 of
    // month 1.
    while (game_clock().tick < 31 * 50 - 1)
        tick();
    EXPECT_EQ(+c->day, 31);
    EXPECT_EQ(calls.log.back().first, 'h');
    tick();
    EXPECT_EQ(calls.log.back(), (std::pair<char, uint32_t>{'m', 1550}));
    EXPECT_EQ(+c->day, 1);
    EXPECT_EQ(+c->month, 1);

    // February has 28: its end comes 28 days later. The end of March (month
    // 3 follows) checks for a won level; the month index moves with it.
    calls.log.clear();
    while (game_clock().tick < 1550 + 28 * 50)
        tick();
    EXPECT_EQ(calls.log.back(), (std::pair<char, uint32_t>{'m', 1550 + 1400}));
    EXPECT_EQ(+c->month, 2);
    calls.log.clear();
    while (c->month < 3)
        tick();
    EXPECT_EQ(calls.log.back().first, 'w');
    EXPECT_EQ(sim_state().month_index, 3);

    // After the twelfth month the year ends and no win check runs.
    c->month = 11;
    c->day = 31;
    calls.log.clear();
    while (c->month == 11)
        tick();
    ASSERT_GE(calls.log.size(), 2u);
    EXPECT_EQ(calls.log[calls.log.size() - 2].first, 'm');
    EXPECT_EQ(calls.log.back().first, 'y');
    EXPECT_EQ(+c->month, 0);
    EXPECT_EQ(+c->year, 1);
    // The global and the steps are reset so that later tests run the real calendar steps.
    g_calls = nullptr;
    calendar_steps_reset();
}

TEST_F(GameClockTest, PlayerCountersMoveOnAndTheOpeningCountdownOpensTheHospital)
{
    Rodadezi* r = rodadezi_record(0);
    ASSERT_NE(r, nullptr);
    r->staff_count_this_tick = 9;
    r->opening_countdown = 2;
    clock->advance_ms(40);
    // One tick moves this tick's staff count into last tick's and zeroes it, and takes the opening
    // countdown from 2 to 1.
    game_tick();
    EXPECT_EQ(+r->staff_count_last_tick, 9);
    EXPECT_EQ(+r->staff_count_this_tick, 0);
    EXPECT_EQ(+r->opening_countdown, 1);
    EXPECT_EQ(+r->open, 0);
    clock->advance_ms(40);
    game_tick();
    // The countdown reaching 0 opens the hospital; a third tick leaves it at 0.
    EXPECT_EQ(+r->opening_countdown, 0);
    EXPECT_EQ(+r->open, 1);
    clock->advance_ms(40);
    game_tick();
    EXPECT_EQ(+r->opening_countdown, 0);
    // Only player 0 counts in a single-player game.
    EXPECT_EQ(+rodadezi_record(1)->staff_count_last_tick, 0);
}

TEST_F(GameClockTest, DecidedNetworkGameWritesTheLocalCommand)
{
    player_state().player_count = 2;
    sim_state().game_decided = 1;
    // game_decided 1 writes a quit command with arg1 1; 2 writes CMD_GAME_DECIDED.
    game_tick();
    EXPECT_EQ(local_command().code, CMD_PLAYER_QUITS);
    EXPECT_EQ(+local_command().arg1, 1);
    sim_state().game_decided = 2;
    game_tick();
    EXPECT_EQ(local_command().code, CMD_GAME_DECIDED);
}

TEST_F(GameClockTest, SpeedPresets)
{
    struct Case {
        int code;
        int16_t before, after;
        uint8_t maximum;
        // mark is the one speed mark of five expected lit, from 1; 0 expects all five cleared.
        int mark; // 0: none
    };
    // Codes -1 and 1 step the speed by one, clamped at 1 and SPEED_MAX, marking 2 and 4. Codes 10
    // to 40 set 1, 5, 22 and 25 with marks 1 to 4. Code 50 sets SPEED_MAX, the force and repeat
    // values to 1 and mark 5. Unknown codes clear every mark but leave the speed and the 9s alone.
    const Case cases[] = {{-1, 25, 24, 0, 2},   {1, 25, 26, 0, 4},          {-1, 1, 1, 0, 2},
                          {1, SPEED_MAX, SPEED_MAX, 0, 4}, {10, 25, 1, 0, 1}, {20, 25, 5, 0, 2},
                          {30, 25, 22, 0, 3},   {40, 3, 25, 0, 4},          {50, 25, SPEED_MAX, 1, 5},
                          {7, 25, 25, 9, 0},    {0, 12, 12, 9, 0}};
    for (const Case& c : cases) {
        player_details().game_speed = c.before;
        // Starting the flags at 9 and the marks at 1 shows, for each case, what change_game_speed
        // writes and what it leaves.
        game_clock().force_max_speed = game_clock().repeat_steps = 9;
        for (uint8_t& m : menu_state().speed_marks)
            m = 1;
        change_game_speed(c.code);
        EXPECT_EQ(+player_details().game_speed, c.after) << c.code;
        EXPECT_EQ(game_clock().force_max_speed, c.maximum) << c.code;
        EXPECT_EQ(game_clock().repeat_steps, c.maximum) << c.code;
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(menu_state().speed_marks[i], c.mark == i + 1 ? 1 : 0) << c.code << " mark " << i + 1;
    }
}

TEST_F(GameClockTest, SpeedBelowOneFromAFileDoesNotDivideByZero)
{
    player_details().game_speed = 0;
    // Speed 0 acts here as speed 1 does: no tick at 0 ms, one after 1000 ms.
    game_tick();
    EXPECT_EQ(game_clock().tick_skipped, 1);
    clock->advance_ms(1000);
    game_tick();
    EXPECT_EQ(game_clock().tick, 1u);
}

} // namespace
