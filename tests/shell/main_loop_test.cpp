#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "platform/display.h"
#include "platform/input.h"

#include "game/core/memory_areas.h"
#include "game/core/random.h"
#include "game/core/session.h"
#include "game/display/cursor.h"
#include "game/display/display.h"
#include "game/display/utilities.h"
#include "game/frontend/front_end.h"
#include "game/frontend/main_menu.h"
#include "game/session/commands.h"
#include "game/session/game_clock.h"
#include "game/session/net_pause.h"
#include "game/settings/options.h"
#include "game/shell/main_loop.h"
#include "game/shell/pause_shade.h"
#include "game/shell/startup.h"
#include "game/ui/panel/tutorial.h"
#include "game/ui/window_system.h"
#include "game/view/dirty_cells.h"
#include "game/view/world_view.h"
#include "library/keyboard.h"
#include "library/mouse.h"
#include "library/screen.h"
#include "shell_fixture.h"

namespace {

// A virtual clock that counts how the loop uses it.
class CountingClock : public platform::VirtualClock {
public:
    CountingClock() : VirtualClock(platform::virtual_clock_start()) {}
    uint32_t hundredths() override
    {
        ++reads;
        return VirtualClock::hundredths();
    }
    void sleep_ms(uint32_t ms) override
    {
        ++sleeps;
        slept_ms += ms;
        VirtualClock::sleep_ms(ms);
    }
    uint64_t reads = 0;
    uint64_t sleeps = 0;
    uint64_t slept_ms = 0;
};

struct MainLoopTest : ShellTest {
    CountingClock* counting = nullptr;

