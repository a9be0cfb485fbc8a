// The fax on two machines of a network game: each player's fax asks about
// one of its own patients; a click on an answer posts the reply, which every
// machine carries out alike, and which closes the fax of the machine that
// answered only.
#include <gtest/gtest.h>

#include "game/core/players.h"
#include "game/display/main_loop_state.h"
#include "game/shell/hooks.h"
#include "game/sim/arrivals.h"
#include "game/ui/screens/fax.h"
#include "game/world/things.h"
#include "library/screen.h"
#include "tests/sim/bench/sim_bench.h"

namespace {

struct FaxMachines : SimBench {
    uint16_t patients[2] = {};

    // Two hospitals, each with a patient waiting for its player's answer,
    // and on each machine the fax about its own patient.
    void open_both()
    {
        start(BenchLevel::hospitals(2));
        install_ui_hooks();
        for (int p = 0; p < 2; ++p) {
            patients[p] = create_patient(room_cell(p, 4, 4), 1, p);
            ASSERT_NE(patients[p], 0);
            Thing& t = *thing_record(patients[p]);
            t.patient.care_flags = static_cast<uint8_t>(t.patient.care_flags | CARE_WAITS_FOR_PLAYER);
        }
        start_machines(2);
        for (int k = 0; k < 2; ++k)
            machine_state(k, [&] {
                main_loop_state().mode = MODE_GAME;
                fax_state_reset();
                open_fax(k, FAX_PATIENT_CALL, patients[k], 0);
                fax_screen_step_at(game_clock().tick);
                ASSERT_EQ(fax_state().step, FAX_RUNNING);
                // The sample texts offer three answers to a patient call.
                ASSERT_EQ(fax_state().answers, 3);
            });
    }

    // The main loop's fax step on machine k, with a click on answer
    // `answer` (-1 none); what it posted is the machine's command.
    static CommandRecord fax_frame(int answer)
    {
        local_command() = CommandRecord{};
        if (main_loop_state().mode == MODE_FAX) {
            GaScreen& s = ga_screen();
            if (answer >= 0) {
                const FaxState& f = fax_state();
                s.release_left = 1;
                s.last_release_x = f.answer_x + f.answer_w / 2;
                s.last_release_y = f.answer_y[answer] + f.answer_h / 2;
            }
            fax_screen_step_at(game_clock().tick);
        }
        return local_command();
    }

    bool fax_open(int k)
    {
        bool open = false;
        machine_state(k, [&] { open = main_loop_state().mode == MODE_FAX && fax_state().step == FAX_RUNNING; });
        return open;
    }
};

TEST_F(FaxMachines, EachAnswerIsCarriedOutEverywhereAndClosesOnlyTheAnsweringMachinesFax)
{
    open_both();
    // Player 0 waits (answer 1) in frame 1, player 1 sends its patient home
    // (answer 0) in frame 4.
    std::vector<CommandRecord> posted[2];
    const auto script = [&](int player, int f) {
        const int answer = player == 0 ? (f == 1 ? FAX_WAIT : -1) : (f == 4 ? FAX_SEND_HOME : -1);
        const CommandRecord r = fax_frame(answer);
        if (r.code)
            posted[player].push_back(r);
        return r;
    };
    run_machines(3, script);
    EXPECT_FALSE(fax_open(0));
    EXPECT_TRUE(fax_open(1));
    run_machines(3, [&](int player, int f) { return script(player, f + 3); });
    EXPECT_FALSE(fax_open(0));
    EXPECT_FALSE(fax_open(1));

    for (int p = 0; p < 2; ++p) {
        ASSERT_EQ(posted[p].size(), 1u) << p;
        EXPECT_EQ(+posted[p][0].code, CMD_FAX_REPLY);
        EXPECT_EQ(+posted[p][0].arg1, p == 0 ? FAX_WAIT : FAX_SEND_HOME);
        EXPECT_EQ(+posted[p][0].arg2, patients[p]);
    }
    expect_machines_alike();
    for (int k = 0; k < 2; ++k)
        machine_state(k, [&] {
            SCOPED_TRACE(k);
            const Thing& waiting = *thing_record(patients[0]);
            EXPECT_EQ(waiting.patient.care_flags & (CARE_WAITS_FOR_PLAYER | CARE_WAITING), CARE_WAITING);
            const Thing& sent = *thing_record(patients[1]);
            EXPECT_EQ(sent.patient.care_flags & CARE_WAITS_FOR_PLAYER, 0);
            EXPECT_NE(sent.patient.outcome_flags & OUTCOME_GAVE_UP, 0);
        });
}

TEST_F(FaxMachines, AnotherPlayersReplyLeavesThisMachinesFaxOpen)
{
    open_both();
    // Only player 1 answers; machine 0's fax stays up, its patient still
    // waiting for the answer.
    run_machines(6, [&](int player, int f) { return fax_frame(player == 1 && f == 2 ? FAX_WAIT : -1); });
    EXPECT_TRUE(fax_open(0));
    EXPECT_FALSE(fax_open(1));
    expect_machines_alike();
    machine_state(0, [&] {
        EXPECT_NE(thing_record(patients[0])->patient.care_flags & CARE_WAITS_FOR_PLAYER, 0);
        EXPECT_NE(thing_record(patients[1])->patient.care_flags & CARE_WAITING, 0);
    });
}

} // namespace
