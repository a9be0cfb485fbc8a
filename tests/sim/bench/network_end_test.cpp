// The end of a network game on two machines: the winner's decision makes
// the other player quit; that machine shows the loss's movie on its way to
// the front end; the winner, left alone, reads the final letter in its own
// loop and goes to the front end when it accepts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/core/players.h"
#include "game/core/session.h"
#include "game/display/main_loop_state.h"
#include "game/settings/options.h"
#include "game/shell/hooks.h"
#include "game/sim/outcome.h"
#include "game/sim/sim_state.h"
#include "game/ui/screens/level_end.h"
#include "game/ui/string_lists.h"
#include "game/ui/ui_hooks.h"
#include "game/ui/window_tables.h"
#include "library/screen.h"
#include "tests/sim/bench/sim_bench.h"

namespace {

struct EndSeen {
    int machine = 0; // the machine whose commands run
    std::vector<int> movies[2];
    int to_front_end[2] = {};
    std::vector<uint16_t> shown; // the final letter's characters, a pass each
};
EndSeen& seen()
{
    static EndSeen s;
    return s;
}

constexpr int ACCEPT_PASS = 5;

struct NetworkEnd : SimBench {
    // The interface's hooks, the movies, the way out and the final
    // letter's passes watched. After the start, which indexed the texts
    // before the interface could read them: they are indexed again.
    static void install_watched_hooks()
    {
        install_ui_hooks();
        index_string_lists();
        seen() = EndSeen{};
        UiHooks& h = ui_hooks();
        h.play_level_end_movie = [](int n, const char*) {
            seen().movies[seen().machine].push_back(n);
            return 1;
        };
        h.leave_level_to_front_end = [] {
            ++seen().to_front_end[seen().machine];
            main_loop_state().quit = QUIT_TO_FRONT_END;
        };
        // The winner's own loop: the pointer clicks accept in its fifth pass.
        h.run_screen_frame = [] {
            seen().shown.push_back(letter_state().shown);
            if (seen().shown.size() == ACCEPT_PASS) {
                const UiRect& b = WINDOW_LAYOUT_HIGH.rects[UI_RECT_LT_ACCEPT];
                GaScreen& s = ga_screen();
                s.last_release_x = b.x1 + 2;
                s.last_release_y = b.y1 + 2;
                s.release_left = 1;
            }
            return seen().shown.size() < 50;
        };
    }
};

TEST_F(NetworkEnd, TheLoserSeesItsMovieAndTheWinnerReadsTheFinalLetterInItsOwnLoop)
{
    start(BenchLevel::hospitals(2));
    install_watched_hooks();
    start_machines(2);
    for (int k = 0; k < 2; ++k)
        machine_state(k, [] {
            main_loop_state().mode = MODE_GAME;
            letter_state_reset();
        });
    // Player 0 has won: its machine posts the decision. Each machine then
    // sends what its own game posted (player 1's quit).
    const auto script = [](int player, int f) {
        if (player == 0 && f == 0) {
            CommandRecord r{};
            r.code = CMD_GAME_DECIDED;
            return r;
        }
        return local_command();
    };
    const auto running = [](int k) { seen().machine = k; };
    run_machines(2, script, running);

    machine_state(1, [] {
        EXPECT_EQ(+sim_state().game_decided, 1) << "decided against player 1";
        EXPECT_EQ(main_loop_state().quit, QUIT_TO_FRONT_END);
        EXPECT_EQ(player_state().player_count, 1);
        EXPECT_EQ(letter_state().step, LETTER_IDLE);
    });
    ASSERT_EQ(seen().movies[1].size(), 1u) << "the loss's movie, then straight back";
    EXPECT_NE(seen().movies[1][0], 2);
    EXPECT_LT(seen().movies[1][0], LETTER_LOSS_MOVIES);
    EXPECT_EQ(seen().to_front_end[1], 1);
    EXPECT_TRUE(seen().movies[0].empty()) << "the winner plays on until it is alone";
    machine_state(0, [] {
        EXPECT_EQ(+rodadezi_record(1)->in_game, 0);
        EXPECT_EQ(main_loop_state().quit, QUIT_NONE);
    });

    // The network library reports the leaver gone; the winner's next
    // command exchange finds itself alone.
    machine_state(0, [] {
        session_state().players[1].active = 0;
        seen().machine = 0;
        process_commands();
        EXPECT_EQ(letter_state().step, LETTER_IDLE);
        EXPECT_EQ(main_loop_state().quit, QUIT_TO_FRONT_END);
        EXPECT_EQ(player_state().player_count, 1);
        EXPECT_EQ(shell_options().level_number, 12);
        const std::string text = letter_state().text;
        EXPECT_NE(text.find("100000"), std::string::npos) << text;
    });
    EXPECT_EQ(seen().movies[0], (std::vector<int>{LETTER_WIN_MOVIE, LETTER_FINAL_MOVIE}));
    EXPECT_EQ(seen().to_front_end[0], 1);
    // One more character each pass until the click on accept.
    ASSERT_EQ(seen().shown.size(), static_cast<size_t>(ACCEPT_PASS));
    for (int i = 0; i < ACCEPT_PASS; ++i)
        EXPECT_EQ(seen().shown[static_cast<size_t>(i)], i + 1);
}

} // namespace
