// The command handlers that act on state that exists, the rule that only
// the local player's machine touches its windows, and the refusal of
// records whose code or arguments lie outside their tables.
#include <gtest/gtest.h>

#include "commands_fixture.h"
#include "game/core/random.h"
#include "game/session/handlers.h"
#include "game/sim/emergencies.h"
#include "game/sim/event_state.h"
#include "game/sim/level_tables.h"
#include "game/ui/screens/fax.h"
#include "game/world/level_map.h"
#include "game/world/parcels.h"
#include "game/world/things.h"
#include "tests/net/test_provider.h"
#include "tools/datakit/level_file_writer.h"

namespace {

using HandlersTest = CommandsTest;

void run(int p, uint8_t code, uint16_t a1 = 0, uint16_t a2 = 0)
{
    CommandsTest::post(p, code, a1, a2);
    process_commands();
}

TEST_F(HandlersTest, LoansMoveBalanceAndLoanInSteps)
{
    run(1, CMD_TAKE_LOAN);
    EXPECT_EQ(+hospital(1).balance, 55000);
    EXPECT_EQ(+hospital(1).loan, 5000);
    hospital(1).balance = 4999;
    run(1, CMD_REPAY_LOAN);
    EXPECT_EQ(+hospital(1).balance, 4999);
    EXPECT_EQ(+hospital(1).loan, 5000);
    hospital(1).balance = 5000;
    run(1, CMD_REPAY_LOAN);
    EXPECT_EQ(+hospital(1).balance, 0);
    EXPECT_EQ(+hospital(1).loan, 0);
    // The local player's books see the local player's loan only.
    run(0, CMD_TAKE_LOAN);
    EXPECT_EQ(+control_block()->statement[0].category, 18);
    EXPECT_EQ(+control_block()->statement_rows, 1);
}

// A replay or a peer can send the repayment that the bank screen would
// refuse: without a whole step of loan outstanding nothing happens.
TEST_F(HandlersTest, RepaymentNeedsALoanOutstanding)
{
    const struct {
        int32_t balance, loan;
        int32_t balance_after, loan_after;
    } cases[] = {
        {9000, 0, 9000, 0},         {9000, 5000, 4000, 0},      {9000, 10000, 4000, 5000},
        {9000, 4999, 9000, 4999},   {9000, -5000, 9000, -5000}, {4999, 5000, 4999, 5000},
        {5000, 5000, 0, 0},
    };
    for (const auto& c : cases) {
        hospital(2).balance = c.balance;
        hospital(2).loan = c.loan;
        run(2, CMD_REPAY_LOAN);
        EXPECT_EQ(+hospital(2).balance, c.balance_after) << c.balance << " " << c.loan;
        EXPECT_EQ(+hospital(2).loan, c.loan_after) << c.balance << " " << c.loan;
    }
    // Nor does the local player's statement show a refused repayment.
    hospital(0).balance = 9000;
    hospital(0).loan = 0;
    control_block()->statement_rows = 0;
    run(0, CMD_REPAY_LOAN);
    EXPECT_EQ(+control_block()->statement_rows, 0);
}

struct ChargeCase {
    uint8_t code;
    int32_t factor;
    uint16_t step;
    int32_t expected;
    bool recomputed;
};

TEST_F(HandlersTest, ChargeFactorMovesWithinItsRange)
{
    const ChargeCase cases[] = {
        {CMD_RAISE_CHARGE, 10000, 3, 10300, true},  {CMD_RAISE_CHARGE, 19950, 1, 20000, true},
        {CMD_RAISE_CHARGE, 20000, 1, 20000, false}, {CMD_RAISE_CHARGE, 25000, 1, 25000, false},
        {CMD_RAISE_CHARGE, 4000, 1, 5000, true},    {CMD_RAISE_CHARGE, 10000, 65535, 20000, true},
        {CMD_LOWER_CHARGE, 10000, 3, 9700, true},   {CMD_LOWER_CHARGE, 5050, 1, 5000, true},
        {CMD_LOWER_CHARGE, 5000, 1, 5000, false},   {CMD_LOWER_CHARGE, 21000, 1, 20000, true},
        {CMD_LOWER_CHARGE, 10000, 65535, 5000, true},
    };
    for (const ChargeCase& c : cases) {
        RodadeziDisease& d = hospital(2).diseases[46];
        d.price_factor = c.factor;
        d.charge = 777;
        run(2, c.code, c.step, 46);
        EXPECT_EQ(+d.price_factor, c.expected) << int(c.code) << " " << c.factor;
        // The price follows the factor (the disease's value is the
        // simulation's; its stand-in is worth 0).
        EXPECT_EQ(+d.charge, c.recomputed ? 0 : 777) << int(c.code) << " " << c.factor;
    }
}

struct PolicyCase {
    uint16_t slider, value;
    uint16_t certainty, guess, send_home, rest;
    uint8_t flag;
};

// Each slider writes its field; the lower threshold stays at or below the
// upper one; a certainty outside 1000..2000, which the policy screen never
// sends, is refused on every machine and changes nothing.
TEST_F(HandlersTest, PolicySlidersKeepSendHomeBelowGuess)
{
    const PolicyCase cases[] = {
        {1, 50, 1500, 90, 50, 40, 1},   {1, 95, 1500, 90, 90, 40, 1},   {2, 70, 1500, 70, 10, 40, 1},
        {2, 5, 1500, 10, 10, 40, 1},    {3, 1234, 1234, 90, 10, 40, 1}, {3, 1000, 1000, 90, 10, 40, 1},
        {3, 2000, 2000, 90, 10, 40, 1}, {3, 999, 1500, 90, 10, 40, 1},  {3, 2001, 1500, 90, 10, 40, 1},
        {3, 0, 1500, 90, 10, 40, 1},    {4, 60, 1500, 90, 10, 60, 1},   {5, 0x1200, 1500, 90, 10, 40, 0},
    };
    for (const PolicyCase& c : cases) {
        Rodadezi& h = hospital(3);
        h.policy_certainty = 1500;
        h.policy_guess_threshold = 90;
        h.policy_send_home_threshold = 10;
        h.policy_rest_threshold = 40;
        h.policy_flag = 1;
        run(3, CMD_SET_POLICY, c.slider, c.value);
        EXPECT_EQ(+h.policy_certainty, c.certainty) << c.slider << " " << c.value;
        EXPECT_EQ(+h.policy_guess_threshold, c.guess) << c.slider << " " << c.value;
        EXPECT_EQ(+h.policy_send_home_threshold, c.send_home) << c.slider << " " << c.value;
        EXPECT_EQ(+h.policy_rest_threshold, c.rest) << c.slider << " " << c.value;
        EXPECT_EQ(+h.policy_flag, c.flag) << c.slider << " " << c.value;
        EXPECT_LE(+h.policy_send_home_threshold, +h.policy_guess_threshold);
    }
}

TEST_F(HandlersTest, HeatingUnlessLocked)
{
    run(1, CMD_SET_TOWN_MAP_BITS, 7);
    EXPECT_EQ(hospital(1).heating_level, 7);
    hospital(1).heating_locked = 1;
    run(1, CMD_SET_TOWN_MAP_BITS, 3);
    EXPECT_EQ(hospital(1).heating_level, 7);
}

TEST_F(HandlersTest, FocusDiseaseIsGameWideAloneAndPerHospitalInANetworkGame)
{
    run(1, CMD_TOGGLE_FOCUS_DISEASE, 12);
    EXPECT_EQ(sim_state().focus_disease, 12);
    run(1, CMD_TOGGLE_FOCUS_DISEASE, 13);
    EXPECT_EQ(sim_state().focus_disease, 13);
    run(1, CMD_TOGGLE_FOCUS_DISEASE, 13);
    EXPECT_EQ(sim_state().focus_disease, 0);

    go_network(2, 0);
    compose(1, CMD_TOGGLE_FOCUS_DISEASE, 9);
    process_commands();
    EXPECT_EQ(hospital(1).open, 9);
    EXPECT_EQ(sim_state().focus_disease, 0);
    process_commands();
    EXPECT_EQ(hospital(1).open, 0);
}

TEST_F(HandlersTest, CalendarSkips)
{
    control_block()->month = 1;
    run(0, CMD_SKIP_TO_MONTH_END);
    EXPECT_EQ(control_block()->day, 27);
    run(0, CMD_SKIP_TO_YEAR_END);
    EXPECT_EQ(control_block()->month, 11);
    EXPECT_EQ(control_block()->day, 29);
}

TEST_F(HandlersTest, EmergencyAndVisitFaxAnswers)
{
    game_clock().tick = 400;
    // Without an invitation the answers change nothing.
    run(1, CMD_FAX_REPLY, 20, 9);
    EXPECT_EQ(hospital(1).visitor_state, 0);
    EXPECT_EQ(+hospital(1).visitor_due_tick, 0);
    hospital(1).visitor_state = VIP_INVITED;
    run(1, CMD_FAX_REPLY, 20, 9);
    EXPECT_EQ(+hospital(1).visitor_due_tick, 1900);
    EXPECT_EQ(hospital(1).visitor_state, 2);
    hospital(1).visitor_state = VIP_INVITED;
    run(1, CMD_FAX_REPLY, 21);
    EXPECT_EQ(hospital(1).visitor_state, 0);

    // CMD_ACCEPT_EMERGENCY alone (no offer copied) starts nothing; the
    // fax's acceptance of an offer the player holds copies it and starts it.
    hospital(2).emergency_saved = 3;
    run(2, CMD_ACCEPT_EMERGENCY);
    EXPECT_EQ(hospital(2).emergency_state, 0);
    EXPECT_EQ(hospital(2).emergency_saved, 3);
    event_state().pending = PendingEmergency{0, 250, 1, 16, 4, 60};
    record_emergency_offer(7, 2);
    run(2, CMD_FAX_REPLY, 31, 7);
    EXPECT_EQ(hospital(2).emergency_state, 10);
    EXPECT_EQ(+hospital(2).emergency_time_left, 100);
    EXPECT_EQ(hospital(2).emergency_saved, 0);
    EXPECT_EQ(hospital(2).emergency_total, 4);
    EXPECT_EQ(+hospital(2).emergency_bonus, 250);
}

TEST_F(HandlersTest, EpidemicDeclaredOrCoveredUp)
{
    Rodadezi& h = hospital(1);
    h.epidemic_condition = 5;
    h.epidemic_fine = 1200;
    h.coverup_running = 1;
    run(1, CMD_FAX_REPLY, 10);
    EXPECT_EQ(h.epidemic_condition, 0);
    EXPECT_EQ(h.coverup_running, 0);
    EXPECT_EQ(+h.balance, 48800);

    h.epidemic_condition = 5;
    run(1, CMD_FAX_REPLY, 11);
    EXPECT_EQ(h.coverup_running, 1);
    EXPECT_EQ(+h.coverup_time_left, 100);
}

TEST_F(HandlersTest, EpidemicCallSetsTheFine)
{
    level_tables().gbv.EpidemicFine = 300;
    hospital(2).contagious_patients = 4;
    run(2, CMD_PLAYER_CALL, 3);
    EXPECT_EQ(+hospital(2).epidemic_fine, 1200);
    hospital(2).contagious_patients = 0;
    level_tables().gbv.EpidemicFine = 500;
    run(2, CMD_PLAYER_CALL, 3);
    EXPECT_EQ(+hospital(2).epidemic_fine, 1200);
}

TEST_F(HandlersTest, FinishedEventCallsClearTheirState)
{
    // The call's value comes from the call list, which is the world's;
    // with no call there is nothing to end.
    hospital(1).emergency_state = 4;
    run(1, CMD_PLAYER_CALL, 5);
    EXPECT_EQ(hospital(1).emergency_state, 4);
}

TEST_F(HandlersTest, CountdownResetStopsItInSinglePlayerOnly)
{
    hospital(0).opening_countdown = 500;
    run(0, CMD_RESET_COUNTDOWN);
    EXPECT_EQ(+hospital(0).opening_countdown, 0);
    EXPECT_EQ(hospital(0).open, 1);

    go_network(2, 0);
    hospital(1).opening_countdown = 500;
    hospital(1).open = 7; // the focus disease in a network game
    compose(1, CMD_RESET_COUNTDOWN);
    process_commands();
    EXPECT_EQ(+hospital(1).opening_countdown, 500);
    EXPECT_EQ(hospital(1).open, 7);
}

TEST_F(HandlersTest, GameDecidedByAnotherPlayer)
{
    player_state().local_player = 1;
    run(0, CMD_GAME_DECIDED);
    EXPECT_EQ(sim_state().game_decided, 1);
    run(1, CMD_GAME_DECIDED);
    EXPECT_EQ(sim_state().game_decided, 0);
}

TEST_F(HandlersTest, PauseTogglesAndWaitsForEveryPlayerAtTheLevelEnd)
{
    run(1, CMD_TOGGLE_PAUSE);
    EXPECT_EQ(game_clock().paused, 1);
    run(0, CMD_TOGGLE_PAUSE);
    EXPECT_EQ(game_clock().paused, 0);

    main_loop_state().mode = MODE_LEVEL_END;
    main_loop_state().level_end_players = 3;
    run(0, CMD_TOGGLE_PAUSE);
    run(1, CMD_TOGGLE_PAUSE);
    EXPECT_EQ(game_clock().paused, 0);
    run(2, CMD_TOGGLE_PAUSE);
    EXPECT_EQ(game_clock().paused, 1);
    run(0, CMD_TOGGLE_PAUSE);
    EXPECT_EQ(game_clock().paused, 1);
}

// Players leave the game (dropped or gone) while the level end's screens
// show: those still in it are then enough to let the game go on, whether
// they asked before or after the others left. Outside the level end, or with
// as many players as watched, nothing changes.
TEST_F(HandlersTest, AtTheLevelEndThePlayersWhoLeftNoLongerHoldTheGame)
{
    struct Case {
        const char* name;
        uint16_t mode;
        int watching; // players when the level ended
        int votes_before;
        int left;        // players still in the game
        int votes_after; // those who ask once the others left
        int paused;      // the paused flag at the end (1 at the start)
        int watching_after;
    };
    const Case cases[] = {
        {"two still watching", MODE_LEVEL_END, 3, 0, 3, 0, 1, 3},
        {"one left, both others had asked", MODE_LEVEL_END, 3, 2, 2, 0, 0, 0},
        {"one left, one other had asked", MODE_LEVEL_END, 3, 1, 2, 0, 1, 2},
        {"one left, the last asks afterwards", MODE_LEVEL_END, 3, 1, 2, 1, 0, 0},
        {"two left, nobody had asked", MODE_LEVEL_END, 4, 0, 2, 0, 1, 2},
        {"two left, the two ask afterwards", MODE_LEVEL_END, 4, 0, 2, 2, 0, 0},
        {"all but one left after it asked", MODE_LEVEL_END, 2, 1, 1, 0, 0, 0},
        {"in the game a player leaves", MODE_GAME, 3, 0, 2, 0, 1, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        game_clock().paused = 1;
        command_state().level_end_pause_votes = 0;
        main_loop_state().mode = c.mode;
        main_loop_state().level_end_players = static_cast<uint8_t>(c.watching);
        for (int i = 0; i < c.votes_before; ++i)
            run(i, CMD_TOGGLE_PAUSE);
        level_end_players_left(c.left);
        // Called every frame: a second call with the same players is alike.
        level_end_players_left(c.left);
        for (int i = 0; i < c.votes_after; ++i)
            run(c.votes_before + i, CMD_TOGGLE_PAUSE);
        EXPECT_EQ(game_clock().paused, c.paused);
        EXPECT_EQ(main_loop_state().level_end_players, c.watching_after);
    }
}

TEST_F(HandlersTest, SpeedCommand)
{
    run(2, CMD_SET_SPEED, 20);
    EXPECT_EQ(player_details().game_speed, 5);
    run(2, CMD_SET_SPEED, static_cast<uint16_t>(-1));
    EXPECT_EQ(player_details().game_speed, 4);
}

TEST_F(HandlersTest, DialogsOpenLocallyAndCloseForAnyone)
{
    player_state().local_player = 1;
    main_loop_state().mode = MODE_GAME;
    run(0, CMD_OPEN_DIALOG, 3);
    EXPECT_EQ(main_loop_state().mode, MODE_GAME);
    run(1, CMD_OPEN_DIALOG, 3);
    EXPECT_EQ(main_loop_state().mode, MODE_DIALOG);
    EXPECT_EQ(main_loop_state().dialog_number, 3);
    // Another player's close also brings this machine back to the game.
    main_loop_state().new_frame = 0;
    run(0, CMD_CLOSE_DIALOG);
    EXPECT_EQ(main_loop_state().mode, MODE_GAME);
    EXPECT_EQ(main_loop_state().new_frame, 1);
    // While the local player waits for a room's door, no dialog opens.
    cursor_state().tool_mode = TOOL_ROOM_EDIT_WAIT;
    run(1, CMD_OPEN_DIALOG, 3);
    EXPECT_EQ(main_loop_state().mode, MODE_GAME);
}

TEST_F(HandlersTest, ModeChangesWaitWhileAPlayerIsPaused)
{
    // A command left in the local record from the frame of a pause runs
    // while the wait screen is up: its mode comes after the wait.
    go_network(2, 0);
    main_loop_state().mode = MODE_GAME;
    compose(1, CMD_NET_PAUSE);
    process_commands();
    ASSERT_EQ(main_loop_state().mode, MODE_NETWORK_WAIT);
    compose(1, CMD_NONE);
    compose(0, CMD_OPEN_DIALOG, 2);
    process_commands();
    EXPECT_EQ(main_loop_state().mode, MODE_NETWORK_WAIT);
    EXPECT_EQ(net_pause_state().saved_mode, MODE_DIALOG);
    compose(0, CMD_NONE);
    compose(1, CMD_NET_RESUME);
    process_commands();
    EXPECT_EQ(main_loop_state().mode, MODE_DIALOG);
    EXPECT_EQ(main_loop_state().dialog_number, 2);
}

TEST_F(HandlersTest, WindowsOpenOnlyOnTheSendersMachine)
{
    player_state().local_player = 1;
    run(0, CMD_OPEN_BUILD_WINDOW);
    EXPECT_EQ(window_state().open_kind, WINDOW_NONE);
    EXPECT_EQ(menu_state().bar_locked, 0);
    run(1, CMD_OPEN_BUILD_WINDOW);
    EXPECT_EQ(window_state().open_kind, WINDOW_BUILD);
    EXPECT_EQ(window_state().stage, 1);
    EXPECT_EQ(menu_state().bar_locked, 1);
    // The hire window replaces an open build window.
    run(1, CMD_OPEN_HIRE_WINDOW);
    EXPECT_EQ(window_state().open_kind, WINDOW_HIRE);
    run(0, CMD_CLOSE_BUILD_WINDOW);
    EXPECT_EQ(window_state().open_kind, WINDOW_HIRE);
    run(1, CMD_CLOSE_BUILD_WINDOW);
    EXPECT_EQ(window_state().open_kind, WINDOW_NONE);
    EXPECT_EQ(menu_state().bar_locked, 0);

    cursor_state().tool_mode = 7;
    run(1, CMD_OPEN_CONFIRM_BOX);
    EXPECT_EQ(main_loop_state().mode, MODE_GAME_MODAL);
    EXPECT_EQ(window_state().open_kind, WINDOW_CONFIRM);
    EXPECT_EQ(confirm_box_state().saved_tool_mode, 7);
    EXPECT_EQ(confirm_box_state().saved_window, WINDOW_NONE);
    // A quit from the confirmation box closes it.
    run(1, CMD_QUIT);
    EXPECT_EQ(window_state().open_kind, WINDOW_NONE);
    EXPECT_EQ(main_loop_state().quit, QUIT_TO_FRONT_END);
}

TEST_F(HandlersTest, ParcelAuctionConcernsEveryMachine)
{
    player_state().local_player = 1;
    run(3, CMD_BID_FOR_PARCEL, 0x0107);
    EXPECT_EQ(main_loop_state().mode, MODE_BID);
    EXPECT_EQ(town_map_state().step, 11);
    EXPECT_EQ(town_map_state().bid_parcel, 7);
}

TEST_F(HandlersTest, AParcelIsBoughtForTheExecutingPlayerAtItsWinningBid)
{
    auto level = datakit::make_empty_level_map();
    level->player_count = 3;
    for (int i = 0; i < 10; ++i) {
        level->parcels[300 + i] = 8;
        level->cells[300 + i].floor = 1;
        level->cells[300 + i].owner_bits = 0x10;
    }
    level_map_state().map = level.get();
    go_network(3, 0);
    town_map_state().winning_bid[2] = 777;
    compose(2, CMD_BUY_PARCEL, 8);
    process_commands();
    EXPECT_EQ(town_map_state().step, 1);
    EXPECT_EQ(parcel_state().parcel_owner[8], 4);
    EXPECT_EQ(map_cell(305)->owner_bits, 0x14);
    EXPECT_EQ(+hospital(2).balance, 50000 - 777);
    EXPECT_EQ(+hospital(0).balance, 50000);
    level_map_state().map = nullptr;
}

TEST_F(HandlersTest, RefusedRaiseDrawsFromTheMainStream)
{
    const uint32_t seed = random_state().main_seed;
    run(1, CMD_REFUSE_RAISE, 0);
    EXPECT_EQ(random_state().main_seed, seed);
    run(1, CMD_REFUSE_RAISE, 25); // no staff member of player 1: refused
    EXPECT_EQ(random_state().main_seed, seed);
    Thing& staff = *thing_record(25);
    staff.kind = THING_STAFF;
    staff.owner = 1;
    run(1, CMD_REFUSE_RAISE, 25);
    uint32_t expected = seed;
    random_step(expected);
    EXPECT_EQ(random_state().main_seed, expected);
}

TEST_F(HandlersTest, ShotsAreCountedAndOnlyRatsAreHit)
{
    run(2, CMD_SHOOT, 40, 0x0101);
    EXPECT_EQ(+hospital(2).shots_fired, 1);
    // Thing 40 is no rat: the hit does not count and nothing is removed.
    EXPECT_EQ(+hospital(2).rats_shot, 0);
    EXPECT_EQ(+hospital(2).score, 0);
    // A shot with no rat under the pointer names thing 0 and still counts.
    run(2, CMD_SHOOT, 0, 0x0002);
    EXPECT_EQ(+hospital(2).shots_fired, 2);
    EXPECT_EQ(+hospital(2).rats_shot, 0);
}

TEST_F(HandlersTest, QuitEndsANetworkGameForEveryone)
{
    go_network(3, 2);
    TestBus bus;
    auto* provider = new TestProvider(bus, 2);
    ASSERT_NE(provider, nullptr);
    network_state().provider = provider;
    compose(1, CMD_QUIT);
    hospital(1).in_game = 0; // a player who already left may still quit
    process_commands();
    EXPECT_EQ(main_loop_state().quit, QUIT_TO_FRONT_END);
    EXPECT_EQ(player_state().player_count, 1);
    EXPECT_EQ(player_state().local_player, 0);
    // The session is over: the provider was released and freed.
    EXPECT_EQ(network_state().provider, nullptr);
}

TEST_F(HandlersTest, PlayerQuitsLeavesTheGame)
{
    go_network(3, 2);
    random_state().main_seed = 1;
    session_state().host_index = 1;
    compose(1, CMD_PLAYER_QUITS, 1, 0, compute_sync_value());
    process_commands();
    EXPECT_EQ(hospital(1).in_game, 0);
    EXPECT_EQ(+last(1).sync, 0u);
    EXPECT_EQ(session_state().host_index, 0);
    EXPECT_EQ(main_loop_state().quit, QUIT_NONE); // another player's quit
    EXPECT_EQ(player_state().player_count, 3);

    // Only with argument 1 and while the hospital takes part.
    compose(1, CMD_NONE);
    compose(0, CMD_PLAYER_QUITS, 0);
    process_commands();
    EXPECT_EQ(hospital(0).in_game, 2);

    compose(0, CMD_NONE);
    compose(2, CMD_PLAYER_QUITS, 1);
    process_commands();
    EXPECT_EQ(hospital(2).in_game, 0);
    EXPECT_EQ(main_loop_state().quit, QUIT_TO_FRONT_END);
    EXPECT_EQ(player_state().player_count, 1);
    EXPECT_EQ(player_state().local_player, 0);
}

TEST_F(HandlersTest, OutOfRangeRecordsFromAPeerChangeNothing)
{
    go_network(4, 0);
    main_loop_state().mode = MODE_GAME;
    random_state().main_seed = 77;
    for (const CommandRecord& b : bad_records()) {
        const uint32_t before = state_hash_for_test();
        for (int p = 0; p < MAX_PLAYERS; ++p)
            compose(p, b.code, b.arg1, b.arg2);
        process_commands();
        EXPECT_EQ(state_hash_for_test(), before) << int(b.code) << " " << +b.arg1 << " " << +b.arg2;
        // Refused, but like any record it moves to the last-command record.
        EXPECT_EQ(+last(3).code, b.code);
    }
}

TEST_F(HandlersTest, ArgumentsAtTheEndsOfTheirTables)
{
    struct Case {
        uint8_t code;
        uint16_t a1, a2;
        bool valid;
    };
    const Case cases[] = {
        {CMD_SHOOT, 1499, 0, true},           {CMD_SHOOT, 1500, 0, false},
        {CMD_SHOOT, 1, 0, true},              {CMD_SHOOT, 0, 0x0003, true},
        {CMD_SHOOT, 0, 0x0100, false},
        {CMD_END_BUILD, 0, 0, true},          {CMD_END_BUILD, 1499, 0, true},
        {CMD_CLEAR_CELL, 16383, 0, true},     {CMD_CLEAR_CELL, 16384, 0, false},
        {CMD_EDIT_ROOM, 99, 0, true},         {CMD_EDIT_ROOM, 1, 0, true},
        {CMD_TRANSFER_PATIENT, 1, 3, true},   {CMD_TRANSFER_PATIENT, 1, 0x0103, true},
        {CMD_RAISE_CHARGE, 0xFFFF, 46, true}, {CMD_TOGGLE_FOCUS_DISEASE, 0, 0, true},
        {CMD_BUY_PARCEL, 199, 0, true},       {CMD_NEW_BLUEPRINT, 0x011E, 0, true},
        {CMD_PLACE_OBJECT, 0, 0x033D, true},  {CMD_PLAYER_CALL, 8, 0xFFFF, true},
        {CMD_PLAYER_CALL, 1, 0, true},        {CMD_OPEN_DIALOG, 15, 0, true},
        {CMD_FAX_REPLY, 20, 0xFFFF, true},    {CMD_FAX_REPLY, 42, 1499, true},
        {CMD_FAX_REPLY, 43, 0xFFFF, true},    {CMD_SET_SPEED, 0xFFFF, 0xFFFF, true},
        {CMD_RESTART_LEVEL, 0, 0, true},      {147, 0, 0, false},
        {CMD_HANDYMAN_PRIORITY, 1, 0x00FF, true},
    };
    for (const Case& c : cases) {
        CommandRecord r{};
        r.code = c.code;
        r.arg1 = c.a1;
        r.arg2 = c.a2;
        EXPECT_EQ(command_arguments_valid(r), c.valid) << int(c.code) << " " << c.a1 << " " << c.a2;
    }
}

} // namespace
