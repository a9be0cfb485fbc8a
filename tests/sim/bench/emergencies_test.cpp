// Emergencies through the real frame path: the schedule's rows, the daily
// offer to every hospital in the game, the acceptance by fax, the helicopter
// that brings the patients and flies away, on one machine and on two, and
// the same game after a save and load or in a headless run of the program.
#include <vector>

#include "game/core/command_codes.h"
#include "game/core/random.h"
#include "game/core/ticks.h"
#include "game/sim/emergencies.h"
#include "game/sim/event_state.h"
#include "game/sim/events.h"
#include "game/shell/hooks.h"
#include "game/sim/level_tables.h"
#include "game/sim/sim_state.h"
#include "game/ui/screens/fax.h"
#include "game/world/player_calls.h"
#include "game/world/things.h"
#include "library/screen.h"
#include "sim_bench.h"

namespace {

constexpr int ILLNESS = 16; // known from the start, cured by a drug

struct Emergencies : SimBench {
    // Dereferences the record without a check, so player p must have a hospital record in the
    // running level.
    static Rodadezi& hospital(int p = 0) { return *rodadezi_record(p); }
    // Whole days elapsed, by integer division of the clock tick, so it changes only when a day
    // boundary is crossed.
    static int day() { return static_cast<int>(game_clock().tick / TICKS_PER_DAY); }
    // One row whose window is open now: `patients` patients of ILLNESS.
    static BenchLevel one_row(int players = 1, int patients = 3)
    {
        // The level lines give row 0 a window from month 0 to month 4, with Min and Max both set
        // to `patients` so the drawn count is fixed, and PercWin 50 and Bonus 400, which the offer
        // and acceptance checks below expect.
        BenchLevel l = BenchLevel::hospitals(players);
        // Patients arrive: an emergency is offered only then.
        l.level = {"#popn[0].Month.Change 0 2", "#emergency_control[0].StartMonth.EndMonth 0 4",
                   "#emergency_control[0].Min.Max.Illness.PercWin.Bonus " + std::to_string(patients) + " " +
                       std::to_string(patients) + " " + std::to_string(ILLNESS) + " 50 400"};
        return l;
    }
    // The pending emergency falls due at once; every hospital is open.
    static void due_now()
    {
        // Setting the due tick to the current tick clears the timing condition of emergency_due;
        // opening every hospital clears the opening-countdown condition that one of the hold cases
        // sets.
        event_state().pending.due_tick = game_clock().tick;
        for (int p = 0; p < MAX_PLAYERS; ++p)
            if (Rodadezi* h = rodadezi_record(p))
                h->open = 1;
    }
    // Runs frames until the day number changes, so the day's emergency update has run at least
    // once.
    void run_to_next_day()
    {
        const int d = day();
        while (day() == d)
            frame();
    }
    static int helicopters()
    {
        int n = 0;
        // thing_record may return null for an index, so each record is checked before its kind is
        // read.
        for (int i = 1; i < MAX_THINGS; ++i)
            if (const Thing* t = thing_record(i); t && t->kind == THING_HELICOPTER)
                ++n;
        return n;
    }
};

TEST_F(Emergencies, TheScheduleArmsTheFirstOpenRowAndUsesUpTheRest)
{
    // Each case writes the schedule state directly and calls pick_next_emergency, so no frames run
    // between cases.
    start();
    struct Case {
        const char* what;
        EmergencyRow row;
        uint16_t month;
        bool armed;
        int min, max;
    };
    // Row fields are in the level file's order: StartMonth, EndMonth, Min, Max, Illness, PercWin,
    // Bonus; month is the current month index and min and max bound the drawn patient count.
    const Case cases[] = {
        {"an open window", {0, 2, 3, 6, ILLNESS, 50, 400}, 0, true, 3, 6},
        {"a window of one month", {2, 2, 3, 6, ILLNESS, 50, 400}, 0, false, 0, 0},
        {"a window that has passed", {0, 2, 3, 6, ILLNESS, 50, 400}, 2, false, 0, 0},
        {"Max below Min gives Min", {1, 3, 7, 2, ILLNESS, 50, 400}, 0, true, 7, 7},
        {"no patients at all", {1, 3, 0, 0, ILLNESS, 50, 400}, 0, true, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Twenty seeds vary the random draws of due tick and patient count, so the bounds are
        // checked over several outcomes and not one.
        for (int seed = 1; seed <= 20; ++seed) {
            random_state().main_seed = static_cast<uint32_t>(seed * 7919);
            level_tables().emergency_control[0] = c.row;
            // Row 1 is cleared so the search can only arm row 0 or find nothing.
            level_tables().emergency_control[1] = EmergencyRow{};
            emergency_schedule().rows_used = 0;
            sim_state().month_index = c.month;
            pick_next_emergency();
            const PendingEmergency& e = event_state().pending;
            // Unary plus promotes narrow and bit-field members to int, so the checks compare and
            // print numbers; a bit-field could not bind to the reference the check macros take.
            EXPECT_EQ(+e.armed != 0, +c.armed);
            if (!c.armed) {
                // With no row armed every row's bit is set: (1 << EMERGENCY_CONTROL_ROWS) - 1 has
                // one bit per row.
                EXPECT_EQ(+emergency_schedule().rows_used, (1u << EMERGENCY_CONTROL_ROWS) - 1) << "every row used up";
                continue;
            }
            // A value of 1 is row 0's bit alone, so row 1 was never reached.
            EXPECT_EQ(+emergency_schedule().rows_used, 1u) << "the search ends at the armed row";
            // The due tick must fall from the start of StartMonth up to, but not including, the
            // month after EndMonth, with 1500 ticks per month as the checks take it; for {0, 2}
            // that is ticks 0 to 4499.
            EXPECT_GE(+e.due_tick, +uint32_t{c.row.StartMonth} * 1500);
            EXPECT_LT(+e.due_tick, +(uint32_t{c.row.EndMonth} + 1) * 1500);
            EXPECT_GE(+e.patients, +c.min);
            EXPECT_LE(+e.patients, +c.max);
            EXPECT_EQ(+e.illness, ILLNESS);
            EXPECT_EQ(+e.bonus, 400);
            EXPECT_EQ(+e.percentage, 50);
        }
    }
}

TEST_F(Emergencies, AnOfferIsPostedAndRecordedOnlyForAKnownIllness)
{
    start(one_row());
    without_rivals();
    due_now();
    ASSERT_TRUE(emergency_due());
    // Only player 0 plays, so clearing its knowledge means no hospital knows the illness.
    hospital().diseases[ILLNESS].known = 0;
    run_to_next_day();
    EXPECT_EQ(count_player_calls(CALL_EMERGENCY_OFFER, 0, 0), 0) << "nobody knows the illness";
    EXPECT_EQ(+event_state().pending.armed, 0) << "its row is used up all the same";
    EXPECT_EQ(+emergency_schedule().offers_outstanding[0], 0);

    // The same row again, now known.
    emergency_schedule().rows_used = 0;
    // Clearing rows_used lets the search arm row 0 again with the same values.
    pick_next_emergency();
    due_now();
    hospital().diseases[ILLNESS].known = 1;
    run_to_next_day();
    ASSERT_EQ(count_player_calls(CALL_EMERGENCY_OFFER, 0, 0), 1);
    ASSERT_EQ(+emergency_schedule().offers_outstanding[0], 1);
    const EmergencyOffer& slot = emergency_schedule().offers[0][0];
    EXPECT_EQ(+slot.in_use, 1);
    // The slot stores the sequence number of the player call it was posted with; a fax reply names
    // an offer by this number.
    EXPECT_EQ(+slot.call, newest_call(CALL_EMERGENCY_OFFER, 0));
    EXPECT_EQ(+slot.illness, ILLNESS);
    EXPECT_EQ(+slot.patients, 3);
    EXPECT_EQ(+slot.bonus, 400);
    EXPECT_EQ(+slot.percentage, 50);
}

TEST_F(Emergencies, NothingIsOfferedWhileSomethingHoldsTheOfferBack)
{
    struct Case {
        const char* what;
        void (*hold)(Rodadezi&);
    };
    // Each case applies one condition that must by itself stop emergency_due, on an otherwise due
    // and open hospital.
    const Case cases[] = {
        {"four offers outstanding", [](Rodadezi&) { emergency_schedule().offers_outstanding[0] = 4; }},
        {"a cover-up", [](Rodadezi& h) { h.coverup_running = 1; }},
        {"a running emergency", [](Rodadezi& h) { h.emergency_state = 1; }},
        {"an epidemic call", [](Rodadezi&) { post_player_call(CALL_EPIDEMIC, 1, 20, 0); }},
        {"the opening countdown",
         [](Rodadezi& h) {
             h.open = 0;
             h.opening_countdown = 500;
         }},
        {"nothing armed", [](Rodadezi&) { event_state().pending.armed = 0; }},
        {"not due yet", [](Rodadezi&) { event_state().pending.due_tick = game_clock().tick + 1000; }},
    };
    start(one_row());
    without_rivals();
    const std::vector<uint8_t> level = saved_image();
    // One save after start lets every case reload the same state, so a hold from one case never
    // carries into the next.
    ASSERT_TRUE(save(5));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(load(5));
        due_now();
        ASSERT_TRUE(emergency_due());
        c.hold(hospital());
        EXPECT_FALSE(emergency_due());
        // update_emergencies is called directly, so any change to rows_used comes from that call
        // alone.
        const uint32_t rows = emergency_schedule().rows_used;
        update_emergencies();
        EXPECT_EQ(count_player_calls(CALL_EMERGENCY_OFFER, 0, 0), 0);
        EXPECT_EQ(+emergency_schedule().rows_used, rows) << "the row waits";
    }
}

TEST_F(Emergencies, AnOfferWhoseCallIsGoneOrDeclinedNoLongerCounts)
{
    start(one_row());
    without_rivals();
    due_now();
    run_to_next_day();
    const uint16_t call = newest_call(CALL_EMERGENCY_OFFER, 0);
    ASSERT_EQ(+emergency_schedule().offers_outstanding[0], 1);
    // Its call taken back (as an epidemic's start takes it): the next day
    // forgets the offer.
    remove_player_call(CALL_EMERGENCY_OFFER, call, 0);
    // A direct update does the next day's check without running frames.
    update_emergencies();
    EXPECT_EQ(+emergency_schedule().offers_outstanding[0], 0);
    EXPECT_EQ(+emergency_schedule().offers[0][0].in_use, 0);

    // Declined alone: gone at once.
    event_state().pending.armed = 1;
    due_now();
    update_emergencies();
    const uint16_t second = newest_call(CALL_EMERGENCY_OFFER, 0);
    ASSERT_EQ(+emergency_schedule().offers_outstanding[0], 1);
    // The decline names the second offer by its call sequence number; it is the only offer
    // outstanding.
    post(0, CMD_FAX_REPLY, FAX_DECLINE_EMERGENCY, second);
    frame();
    EXPECT_EQ(+emergency_schedule().offers_outstanding[0], 0);
}

TEST_F(Emergencies, AnAcceptedOfferFliesItsPatientsInOnTheSixthDay)
{
    start(one_row());
    without_rivals();
    due_now();
    run_to_next_day();
    const uint16_t call = newest_call(CALL_EMERGENCY_OFFER, 0);
    ASSERT_NE(call, 0);
    post(0, CMD_FAX_REPLY, FAX_ACCEPT_EMERGENCY, call);
    frame();
    Rodadezi& h = hospital();
    // The day of acceptance is the reference for the six-day wait below.
    const int accepted = day();
    ASSERT_EQ(+h.emergency_state, EMERGENCY_ACCEPTED);
    EXPECT_EQ(+h.emergency_time_left, EMERGENCY_HALF_DAYS);
    EXPECT_EQ(+h.emergency_total, 3);
    EXPECT_EQ(+h.emergency_to_bring, 3);
    EXPECT_EQ(+h.emergency_condition, ILLNESS);
    EXPECT_EQ(+h.emergency_bonus, 400);
    EXPECT_EQ(+h.emergency_win_percent, 50);
    EXPECT_EQ(+emergency_schedule().offers_outstanding[0], 0);
    EXPECT_EQ(+emergency_schedule().offers[0][0].in_use, 0);

    // Bounded at ten days so a launch that never happens fails the check below instead of looping
    // without end.
    while (h.emergency_state != EMERGENCY_UNDER_WAY && day() < accepted + 10)
        frame();
    EXPECT_EQ(day(), accepted + 6);
    const Thing* heli = thing_record(h.emergency_helicopter);
    ASSERT_TRUE(heli && heli->kind == THING_HELICOPTER);
    EXPECT_EQ(+heli->helicopter.height, HELICOPTER_HEIGHT - HELICOPTER_SPEED) << "made at 400, one step down since";
    EXPECT_EQ(thing_cell(*heli), +h.helipad_cell + 128);
    const Thing* shadow = thing_record(heli->helicopter.shadow);
    ASSERT_TRUE(shadow && shadow->kind == THING_EFFECT);

    // Down at 8 a tick: landed after 50 ticks.
    for (int i = 0; i < 50 && heli->state == HELICOPTER_DESCENDING; ++i)
        frame();
    EXPECT_EQ(+heli->state, HELICOPTER_LANDED);
    EXPECT_EQ(+h.helicopter_landed, 1);

    // One patient each half-day; the helicopter leaves after the last.
    for (int left = 2; left >= 0; --left) {
        // Frames run until the half-day number changes, so each check comes after exactly one
        // half-day boundary.
        const uint32_t half_day = game_clock().tick / TICKS_PER_HALF_DAY;
        while (game_clock().tick / TICKS_PER_HALF_DAY == half_day)
            frame();
        EXPECT_EQ(+h.emergency_to_bring, left);
    }
    EXPECT_EQ(+heli->state, HELICOPTER_CLIMBING);
    // Bounded at 60 frames for the climb away; the helicopter is gone when no record of its kind
    // is left.
    for (int i = 0; i < 60 && helicopters() > 0; ++i)
        frame();
    EXPECT_EQ(helicopters(), 0);
    EXPECT_EQ(+h.emergency_helicopter, 0);
    EXPECT_EQ(+h.helicopter_landed, 0);
}

TEST_F(Emergencies, TheFaxsOwnButtonsAnswerTheOfferItShows)
{
    struct Case {
        const char* what;
        int button; // 0 accept, 1 decline
        int8_t state;
    };
    const Case cases[] = {
        {"accepted", 0, EMERGENCY_ACCEPTED},
        {"declined", 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        start(one_row());
        without_rivals();
        // The UI hooks are installed so that posting the call's command opens the fax screen.
        install_ui_hooks();
        due_now();
        run_to_next_day();
        ASSERT_EQ(+emergency_schedule().offers_outstanding[0], 1);
        // The player clicks the call's icon: the fax opens on the offer.
        post(0, CMD_PLAYER_CALL, CALL_EMERGENCY_OFFER);
        frame();
        ASSERT_EQ(main_loop_state().mode, MODE_FAX);
        // One step lays out the fax; the button rectangles read below come from this state.
        fax_screen_step_at(game_clock().tick);
        const FaxState& f = fax_state();
        ASSERT_EQ(f.step, FAX_RUNNING);
        ASSERT_EQ(f.answers, 2);
        // A click on the button posts the answer, which the frame carries out.
        GaScreen& s = ga_screen();
        // A release is simulated at the centre of the chosen button: x is answer_x plus half
        // answer_w, and y is that button's answer_y plus half answer_h.
        s.release_left = 1;
        s.last_release_x = static_cast<int16_t>(f.answer_x + f.answer_w / 2);
        s.last_release_y = static_cast<int16_t>(f.answer_y[c.button] + f.answer_h / 2);
        // The second step reads the release and posts the answer; the frame after it carries out
        // the posted command.
        fax_screen_step_at(game_clock().tick);
        frame();
        EXPECT_EQ(+hospital().emergency_state, c.state);
        EXPECT_EQ(+emergency_schedule().offers_outstanding[0], 0) << "the offer is answered";
        EXPECT_EQ(+emergency_schedule().offers[0][0].in_use, 0);
        EXPECT_NE(main_loop_state().mode, MODE_FAX) << "the answer closes the fax";
        if (c.state == EMERGENCY_ACCEPTED) {
            EXPECT_EQ(+hospital().emergency_total, 3);
        }
        // The fax state and main mode are put back so the next case begins from the game mode.
        fax_state_reset();
        main_loop_state().mode = MODE_GAME;
    }
}

TEST_F(Emergencies, WithNoFreeRecordTheHelicopterIsDropped)
{
    start(one_row());
    without_rivals();
    Rodadezi& h = hospital();
    // The state is set straight to launch, skipping the offer and the six-day wait.
    h.emergency_state = EMERGENCY_LAUNCH;
    h.emergency_to_bring = 3;
    // Every record the helicopter could take is taken.
    for (int i = 1; i < MAX_THINGS - RESERVE_STAFF; ++i)
        if (Thing* t = thing_record(i); t && t->kind == THING_FREE)
            t->kind = THING_EFFECT;
    update_emergencies();
    EXPECT_EQ(+h.emergency_state, 0);
    EXPECT_EQ(+h.emergency_to_bring, 0);
    EXPECT_EQ(helicopters(), 0);
}

TEST_F(Emergencies, AnAnswerThatMatchesNoOfferStartsNothing)
{
    start(one_row());
    without_rivals();
    due_now();
    run_to_next_day();
    const uint16_t call = newest_call(CALL_EMERGENCY_OFFER, 0);
    ASSERT_NE(call, 0);
    // The call number plus one belongs to no offer, so the reply must be ignored.
    post(0, CMD_FAX_REPLY, FAX_ACCEPT_EMERGENCY, static_cast<uint16_t>(call + 1));
    frame();
    // A bare accept command with no call number must not start the outstanding offer either.
    post(0, CMD_ACCEPT_EMERGENCY);
    frame();
    EXPECT_EQ(+hospital().emergency_state, 0);
    EXPECT_EQ(+hospital().emergency_time_left, 0);
    EXPECT_EQ(+emergency_schedule().offers_outstanding[0], 1);
    EXPECT_EQ(+emergency_schedule().offers[0][0].call, call);
}

// Two machines, players 0 and 1, each with two offers outstanding (the
// first of 3 patients, the second of 5), answer them.
struct TwoMachineAnswers : Emergencies {
    // One answer per player: the frame it is sent in, which of the two offers it names, and the
    // fax answer code.
    struct Answer {
        int frame;
        int offer; // 0 the first, 1 the second
        uint16_t answer;
    };
    void answer(const Answer (&a)[2])
    {
        start(one_row(2));
        due_now();
        update_emergencies();
        // Row 1 opens from month 0 to 4 with five patients, PercWin 80 and Bonus 900, so an
        // acceptance of it can be told apart from row 0's.
        level_tables().emergency_control[1] = EmergencyRow{0, 4, 5, 5, ILLNESS, 80, 900};
        // Clearing row 1's bit lets the next search arm the new row.
        emergency_schedule().rows_used &= ~2u;
        pick_next_emergency();
        due_now();
        update_emergencies();
        uint16_t calls[2][2] = {};
        for (int p = 0; p < 2; ++p) {
            ASSERT_EQ(+emergency_schedule().offers_outstanding[p], 2);
            for (int o = 0; o < 2; ++o)
                calls[p][o] = emergency_schedule().offers[p][o].call;
        }
        start_machines(2);
        // Each player's command for frame f is empty except in its answer frame, where it is a fax
        // reply naming that player's chosen offer by call number.
        run_machines(8, [&](int player, int f) {
            CommandRecord r{};
            if (f == a[player].frame) {
                r.code = CMD_FAX_REPLY;
                r.arg1 = a[player].answer;
                r.arg2 = calls[player][a[player].offer];
            }
            return r;
        });
        expect_machines_alike();
        // Both machines' states are checked, so each must hold the same result for both players.
        for (int k = 0; k < 2; ++k)
            machine_state(k, [&] {
                for (int p = 0; p < 2; ++p) {
                    SCOPED_TRACE(p);
                    const Rodadezi& h = hospital(p);
                    // A player who declines, or never accepts, keeps both offers outstanding and
                    // starts no emergency.
                    if (a[p].answer != FAX_ACCEPT_EMERGENCY) {
                        EXPECT_EQ(+h.emergency_state, 0);
                        EXPECT_EQ(+emergency_schedule().offers_outstanding[p], 2);
                        continue;
                    }
                    const bool second = a[p].offer == 1;
                    EXPECT_EQ(+h.emergency_state, EMERGENCY_ACCEPTED);
                    EXPECT_EQ(+h.emergency_time_left, EMERGENCY_HALF_DAYS);
                    EXPECT_EQ(+h.emergency_total, second ? 5 : 3);
                    EXPECT_EQ(+h.emergency_bonus, second ? 900 : 400);
                    EXPECT_EQ(+h.emergency_win_percent, second ? 80 : 50);
                    EXPECT_EQ(+h.emergency_condition, ILLNESS);
                    // Accepting removes only the answered offer; the other stays outstanding.
                    EXPECT_EQ(+emergency_schedule().offers_outstanding[p], 1);
                    EXPECT_EQ(+emergency_schedule().offers[p][a[p].offer].in_use, 0);
                }
            });
    }
};

// Same offer, answers three frames apart.
TEST_F(TwoMachineAnswers, BothAcceptTheFirstOfferInDifferentFrames)
{
    answer({{2, 0, FAX_ACCEPT_EMERGENCY}, {5, 0, FAX_ACCEPT_EMERGENCY}});
}

// Player 0 declines the second offer at frame 1; player 1 accepts the second offer at frame 4.
TEST_F(TwoMachineAnswers, OneDeclinesAndTheOtherAcceptsLater)
{
    answer({{1, 1, FAX_DECLINE_EMERGENCY}, {4, 1, FAX_ACCEPT_EMERGENCY}});
}

// Both answers arrive in the same frame, each naming a different offer.
TEST_F(TwoMachineAnswers, EachAcceptsADifferentOffer)
{
    answer({{3, 0, FAX_ACCEPT_EMERGENCY}, {3, 1, FAX_ACCEPT_EMERGENCY}});
}

TEST_F(TwoMachineAnswers, AnAnswerOfAnotherPlayersOfferStartsNothing)
{
    // Player 1 sends the sequence number of one of player 0's offers.
    start(one_row(2));
    due_now();
    update_emergencies();
    const uint16_t others = emergency_schedule().offers[0][0].call;
    // The two players' first offers must carry different call numbers, or the reply below would
    // match player 1's own offer.
    ASSERT_NE(others, +emergency_schedule().offers[1][0].call);
    start_machines(2);
    run_machines(4, [&](int player, int f) {
        CommandRecord r{};
        if (player == 1 && f == 1) {
            r.code = CMD_FAX_REPLY;
            r.arg1 = FAX_ACCEPT_EMERGENCY;
            r.arg2 = others;
        }
        // Player 0 sends a bare accept at frame 2, which must not start its outstanding offer
        // either.
        if (player == 0 && f == 2)
            r.code = CMD_ACCEPT_EMERGENCY;
        return r;
    });
    expect_machines_alike();
    machine_state(0, [] {
        EXPECT_EQ(+hospital(0).emergency_state, 0);
        EXPECT_EQ(+hospital(1).emergency_state, 0);
        EXPECT_EQ(+emergency_schedule().offers_outstanding[0], 1);
        EXPECT_EQ(+emergency_schedule().offers_outstanding[1], 1);
    });
}

TEST_F(Emergencies, ASaveAndLoadDuringTheFlightChangesNothing)
{
    start(one_row());
    without_rivals();
    due_now();
    run_to_next_day();
    post(0, CMD_FAX_REPLY, FAX_ACCEPT_EMERGENCY, newest_call(CALL_EMERGENCY_OFFER, 0));
    frame();
    // Bounded at 400 frames while waiting for the helicopter's launch.
    for (int i = 0; i < 400 && hospital().emergency_state != EMERGENCY_UNDER_WAY; ++i)
        frame();
    ASSERT_EQ(+hospital().emergency_state, EMERGENCY_UNDER_WAY);
    // Twenty frames past the launch the helicopter is still in the air, so the save is taken
    // mid-flight.
    run(20); // in the air
    expect_save_plays_alike(4, 200);
}

} // namespace