    void use_counting_clock()
    {
        auto c = std::make_unique<CountingClock>();
        counting = c.get();
        clock = c.get();
        platform::set_clock(std::move(c));
    }
    void go_network(int players)
    {
        player_state().player_count = static_cast<uint8_t>(players);
        for (int p = 0; p < players; ++p)
            session_state().players[p].active = 1;
    }
};

TEST_F(MainLoopTest, HeadlessRunOfNFramesTakesNTimes40msOfVirtualTimeBySleeping)
{
    use_counting_clock();
    // A game started from the command line, whose frames wait for nothing
    // but the frame's end.
    shell_options().direct_start = 1;
    main_loop_state().frame_limit = 250;
    run_game();
    const uint64_t reads = counting->reads;
    EXPECT_EQ(main_loop_state().frame_count, 250u);
    EXPECT_EQ(main_loop_state().quit, QUIT_PROGRAM);
    EXPECT_EQ(platform::clock().hundredths(), 250u * 4);
    // The wait sleeps once a frame for the rest of it: the loop never spins
    // on the clock.
    EXPECT_EQ(counting->slept_ms, 250u * 40);
    EXPECT_EQ(counting->sleeps, 250u);
    // Before the loop the game clock's start reads it once, and the level
    // start draws the three insurers of a one-player game from it.
    constexpr uint64_t START_READS = 4;
    EXPECT_LE(reads, 250u * 4 + START_READS);
}

TEST_F(MainLoopTest, WaitFrameKeepsTheTimeItReturnsAt)
{
    use_counting_clock();
    wait_frame(); // 0 -> 40
    clock->advance_ms(25);
    wait_frame(); // 65 -> 80
    EXPECT_EQ(main_loop_state().last_frame_time, 80u);
    // A frame that already took longer than 40 ms does not wait.
    clock->advance_ms(70);
    const uint64_t sleeps = counting->sleeps;
    wait_frame();
    EXPECT_EQ(counting->sleeps, sleeps);
    EXPECT_EQ(main_loop_state().last_frame_time, 150u);
}

TEST_F(MainLoopTest, DirectStartRunsTheGameModeAndTicks)
{
    shell_options().direct_start = 1;
    main_loop_state().frame_limit = 20;
    count_clocks_from_now();
    run_game();
    EXPECT_EQ(main_loop_state().mode, MODE_GAME);
    EXPECT_EQ(game_clock().tick, 20u); // the level starts at tick 1; the first frame reads 0 ms
    // Without a direct start the loop begins in the front end, which does not tick.
    init_game_state();
    main_loop_state().frame_limit = 20;
    run_game();
    EXPECT_EQ(main_loop_state().mode, MODE_FRONT_END);
    EXPECT_EQ(front_end_state().state, FRONT_END_ATTRACT) << "the title waits for the player";
    EXPECT_EQ(game_clock().call_count, 0u);
}

TEST_F(MainLoopTest, ATickLimitEndsTheLoopAfterTheFrameThatReachesIt)
{
    for (const uint32_t ticks : {5u, 12u}) {
        init_game_state();
        shell_options().direct_start = 1;
        main_loop_state().tick_limit = ticks;
        count_clocks_from_now();
        run_game();
        EXPECT_EQ(game_clock().tick, ticks);
        EXPECT_EQ(main_loop_state().mode, MODE_GAME);
    }
}

// A screen's own loop (the final letter) goes on while the quit word leads
// to the front end, and stops at the program's end: its frame limit, or a
// bound in game ticks, which the loop's still clock would never reach.
TEST_F(MainLoopTest, AScreensOwnLoopRunsToTheFrameLimitWhateverTheQuitWordSays)
{
    MainLoopState& m = main_loop_state();
    m.quit = QUIT_TO_FRONT_END;
    m.frame_limit = m.frames_run + 3;
    const uint32_t frames = m.frame_count;
    EXPECT_TRUE(run_screen_frame());
    EXPECT_TRUE(run_screen_frame());
    EXPECT_FALSE(run_screen_frame()) << "the third frame reaches the limit";
    EXPECT_EQ(m.frame_count, frames + 3);
    EXPECT_EQ(m.quit, QUIT_TO_FRONT_END) << "the way back stays for the main loop";

    m.frame_limit = 0;
    m.quit = QUIT_PROGRAM;
    EXPECT_FALSE(run_screen_frame());
    m.quit = QUIT_NONE;
    EXPECT_TRUE(run_screen_frame());
    m.tick_limit = game_clock().tick + 1000;
    EXPECT_FALSE(run_screen_frame());
}

TEST_F(MainLoopTest, ADriftTickChangesTheSeedAndOneMapByteOnceAfterItsFrame)
{
    const struct {
        uint32_t drift; // 0: none
        uint32_t ticks;
        bool drifted;
    } cases[] = {{0, 8, false}, {5, 8, true}, {8, 8, true}, {9, 8, false}};
    std::vector<uint32_t> seeds;
    std::vector<std::vector<uint8_t>> maps;
    for (const auto& c : cases) {
        init_game_state();
        shell_options().direct_start = 1;
        main_loop_state().tick_limit = c.ticks;
        main_loop_state().drift_tick = c.drift;
        count_clocks_from_now();
        run_game();
        EXPECT_EQ(main_loop_state().drift_tick, c.drifted ? 0u : c.drift) << c.drift;
        seeds.push_back(random_state().main_seed);
        const MemoryArea& map = memory_areas().areas[AREA_MAP];
        maps.emplace_back(map.data, map.data + map.size);
    }
    for (size_t i = 1; i < std::size(cases); ++i) {
        const bool drifted = cases[i].drifted;
        EXPECT_EQ(seeds[i] != seeds[0], drifted) << cases[i].drift;
        size_t differing = 0;
        for (size_t b = 0; b < maps[0].size(); ++b)
            differing += maps[i][b] != maps[0][b];
        EXPECT_EQ(differing, drifted ? 1u : 0u) << cases[i].drift;
    }
}

TEST_F(MainLoopTest, QuitToFrontEnd)
{
    // After a direct start, leaving the game ends the program.
    shell_options().direct_start = 1;
    main_loop_state().mode = MODE_GAME;
    view_state().anim_tables_loaded = 1;
    main_loop_state().quit = QUIT_TO_FRONT_END;
    window_state().open_kind = 11;
    ASSERT_TRUE(run_frame());
    EXPECT_EQ(main_loop_state().world_steps, 0u); // no world step once quitting
    EXPECT_EQ(main_loop_state().mode, MODE_FRONT_END);
    EXPECT_EQ(front_end_state().state, FRONT_END_AFTER_GAME_STATE);
    EXPECT_EQ(window_state().open_kind, WINDOW_NONE);
    EXPECT_EQ(main_loop_state().quit, QUIT_TO_FRONT_END);

    // Otherwise the loop goes on in the front end.
    shell_options().direct_start = 0;
    main_loop_state().mode = MODE_GAME;
    main_loop_state().quit = QUIT_TO_FRONT_END;
    ASSERT_TRUE(run_frame());
    EXPECT_EQ(main_loop_state().quit, QUIT_NONE);
    EXPECT_EQ(main_loop_state().mode, MODE_FRONT_END);
}

TEST_F(MainLoopTest, NetworkGameStartedGoesOn)
{
    main_loop_state().mode = MODE_FRONT_END;
    main_loop_state().quit = QUIT_GAME_STARTED;
    ASSERT_TRUE(run_frame());
    EXPECT_EQ(main_loop_state().quit, QUIT_NONE);
    EXPECT_EQ(shell_options().start_at_level, 1);
    EXPECT_EQ(main_loop_state().new_frame, 1);
}

TEST_F(MainLoopTest, AnyOtherQuitValueEndsTheLoop)
{
    for (uint16_t quit : {uint16_t{QUIT_PROGRAM}, uint16_t{7}}) {
        main_loop_state().quit = quit;
        main_loop_state().frame_limit = 100;
        const uint32_t frames = main_loop_state().frame_count;
        run_game();
        EXPECT_EQ(main_loop_state().frame_count, frames) << quit;
    }
}

// A display whose window the player closes after a number of pumps.
struct ClosingDisplay : platform::Display {
    int pumps_left;
    explicit ClosingDisplay(int pumps) : pumps_left(pumps) {}
    void pump() override
    {
        if (pumps_left > 0 && --pumps_left == 0)
            request_close();
    }
};

TEST_F(MainLoopTest, ClosingTheWindowEndsTheLoopAsTheProgramsQuit)
{
    platform::set_display(std::make_unique<ClosingDisplay>(5));
    ASSERT_EQ(GaScreenSetup(MODE_640_480_8, 640, 480, nullptr), 1); // onto the new card
    platform::set_pump_hook([] { platform::display().pump(); });
    main_loop_state().frame_limit = 1000;
    run_game();
    platform::set_pump_hook(nullptr);
    EXPECT_EQ(main_loop_state().quit, QUIT_PROGRAM);
    EXPECT_GT(main_loop_state().frame_count, 0u);
    EXPECT_LT(main_loop_state().frame_count, 1000u);
    // Back onto a card whose window stays open, for whatever runs next.
    platform::set_display(nullptr);
    EXPECT_EQ(GaScreenSetup(MODE_640_480_8, 640, 480, nullptr), 1);
}

TEST_F(MainLoopTest, FailedResolutionChangeEndsTheLoopAtOnce)
{
    display_layer().refuse_modes = 1;
    main_loop_state().pending_resolution = 1;
    main_loop_state().frame_limit = 100;
    run_game();
    EXPECT_EQ(main_loop_state().frame_count, 0u);
    EXPECT_EQ(main_loop_state().quit, QUIT_NONE);
    EXPECT_EQ(startup_state().exit_reason, 3);
}

TEST_F(MainLoopTest, ResolutionChangeMovesThePointer)
{
    cursor_state().pointer_kind = 5;
    pointer_install(0, 639, 479);
    main_loop_state().pending_resolution = 1;
    ASSERT_TRUE(run_frame());
    EXPECT_EQ(main_loop_state().pending_resolution, 0);
    EXPECT_EQ(startup_state().video_mode, 1);
    EXPECT_EQ(ga_screen().pointer_x, 319);
    EXPECT_EQ(ga_screen().pointer_y, 199); // 479 x 5 / 12
    EXPECT_EQ(display_layer().pointer_kind, 5);
    EXPECT_EQ(GaMouseIsInstalled(), 1);

    ASSERT_TRUE(change_resolution(13));
    EXPECT_EQ(ga_screen().pointer_x, 638);
    EXPECT_EQ(ga_screen().pointer_y, 477); // 199 x 12 / 5
    // Setting the mode that is already set leaves the pointer where it is.
    ASSERT_TRUE(change_resolution(13));
    EXPECT_EQ(ga_screen().pointer_x, 638);
    EXPECT_FALSE(change_resolution(2));
    EXPECT_EQ(startup_state().video_mode, 13);
}

TEST_F(MainLoopTest, ModifierByteFromTheKeyTable)
{
    struct Case {
        int key;
        uint8_t modifiers;
    };
    const Case cases[] = {{42, 1}, {54, 1}, {29, 2}, {157, 2}, {56, 4}, {184, 4}, {30, 0}, {170, 0}};
    uint8_t* keys = ga_keyboard_state().key_state.keys;
    for (const Case& c : cases) {
        keys[c.key] = 0x11;
        EXPECT_EQ(read_modifier_keys(), c.modifiers) << c.key;
        keys[c.key] = 0;
    }
    keys[54] = keys[157] = keys[56] = 1;
    EXPECT_EQ(read_modifier_keys(), 7);
}

TEST_F(MainLoopTest, UnknownDialogClosesItself)
{
    for (uint16_t dialog : {0, 1, 2, 3, 4, 5, 6, 7, 13}) {
        main_loop_state().dialog_number = dialog;
        run_fullscreen_dialog();
        EXPECT_EQ(local_command().code, 0) << dialog;
    }
    for (uint16_t dialog : {8, 12, 14, 999}) {
        main_loop_state().dialog_number = dialog;
        run_fullscreen_dialog();
        EXPECT_EQ(local_command().code, CMD_CLOSE_DIALOG) << dialog;
        local_command().code = 0;
    }
}

TEST_F(MainLoopTest, WorldModesAt640CopyOnlyDirtyCells)
{
    struct Case {
        uint16_t mode;
        int video_mode;
        uint8_t whole_frames;
        uint32_t whole_copies;
    };
    const Case cases[] = {{MODE_GAME, 13, 0, 0},       {MODE_GAME_MODAL, 13, 0, 0}, {MODE_GAME, 13, 2, 1},
                          {MODE_GAME, 1, 0, 1},        {MODE_FRONT_END, 13, 0, 1},  {MODE_DIALOG, 13, 0, 1},
                          {MODE_FRONT_END, 13, 3, 1}};
    for (const Case& c : cases) {
        ASSERT_TRUE(set_video_mode(nullptr, c.video_mode));
        main_loop_state().mode = c.mode;
        main_loop_state().whole_frames = c.whole_frames;
        // The main menu draws into the work buffer and shows nothing itself.
        front_end_state().state = MENU_CONTINUE;
        const uint32_t before = display_layer().whole_copies;
        ASSERT_TRUE(run_frame());
        EXPECT_EQ(display_layer().whole_copies - before, c.whole_copies) << c.mode << "/" << c.video_mode;
        EXPECT_EQ(main_loop_state().whole_frames, c.whole_frames ? c.whole_frames - 1 : 0);
    }
}

// The pause shade falls on each pixel once. A paused frame shades the
// cells it copies; the next frame gets their pixels as drawn back before
// anything draws, so a cell drawn again in part (a box over a corner of it)
// is shaded from the picture itself, a cell nothing draws keeps its shaded
// picture on the screen, and a still paused picture copies nothing. Once
// unpaused the picture goes to the screen unshaded.
TEST_F(MainLoopTest, ThePauseShadeFallsOnEachPixelOnce)
{
    ASSERT_TRUE(set_video_mode(nullptr, 13));
    GaScreen& s = ga_screen();
    ASSERT_NE(s.video_memory, nullptr);
    // A translucency table whose every row darkens: x to x / 2 + 3, which
    // shaded twice is another colour for nearly every x.
    std::vector<uint8_t> table(65536);
    for (size_t i = 0; i < table.size(); ++i)
        table[i] = static_cast<uint8_t>((i & 0xFF) / 2 + 3);
    uint8_t* const kept_table = s.translucency_table;
    s.translucency_table = table.data();
    std::vector<uint8_t> picture(640 * 480);
    for (size_t i = 0; i < picture.size(); ++i)
        picture[i] = static_cast<uint8_t>(i * 7 + i / 640 * 3);
    std::copy(picture.begin(), picture.end(), s.work_buffer);
    const auto shaded = [&table](const std::vector<uint8_t>& p) {
        std::vector<uint8_t> out(p.size());
        for (size_t i = 0; i < p.size(); ++i)
            out[i] = table[p[i]];
        return out;
    };
    const auto box = [&picture, &s] {
        for (int y = 40; y < 50; ++y)
            for (int x = 40; x < 50; ++x)
                picture[static_cast<size_t>(y) * 640 + x] = s.work_buffer[y * 640 + x] = 200;
        mark_screen_dirty(40, 40, 50, 50, 3);
    };
    const auto frame = [](const std::function<void()>& draw) {
        ++main_loop_state().frame_count;
        lift_pause_shade();
        draw();
        draw_pause_shade();
        copy_dirty_cells();
        return platform::display().frame();
    };
    dirty_grid_reset();
    game_clock().paused = 1;
    EXPECT_TRUE(frame([] {}) == shaded(picture)) << "the first paused frame shades the whole picture";
    // (The box goes into the picture when the frame draws it.)
    std::vector<uint8_t> shown = frame(box);
    EXPECT_TRUE(shown == shaded(picture)) << "a box drawn on the picture, shaded once";
    for (int n = 0; n < 3; ++n) {
        shown = frame(box);
        EXPECT_TRUE(shown == shaded(picture)) << "the box drawn again, frame " << n;
    }
    for (int n = 0; n < 3; ++n)
        frame([] {});
    const uint32_t writes = s.video_writes;
    EXPECT_TRUE(frame([] {}) == shaded(picture));
    EXPECT_EQ(s.video_writes, writes) << "a still paused picture copies nothing";
    EXPECT_TRUE(std::equal(picture.begin(), picture.end(), s.work_buffer,
                           [&table](uint8_t drawn, uint8_t buffer) { return table[drawn] == buffer; }))
        << "what the pointer is drawn over is the shaded picture, copied or not";
    game_clock().paused = 0;
    EXPECT_TRUE(frame([] {}) == picture) << "unpaused, the picture as drawn";
    s.translucency_table = kept_table;
}

TEST_F(MainLoopTest, PaletteRequestsInOrder)
{
    static const uint8_t fade_to[768] = {1};
    static const uint8_t at_once[768] = {2};
    MainLoopState& m = main_loop_state();
    m.pending_palette = fade_to;
    ASSERT_TRUE(run_frame());
    EXPECT_EQ(display_layer().palette, fade_to);
    EXPECT_EQ(interface_colours().current_palette, fade_to);
    EXPECT_EQ(m.pending_palette, nullptr);

    m.fade_to_black = 1;
    ASSERT_TRUE(run_frame());
    EXPECT_EQ(display_layer().palette, nullptr);
    EXPECT_EQ(m.fade_to_black, 0);

    // All three in one frame: the immediate palette is served last.
    m.pending_palette = fade_to;
    m.fade_to_black = 1;
    m.immediate_palette = at_once;
    ASSERT_TRUE(run_frame());
    EXPECT_EQ(display_layer().palette, at_once);
    EXPECT_EQ(interface_colours().current_palette, at_once);
    EXPECT_EQ(m.immediate_palette, nullptr);
}

TEST_F(MainLoopTest, PendingInformationBoxWaitsForAQuietGameScreen)
{
    MainLoopState& m = main_loop_state();
    struct Case {
        const char* what;
        void (*set)();
    };
    const Case blocked[] = {
        {"front end", [] { main_loop_state().mode = MODE_FRONT_END; }},
        {"window open", [] { window_state().person_window_open = 1; }},
        {"carrying staff", [] { cursor_state().tool_mode = TOOL_CARRY_STAFF; }},
        {"info box open", [] { cursor_state().tool_mode = TOOL_INFO_BOX; }},
        {"tutorial", [] { tutorial_state().running = 1; }},
    };
    for (const Case& c : blocked) {
        m.mode = MODE_GAME;
        window_state_reset();
        cursor_state_reset();
        tutorial_state_reset();
        c.set();
        m.info_level_start = 1;
        ASSERT_TRUE(run_frame());
        EXPECT_EQ(m.info_level_start, 1) << c.what;
    }
    m.mode = MODE_GAME;
    window_state_reset();
    cursor_state_reset();
    tutorial_state_reset();
    ASSERT_TRUE(run_frame());
    EXPECT_EQ(m.info_level_start, 0);

    // In a network game the message goes first, then the network box.
    go_network(2);
    m.info_network = 4;
    m.info_net_message = 3;
    show_pending_info_box();
    EXPECT_EQ(m.info_net_message, 0);
    EXPECT_EQ(m.info_network, 4);
    show_pending_info_box();
    EXPECT_EQ(m.info_network, 0);
}

TEST_F(MainLoopTest, LevelEndSubStates)
{
    MainLoopState& m = main_loop_state();
    run_level_end();
    EXPECT_EQ(m.level_end_state, 1);
    EXPECT_EQ(game_clock().paused, 1);

    go_network(3);
    m.level_end_state = 0;
    game_clock().paused = 0;
    run_level_end();
    EXPECT_EQ(m.level_end_state, 2);
    EXPECT_EQ(m.level_end_players, 3);
    EXPECT_EQ(game_clock().paused, 1);

    m.level_end_state = 3;
    run_level_end();
    EXPECT_EQ(m.level_end_state, 4);
}

TEST_F(MainLoopTest, DisplayAwayPausesTheLocalPlayerInANetworkGame)
{
    MainLoopState& m = main_loop_state();
    NetPauseState& pause = net_pause_state();
    m.mode = MODE_GAME;
    display_layer().inactive = 1;
    check_display_active(); // single player: nothing
    EXPECT_EQ(local_command().code, 0);
    EXPECT_EQ(m.mode, MODE_GAME);

    go_network(2);
    check_display_active();
    EXPECT_EQ(local_command().code, CMD_NET_PAUSE);
    EXPECT_EQ(pause.flags[0], 1);
    EXPECT_EQ(pause.saved_mode, MODE_GAME);
    EXPECT_EQ(m.mode, MODE_NETWORK_WAIT);

    // While the local flag is 1 the wait screen keeps the clock running.
    const uint32_t ticks = game_clock().tick;
    ASSERT_TRUE(run_frame());
    EXPECT_EQ(game_clock().tick, ticks + 1);
    EXPECT_EQ(m.sim_flag, 1);

    display_layer().inactive = 0;
    check_display_active();
    EXPECT_EQ(local_command().code, CMD_NET_RESUME);
    EXPECT_EQ(m.whole_frames, 15);

    // Another player already paused: the local flag becomes 2 and the wait
    // screen does not tick.
    net_pause_state_reset();
    pause.flags[1] = 2;
    m.mode = MODE_GAME;
    display_layer().inactive = 1;
    check_display_active();
    EXPECT_EQ(pause.flags[0], 2);
    const uint32_t ticks2 = game_clock().tick;
    ASSERT_TRUE(run_frame());
    EXPECT_EQ(game_clock().tick, ticks2);
}

TEST_F(MainLoopTest, AnInputScriptSwitchesTheDisplayAwayAndBack)
{
    std::string error;
    auto script = platform::make_script_input("0 display off\n200 display on\n", {}, &error);
    ASSERT_TRUE(script) << error;
    platform::set_input(std::move(script));
    MainLoopState& m = main_loop_state();
    m.mode = MODE_GAME;
    go_network(2);
    platform::pump_input();
    EXPECT_FALSE(display_is_active());
    check_display_active();
    EXPECT_EQ(local_command().code, CMD_NET_PAUSE);
    clock->advance_ms(200);
    platform::pump_input();
    EXPECT_TRUE(display_is_active());
    check_display_active();
    EXPECT_EQ(local_command().code, CMD_NET_RESUME);
}

// The tests' time away from the display: off after the frame whose tick
// reaches the set tick, back after the set number of frames more, once.
TEST_F(MainLoopTest, TheDisplayGoesAwayAtItsTickForItsFrames)
{
    const struct {
        uint32_t tick, frames; // 0: none
        uint32_t ticks_a_frame;
        int first_off, last_off; // frames (from 0) after which the display is away; -1 none
    } cases[] = {{0, 0, 1, -1, -1}, {3, 1, 1, 3, 3}, {3, 4, 1, 3, 6}, {5, 2, 2, 3, 4}, {40, 2, 1, -1, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE("tick " + std::to_string(c.tick) + ", frames " + std::to_string(c.frames));
        init_game_state();
        platform::input().switch_display(false);
        MainLoopState& m = main_loop_state();
        m.display_away_tick = c.tick;
        m.display_away_frames = c.frames;
        for (int f = 0; f < 20; ++f) {
            game_clock().tick = static_cast<uint32_t>(f) * c.ticks_a_frame;
            ASSERT_TRUE(run_inner_frame());
            EXPECT_EQ(platform::input().display_switched_off(), f >= c.first_off && f <= c.last_off && c.first_off >= 0)
                << "after frame " << f;
        }
    }
    platform::input().switch_display(false);
}

TEST_F(MainLoopTest, DisplayAwayDuringAnotherPlayersPauseKeepsTheModeToReturnTo)
{
    MainLoopState& m = main_loop_state();
    NetPauseState& pause = net_pause_state();
    go_network(2);
    m.mode = MODE_GAME;
    net_pause(1);
    ASSERT_EQ(m.mode, MODE_NETWORK_WAIT);
    display_layer().inactive = 1;
    check_display_active();
    EXPECT_EQ(local_command().code, CMD_NET_PAUSE);
    EXPECT_EQ(pause.flags[0], 2);
    EXPECT_EQ(pause.saved_mode, MODE_GAME);
    // The last resume returns to the game, not to the wait screen.
    net_pause(0);
    net_resume(1);
    net_resume(0);
    EXPECT_EQ(m.mode, MODE_GAME);
}

} // namespace
