// A game state in which the four hospitals take part, so that their
// commands are executed, with helpers for network games whose composite
// records a test supplies.
#pragma once
#include <cstring>
#include <vector>

#include "game/core/rodadezi.h"
#include "game/core/session.h"
#include "game/core/state_hash.h"
#include "game/display/cursor.h"
#include "game/session/commands.h"
#include "game/session/game_clock.h"
#include "game/session/net_pause.h"
#include "game/settings/player_details.h"
#include "game/shell/main_loop.h"
#include "game/shell/state_topics.h"
#include "game/sim/sim_state.h"
#include "game/ui/confirm_box.h"
#include "game/ui/menus.h"
#include "game/ui/screens/town_map.h"
#include "game/ui/window_system.h"
#include "game/view/world_view.h"
#include "game/world/room_edit.h"
#include "net/network.h"
#include "shell_fixture.h"
#include "window_banks.h"

// The saved state (memory areas, clock, seed, interaction block) and the
// shell, interface and view state that a command could touch.
inline uint32_t state_hash_for_test()
{
    // Each add call feeds the running value back into hash_bytes, so the result depends on the
    // order of the blocks as well as on their bytes, padding included, since sizeof covers the
    // whole object.
    uint32_t h = state_hash();
    auto add = [&h](const auto& block) { h = hash_bytes(h, &block, sizeof block); };
    add(player_details());
    add(game_clock());
    // Only these five main_loop_state fields enter the hash, so a change to any other field of
    // that struct goes unseen by a comparison of two hashes.
    add(main_loop_state().mode);
    add(main_loop_state().quit);
    add(main_loop_state().dialog_number);
    add(main_loop_state().new_frame);
    add(main_loop_state().pending_palette);
    add(sim_state());
    add(window_state());
    add(menu_state());
    add(cursor_state());
    add(confirm_box_state());
    add(town_map_state());
    add(view_state());
    add(room_edit_state());
    add(net_pause_state());
    add(session_state());
    add(player_state());
    return h;
}

// Each test starts with every hospital in the game, holding a balance of 50000 and a price factor
// of 10000 on every disease, and with day set to 1; the network seam is reset both before and
// after.
struct CommandsTest : ShellTest {
    // composite is static so the capture-less exchange lambda in go_network can reach it; it holds
    // one record per player.
    static inline CommandRecord composite[MAX_PLAYERS];

    void SetUp() override
    {
        ShellTest::SetUp();
        network_seam_reset();
        // The composite is zeroed for each test, so records composed in one test never reach
        // another.
        std::memset(composite, 0, sizeof composite);
        for (int p = 0; p < MAX_PLAYERS; ++p) {
            // Every slot takes part, so a command posted for any player runs unless a test takes
            // that hospital out of the game.
            hospital(p).in_game = IN_GAME;
            hospital(p).balance = 50000;
            for (RodadeziDisease& d : hospital(p).diseases)
                d.price_factor = 10000;
        }
        control_block()->day = 1;
        write_window_banks();
    }
    void TearDown() override
    {
        // The seam is reset again here, so an exchange hook installed by go_network or by a test
        // does not outlast the test.
        network_seam_reset();
        ShellTest::TearDown();
    }

    // The pointer from rodadezi_record is dereferenced unchecked, so p must name an existing
    // record.
    static Rodadezi& hospital(int p) { return *rodadezi_record(p); }
    static CommandRecord& record(int p) { return command_state().records[p]; }
    static CommandRecord& last(int p) { return command_state().last[p]; }

    // post writes only code and both arguments into the player's pending record; sync and flags
    // keep whatever they held.
    static void post(int p, uint8_t code, uint16_t a1 = 0, uint16_t a2 = 0)
    {
        record(p).code = code;
        record(p).arg1 = a1;
        record(p).arg2 = a2;
    }

