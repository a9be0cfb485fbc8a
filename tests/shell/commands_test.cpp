// process_commands: the order of its steps, the copy to the last-command
// records, the local flags, and the lock-step exchange of a network game.
#include <gtest/gtest.h>

#include "commands_fixture.h"
#include "game/core/random.h"
#include "game/session/game_clock.h"
#include "game/session/net_pause.h"
#include "game/settings/player_details.h"
#include "game/shell/main_loop.h"
#include "game/sim/emergencies.h"
#include "game/view/world_view.h"

namespace {

using ProcessCommandsTest = CommandsTest;

TEST_F(ProcessCommandsTest, LaterSenderInAFrameReplacesTheEarlier)
{
    post_local_command(CMD_SET_SPEED, 10);
    post_local_command(CMD_SET_SPEED, 50);
    process_commands();
    EXPECT_EQ(player_details().game_speed, SPEED_MAX);
    EXPECT_EQ(+last(0).code, CMD_SET_SPEED);
    EXPECT_EQ(+last(0).arg1, 50);
}

TEST_F(ProcessCommandsTest, EveryRecordMovesToItsLastRecordAndIsCleared)
{
    post(0, CMD_TAKE_LOAN, 7, 9);
    record(0).sync = 0x1234;
    last(1).code = CMD_TAKE_LOAN; // from an earlier frame
    last(1).arg1 = 3;
    record(1).sync = 0x55;        // a record without a command keeps its sync value
    process_commands();

    EXPECT_EQ(+last(0).code, CMD_TAKE_LOAN);
    EXPECT_EQ(+last(0).arg1, 7);
    EXPECT_EQ(+last(0).arg2, 9);
    EXPECT_EQ(+last(0).sync, 0x1234u);
    EXPECT_EQ(+last(1).code, CMD_NONE);
    EXPECT_EQ(+last(1).arg1, 0);
    EXPECT_EQ(+last(1).sync, 0x55u);
    for (int p = 0; p < MAX_PLAYERS; ++p) {
        EXPECT_EQ(+record(p).code, CMD_NONE);
        EXPECT_EQ(+record(p).arg1, 0);
        EXPECT_EQ(+record(p).arg2, 0);
    }
    EXPECT_EQ(+record(0).sync, 0x1234u);
    EXPECT_EQ(+record(1).sync, 0x55u);
}

TEST_F(ProcessCommandsTest, PlayersRunInOrderAsTheExecutingPlayer)
{
    // Each player's loan goes to its own hospital, and the local player is
    // the executing player again afterwards.
    player_state().local_player = 2;
    hospital(3).loan = 10000;
    for (int p = 0; p < MAX_PLAYERS; ++p)
        post(p, CMD_TAKE_LOAN);
    post(3, CMD_REPAY_LOAN);
    process_commands();
    EXPECT_EQ(+hospital(0).loan, 5000);
    EXPECT_EQ(+hospital(1).loan, 5000);
    EXPECT_EQ(+hospital(2).loan, 5000);
    EXPECT_EQ(+hospital(3).loan, 5000);
    EXPECT_EQ(+hospital(3).balance, 45000);
    EXPECT_EQ(command_state().executing_player, 2);
}

TEST_F(ProcessCommandsTest, OnlyHospitalsInTheGameRunCommandsButQuitAlwaysRuns)
{
    hospital(1).in_game = 0;
    post(1, CMD_TAKE_LOAN);
    process_commands();
    EXPECT_EQ(+hospital(1).loan, 0);
    EXPECT_EQ(+last(1).code, CMD_TAKE_LOAN); // copied all the same

    post(1, CMD_QUIT);
    process_commands();
    EXPECT_EQ(main_loop_state().quit, QUIT_TO_FRONT_END);
}

TEST_F(ProcessCommandsTest, CodesWithoutHandlerDoNothing)
{
    const uint32_t before = state_hash_for_test();
    for (int code : {6, 15, 16, 17, 21, 22, 23, 24, 25, 27, 31, 33, 35, 36, 40, 44, 45, 49, 57, 58, 62, 63, 64,
                     65, 82, 93, 117, 122, 133, 143, 147, 200, 255}) {
        post(0, static_cast<uint8_t>(code), 1, 1);
        process_commands();
        EXPECT_EQ(+last(0).code, code);
    }
    EXPECT_EQ(state_hash_for_test(), before);
}

TEST_F(ProcessCommandsTest, RewrittenRecordsRunAgainAsEndBuild)
{
    post(0, CMD_DEMOLISH_ROOM, 12, 1);
    process_commands();
    EXPECT_EQ(+last(0).code, CMD_END_BUILD);
    EXPECT_EQ(+last(0).arg1, 12);

    post(0, CMD_CANCEL_ROOM_EDIT, 12);
    process_commands();
    EXPECT_EQ(+last(0).code, CMD_END_BUILD);
    EXPECT_EQ(+last(0).arg1, 0);

    // Accepting the offered emergency by fax becomes CMD_ACCEPT_EMERGENCY
    // and runs at once.
    record_emergency_offer(4, 1);
    post(1, CMD_FAX_REPLY, 31, 4);
    process_commands();
    EXPECT_EQ(+last(1).code, CMD_ACCEPT_EMERGENCY);
    EXPECT_EQ(+hospital(1).emergency_state, 10);
    EXPECT_EQ(+hospital(1).emergency_time_left, 100);
}

struct FlagCase {
    uint8_t flags;
    uint8_t up, down, left, right, new_frame;
};

TEST_F(ProcessCommandsTest, LocalFlagsScrollOrCentreTheViewAndGoToTheLastRecord)
{
    const FlagCase cases[] = {
        {0x01, 1, 0, 0, 0, 0}, {0x02, 0, 1, 0, 0, 0}, {0x03, 1, 0, 0, 0, 0}, {0x04, 0, 0, 1, 0, 0},
        {0x08, 0, 0, 0, 1, 0}, {0x0C, 0, 0, 1, 0, 0}, {0x0A, 0, 1, 0, 1, 0}, {0x10, 0, 0, 0, 0, 1},
    };
    for (const FlagCase& c : cases) {
        view_state_reset();
        main_loop_state().new_frame = 0;
        player_state().local_player = 1;
        record(1).flags = c.flags;
        record(0).flags = FLAG_SCROLL_UP; // not the local player's: ignored
        process_commands();
        const ViewState& v = view_state();
        EXPECT_EQ(v.scroll_up, c.up) << int(c.flags);
        EXPECT_EQ(v.scroll_down, c.down) << int(c.flags);
        EXPECT_EQ(v.scroll_left, c.left) << int(c.flags);
        EXPECT_EQ(v.scroll_right, c.right) << int(c.flags);
        EXPECT_EQ(main_loop_state().new_frame, c.new_frame) << int(c.flags);
        EXPECT_EQ(+record(1).flags, 0);
        EXPECT_EQ(+last(1).flags, c.flags);
        EXPECT_EQ(+record(0).flags, FLAG_SCROLL_UP);
    }
}

TEST_F(ProcessCommandsTest, LocalFlagsWaitWhileAMenuIsOpen)
{
    menu_state().open_menu = 2;
    local_command().flags = FLAG_SCROLL_LEFT | FLAG_CENTRE_ON_START;
    process_commands();
    EXPECT_EQ(view_state().scroll_left, 0);
    EXPECT_EQ(main_loop_state().new_frame, 0);
    EXPECT_EQ(local_command().flags, FLAG_SCROLL_LEFT | FLAG_CENTRE_ON_START);
    EXPECT_EQ(last(0).flags, 0);
    menu_state().open_menu = 0;
    process_commands();
    EXPECT_EQ(view_state().scroll_left, 1);
    EXPECT_EQ(local_command().flags, 0);
}

// Network games.

TEST_F(ProcessCommandsTest, ExchangeRegistersTheFourRecordsAndSendsTheOwnSyncValue)
{
    go_network(3, 1);
    random_state().main_seed = 1000;
    hospital(0).held_sync[0] = 5;
    hospital(2).held_sync[19] = 7;
    hospital(3).held_sync[4] = 100; // slot 3 is not occupied
    uint32_t sent = 0;
    static uint32_t* seen;
    seen = &sent;
    network_seam().exchange = [](void*, int size, const void* own) {
        EXPECT_EQ(size, 15);
        *seen = static_cast<const CommandRecord*>(own)->sync;
    };
    process_commands();
    EXPECT_EQ(network_state().composite_buffer, static_cast<void*>(command_state().records));
    EXPECT_EQ(network_state().record_size, 15u);
    EXPECT_EQ(network_seam().exchanges, 1u);
    EXPECT_EQ(sent, 1012u);
    EXPECT_EQ(compute_sync_value(), 1012u);
}

TEST_F(ProcessCommandsTest, AdaptiveTimeoutsFromTheFourthTick)
{
    go_network(2, 0);
    GaNetwork_SetTimeout(30);
    for (uint32_t calls = 0; calls < 6; ++calls) {
        game_clock().call_count = calls;
        process_commands();
        EXPECT_EQ(network_state().timeout_override_ms, calls < 4 ? 30000u : 0u) << calls;
    }
}

TEST_F(ProcessCommandsTest, TheCompositeDecidesWhatRuns)
{
    go_network(4, 2);
    post(2, CMD_TAKE_LOAN); // the local record before the exchange
    compose(0, CMD_TAKE_LOAN);
    compose(3, CMD_SET_POLICY, 3, 1777);
    process_commands();
    EXPECT_EQ(+hospital(0).loan, 5000);
    EXPECT_EQ(+hospital(2).loan, 0);
    EXPECT_EQ(+hospital(3).policy_certainty, 1777);
}

TEST_F(ProcessCommandsTest, SyncMismatchDropsThatPlayersCommand)
{
    go_network(4, 0);
    random_state().main_seed = 1000;
    const uint32_t host = compute_sync_value();
    compose(0, CMD_TAKE_LOAN, 0, 0, host);
    compose(1, CMD_TAKE_LOAN, 0, 0, host + 1); // drifted
    compose(2, CMD_TAKE_LOAN, 0, 0, 0);        // not yet in step: never a mismatch
    compose(3, CMD_TAKE_LOAN, 0, 0, host);
    process_commands();
    EXPECT_EQ(+hospital(0).loan, 5000);
    EXPECT_EQ(+hospital(1).loan, 0);
    EXPECT_EQ(+last(1).code, CMD_NONE);
    EXPECT_EQ(+last(1).sync, host + 1);
    EXPECT_EQ(+hospital(2).loan, 5000);
    EXPECT_EQ(+hospital(3).loan, 5000);

    // The host is the lobby's: compared with player 2's value, all the
    // others drift.
    session_state().host_index = 2;
    compose(2, CMD_TAKE_LOAN, 0, 0, 99);
    process_commands();
    EXPECT_EQ(+hospital(0).loan, 5000);
    EXPECT_EQ(+hospital(1).loan, 0);
    EXPECT_EQ(+hospital(2).loan, 10000);
    EXPECT_EQ(+hospital(3).loan, 5000);
}

// The library drops a machine that went silent: when it was the host, the
// first player left takes its place, and the sync values are compared with
// that player's (the dropped host's slot keeps its last, stale value, which
// would make every machine drift and lose its commands).
TEST_F(ProcessCommandsTest, APlayerDroppedByTheLibraryLeavesTheFirstOneLeftAsTheHostWhoseSyncCounts)
{
    const struct {
        const char* what;
        int dropped;
        int host_after;
    } cases[] = {
        {"the host", 0, 1},
        {"a guest", 2, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        go_network(4, 3);
        std::memset(composite, 0, sizeof composite);
        for (int p = 0; p < MAX_PLAYERS; ++p)
            hospital(p).loan = 0;
        random_state().main_seed = 2000;
        const uint32_t sync = compute_sync_value();
        session_state().players[c.dropped].active = 0;
        for (int p = 0; p < MAX_PLAYERS; ++p)
            compose(p, CMD_TAKE_LOAN, 0, 0, p == c.dropped ? sync + 7 : sync);
        process_commands();
        EXPECT_EQ(+session_state().host_index, c.host_after);
        for (int p = 0; p < MAX_PLAYERS; ++p) {
            if (p != c.dropped) {
                EXPECT_EQ(+hospital(p).loan, 5000) << p;
            }
        }
    }
}

TEST_F(ProcessCommandsTest, PauseInAnyRecordIsServedAloneAndEndsTheFrame)
{
    go_network(4, 0);
    main_loop_state().mode = MODE_GAME;
    last(0).code = CMD_SET_SPEED; // from the frame before
    compose(0, CMD_TAKE_LOAN);
    compose(2, CMD_NET_PAUSE);
    compose(3, CMD_NET_RESUME);
    process_commands();
    EXPECT_EQ(+hospital(0).loan, 0);
    EXPECT_EQ(net_pause_state().flags[2], 2);
    EXPECT_EQ(main_loop_state().mode, MODE_NETWORK_WAIT);
    EXPECT_EQ(net_pause_state().saved_mode, MODE_GAME);
    EXPECT_EQ(+record(2).code, CMD_NONE);
    // The later resume waits for another frame; nothing was copied.
    EXPECT_EQ(+record(3).code, CMD_NET_RESUME);
    EXPECT_EQ(+last(0).code, CMD_SET_SPEED);

    std::memset(composite, 0, sizeof composite);
    compose(1, CMD_NET_PAUSE);
    process_commands();
    EXPECT_EQ(net_pause_state().saved_mode, MODE_GAME); // not the wait mode

    compose(1, CMD_NET_RESUME);
    process_commands();
    EXPECT_EQ(main_loop_state().mode, MODE_NETWORK_WAIT); // player 2 is still paused
    compose(1, CMD_NONE);
    compose(2, CMD_NET_RESUME);
    process_commands();
    EXPECT_EQ(main_loop_state().mode, MODE_GAME);

    // A drifted sync value does not stop a pause.
    compose(2, CMD_NET_PAUSE, 0, 0, 12345);
    process_commands();
    EXPECT_EQ(main_loop_state().mode, MODE_NETWORK_WAIT);
}

// A player whose display went away (paused by its command) is dropped by
// the library before it comes back: its resume will never come, and the
// others would wait for ever. The pause ends at the exchange that finds it
// gone, and the frame's commands run; another player's pause still holds.
TEST_F(ProcessCommandsTest, APausedPlayerWhoIsDroppedNoLongerHoldsTheGame)
{
    go_network(4, 0);
    main_loop_state().mode = MODE_GAME;
    compose(2, CMD_NET_PAUSE);
    process_commands();
    ASSERT_EQ(main_loop_state().mode, MODE_NETWORK_WAIT);
    compose(1, CMD_NET_PAUSE);
    process_commands();

    std::memset(composite, 0, sizeof composite);
    session_state().players[2].active = 0;
    process_commands();
    EXPECT_EQ(net_pause_state().flags[2], 0);
    EXPECT_EQ(main_loop_state().mode, MODE_NETWORK_WAIT) << "player 1 still waits";

    session_state().players[1].active = 0;
    hospital(0).loan = 0;
    compose(0, CMD_TAKE_LOAN);
    process_commands();
    EXPECT_FALSE(any_player_paused());
    EXPECT_EQ(main_loop_state().mode, MODE_GAME);
    EXPECT_EQ(+hospital(0).loan, 5000);
}

TEST_F(ProcessCommandsTest, ResumeWithoutPauseLeavesTheMode)
{
    go_network(2, 0);
    main_loop_state().mode = MODE_FRONT_END;
    compose(1, CMD_NET_RESUME);
    process_commands();
    EXPECT_EQ(main_loop_state().mode, MODE_FRONT_END);
}

TEST_F(ProcessCommandsTest, PauseCodesDoNothingOutsideANetworkGame)
{
    main_loop_state().mode = MODE_GAME;
    post(0, CMD_NET_PAUSE);
    process_commands();
    EXPECT_EQ(main_loop_state().mode, MODE_GAME);
    EXPECT_EQ(net_pause_state().flags[0], 0);
}

} // namespace
