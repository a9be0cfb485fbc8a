#include "game/shell/commands.h"

#include <cstring>

CommandState& command_state()
{
    static CommandState state;
    return state;
}

void command_state_reset() { std::memset(&command_state(), 0, sizeof(CommandState)); }

CommandRecord& local_command()
{
    CommandState& s = command_state();
    return s.records[static_cast<uint32_t>(s.local_player) % MAX_PLAYERS];
}

void post_local_command(uint8_t code, uint16_t arg1, uint16_t arg2)
{
    CommandRecord& r = local_command();
    r.code = code;
    r.arg1 = arg1;
    r.arg2 = arg2;
}

void process_commands()
{
    // Seam until the command processor is built: no replay, no exchange and
    // no handlers; each record only moves to its last-command record and is
    // cleared, as after a frame in which nothing could be executed.
    CommandState& s = command_state();
    for (int p = 0; p < MAX_PLAYERS; ++p) {
        CommandRecord& r = s.records[p];
        CommandRecord& last = s.last[p];
        last.code = r.code;
        last.arg1 = r.arg1;
        last.arg2 = r.arg2;
        last.sync = r.sync;
        r.code = 0;
        r.arg1 = 0;
        r.arg2 = 0;
    }
    s.executing_player = static_cast<uint8_t>(s.local_player);
}