    // A network game of `players` machines seen from `local`; the exchange
    // hands over `composite` as the library would.
    static void go_network(int players, int local)
    {
        player_state().player_count = static_cast<uint8_t>(players);
        SessionState& s = session_state();
        for (int p = 0; p < MAX_PLAYERS; ++p)
            s.players[p].active = p < players ? 1 : 0;
        s.host_index = 0;
        player_state().local_player = local;
        // The hook ignores the machine's own record and copies size times MAX_PLAYERS bytes from
        // composite into the buffer, so the composite, not the local records, decides what runs.
        network_seam().exchange = [](void* buffer, int size, const void*) {
            std::memcpy(buffer, composite, static_cast<size_t>(size) * MAX_PLAYERS);
        };
    }
    // compose fills the player's record in the composite, including its sync value, which the
    // exchange then delivers.
    static void compose(int p, uint8_t code, uint16_t a1 = 0, uint16_t a2 = 0, uint32_t sync = 0)
    {
        composite[p].code = code;
        composite[p].arg1 = a1;
        composite[p].arg2 = a2;
        composite[p].sync = sync;
    }
};

// Records from a peer or a replay file are outside input: a code past the
// last or an argument outside the table it indexes makes the record do
// nothing at all.
inline const std::vector<CommandRecord>& bad_records()
{
    // Each row sets only a code and two arguments; the remaining CommandRecord fields are zeroed
    // when the row is turned into a record.
    struct Bad {
        uint8_t code;
        uint16_t a1, a2;
    };
    static const Bad BAD[] = {
        {146, 0, 0},
        {255, 1, 1},
        {CMD_RAISE_CHARGE, 1, 47},
        {CMD_LOWER_CHARGE, 1, 0xFFFF},
        {CMD_TOGGLE_FOCUS_DISEASE, 47, 0},
        {CMD_SET_POLICY, 0, 5},
        {CMD_SET_POLICY, 6, 5},
        {CMD_SET_POLICY, 3, 999},
        {CMD_SET_POLICY, 3, 2001},
        {CMD_SET_RESEARCH_SHARE, 5, 10},
        {CMD_OPEN_DIALOG, 16, 0},
        {CMD_PLAYER_CALL, 0, 0},
        {CMD_PLAYER_CALL, 9, 0},
        {CMD_SHOOT, 1500, 0x0101},
        {CMD_SHOOT, 0, 0x0101},
        {CMD_REFUSE_RAISE, 1500, 0},
        {CMD_END_BUILD, 1500, 0},
        {CMD_DEMOLISH_ROOM, 0xFFFF, 0},
        {CMD_FAX_REPLY, 0, 1500},
        {CMD_FAX_REPLY, 41, 0},
        {CMD_BUY_PARCEL, 200, 0},
        {CMD_BID_FOR_PARCEL, 200, 0},
        {CMD_NEW_BLUEPRINT, 31, 0},
        {CMD_TRANSFER_PATIENT, 5, 4},
        {CMD_SEND_PATIENT_TO_PLAYER, 5, 0x00FF},
        {CMD_STAFF_LEAVES, 5, 4},
        {CMD_PLACE_OBJECT, 100, 62},
        {CMD_PLACE_OBJECT, 100, 0x0401},
        {CMD_CLEAR_CELL, 16384, 0},
        {CMD_BLUEPRINT_PRESS, 0xFFFF, 0},
        {CMD_SEND_TO_ROOM, 100, 5},
        {CMD_SEND_TO_ROOM, 0, 5},
        {CMD_EDIT_ROOM, 100, 0},
        {CMD_QUEUE_LIMIT_UP, 0, 0},
        {CMD_MARK_THING, 0, 0},
        {CMD_ORDER_OBJECT, 62, 1},
        {CMD_CLOSE_THING_WINDOW, 4, 0},
        {CMD_HANDYMAN_PRIORITY, 1500, 1},
        {CMD_CALL_HANDYMAN, 1500, 0},
        {CMD_OPEN_QUEUE_WINDOW, 100, 0},
    };
    // The vector is built once, on the first call, by an immediately invoked lambda, and every
    // call returns a reference to that same vector.
    static const std::vector<CommandRecord> list = [] {
        std::vector<CommandRecord> l;
        for (const Bad& b : BAD) {
            // Value-initialising r zeroes flags and sync, so rows differ only in code and
            // arguments.
            CommandRecord r{};
            r.code = b.code;
            r.arg1 = b.a1;
            r.arg2 = b.a2;
            l.push_back(r);
        }
        return l;
    }();
    return list;
}
