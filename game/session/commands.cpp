/*
 * Runs each frame's player commands. The local player posts into its own slot of the shared
 * records. process_commands replays, serves the local scroll and camera flags, and in a network
 * game exchanges the records and checks each player's sync value against the host's. It then runs
 * each player's record through the command table, copies it into last and clears it. A differing
 * sync drops that player's command and starts a resync. A pause or resume ends the frame's
 * processing early.
 */
#include "game/session/commands.h"

#include <cstring>

#include "game/core/random.h"
#include "game/core/rodadezi.h"
#include "game/core/session.h"
#include "game/display/main_loop_state.h"
#include "game/files/level_file.h"
#include "game/files/save_game.h"
#include "game/session/game_clock.h"
#include "game/session/handlers.h"
#include "game/session/lobby.h"
#include "game/session/net_pause.h"
#include "game/session/replay.h"
#include "game/session/resync.h"
#include "game/ui/info_box.h"
#include "game/ui/menus.h"
#include "game/ui/screens/fax.h"
#include "game/view/world_view.h"
#include "game/world/held_objects.h"
#include "game/world/interface_hooks.h"
#include "game/world/map.h"
#include "net/network.h"

CommandState& command_state()
{
    static CommandState state;
    return state;
}

void command_state_reset() { std::memset(&command_state(), 0, sizeof(CommandState)); }

namespace {

constexpr int ADAPTIVE_TIMEOUT_AFTER_CALLS = 4;

// The modulo keeps any local_player value inside the records array: with four slots, a value of 5
// gives slot 1.
int local_index() { return static_cast<int>(static_cast<uint32_t>(player_state().local_player) % MAX_PLAYERS); }

// After the replay frame, before the exchange: the local player's scroll
// and camera flags act here, on this machine only, and never travel on to
// the handlers.
void serve_local_flags()
{
    CommandState& s = command_state();
    CommandRecord& r = s.records[local_index()];
    // With a menu open the flags are left in the record untouched and act on a later frame.
    if (r.flags == 0 || menu_is_open())
        return;
    ViewState& v = view_state();
    // When both are set, up wins over down; below, left wins over right in the same way.
    if (r.flags & FLAG_SCROLL_UP)
        v.scroll_up = 1;
    else if (r.flags & FLAG_SCROLL_DOWN)
        v.scroll_down = 1;
    if (r.flags & FLAG_SCROLL_LEFT)
        v.scroll_left = 1;
    else if (r.flags & FLAG_SCROLL_RIGHT)
        v.scroll_right = 1;
    if (r.flags & FLAG_CENTRE_ON_START) {
        const uint16_t cell = level_start_cell(local_index());
        centre_view_on_tile(v.active_view, cell_column(cell), cell_row(cell));
        main_loop_state().new_frame = 1;
    }
    // The flags are kept in last and then cleared, so they never reach the handlers.
    s.last[local_index()].flags = r.flags;
    r.flags = 0;
}

void clear_command(CommandRecord& r)
{
    r.code = CMD_NONE;
    r.arg1 = 0;
    r.arg2 = 0;
}

// The exchange of a network game. False when a pause or resume ended this
// frame's command processing.
bool exchange_records()
{
    CommandState& s = command_state();
    CommandRecord& own = s.records[local_index()];
    // The own sync value is written before the exchange so that every machine compares the same
    // numbers.
    own.sync = compute_sync_value();
    if (!drop_to_single_player()) {
        GaNetwork_ChangeExchangeBuffer(s.records, sizeof(CommandRecord));
        GaNetwork_Exchange(&own);
        // The timeout changes only on the call where call_count is exactly 4; every other call
        // leaves it as it is.
        if (game_clock().call_count == ADAPTIVE_TIMEOUT_AFTER_CALLS)
            GaNetwork_SetTimeout(0);
    }

    // A player the library has dropped may have been the host: the first
    // player still in the game takes its place, on every machine alike.
    if (!slot_active(session_state().host_index))
        choose_net_host(-1);
    level_end_players_left(count_network_players());
    net_pause_players_left();

    // Sync check against the host's value; 0 means not yet in step.
    const SessionState& session = session_state();
    // The modulo keeps a host index outside the table from reading past the records.
    const uint32_t host_sync = s.records[session.host_index % MAX_PLAYERS].sync;
    bool differed = false;
    for (int p = 0; p < MAX_PLAYERS; ++p) {
        CommandRecord& r = s.records[p];
        // Inactive players, a sync of 0 and a sync equal to the host's all count as in step.
        if (!session.players[p].active || r.sync == 0 || r.sync == host_sync)
            continue;
        differed = true;
        // A pause or resume is kept even from a player out of step, so the loop below still serves
        // it.
        if (r.code != CMD_NET_PAUSE && r.code != CMD_NET_RESUME)
            clear_command(r);
    }
    if (differed) {
        close_info_box();
        resync_state().running = 1;
        network_resync();
        resync_state().running = 0;
    }

    // The first pause or resume is served alone: nothing else of this
    // frame is executed or copied.
    for (int p = 0; p < MAX_PLAYERS; ++p) {
        CommandRecord& r = s.records[p];
        if (r.code != CMD_NET_PAUSE && r.code != CMD_NET_RESUME)
            continue;
        if (r.code == CMD_NET_PAUSE)
            net_pause(p);
        else
            net_resume(p);
        clear_command(r);
        // Only the first pause or resume in player order is served; other records are neither
        // executed nor copied into last this frame.
        return false;
    }
    return true;
}

} // namespace

CommandRecord& local_command() { return command_state().records[local_index()]; }

void post_local_command(uint8_t code, uint16_t arg1, uint16_t arg2)
{
    CommandRecord& r = local_command();
    r.code = code;
    r.arg1 = arg1;
    r.arg2 = arg2;
}

void post_fax_choice(int answer)
{
    // The fax's current value travels as the second argument; command_arguments_valid checks it as
    // a thing when the answer is a patient choice.
    post_local_command(CMD_FAX_REPLY, static_cast<uint16_t>(answer), fax_state().value);
}

uint32_t compute_sync_value()
{
    uint32_t sum = random_state().main_seed;
    for (int p = 0; p < MAX_PLAYERS; ++p) {
        const Rodadezi* r = rodadezi_record(p);
        if (!session_state().players[p].active || !r)
            continue;
        for (int i = 0; i < HELD_OBJECTS; ++i)
            sum += held_entry(p, i);
    }
    return sum;
}

void process_commands()
{
    CommandState& s = command_state();
    replay_frame();
    serve_local_flags();
    if (is_network_game() && !exchange_records())
        return;

    for (int p = 0; p < MAX_PLAYERS; ++p) {
        s.executing_player = static_cast<uint8_t>(p);
        CommandRecord& r = s.records[p];
        const Rodadezi* hospital = rodadezi_record(p);
        // A hospital that is not in the game still runs its quit commands, so a player can leave.
        if ((hospital && hospital->in_game == IN_GAME) || r.code == CMD_QUIT || r.code == CMD_PLAYER_QUITS)
            execute_command(p);
        // Flags are not copied here; serve_local_flags has already stored them.
        CommandRecord& last = s.last[p];
        last.code = r.code;
        last.arg1 = r.arg1;
        last.arg2 = r.arg2;
        last.sync = r.sync;
        clear_command(r);
    }
    // After the loop, the executing player points back at the local slot for code that runs
    // outside the loop.
    s.executing_player = static_cast<uint8_t>(local_index());
    autosave_on_month_change();
}
