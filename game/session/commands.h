// The session room (game/session/) holds command records and codes, the
// command table and its handlers, replays, the game clock's tick, the lobby,
// resynchronisation and the network pause. It may call the files, the network
// library and every room below them.
//
// Player commands: one 15-byte record per player, filled by the local input
// handlers and by the game clock during a frame, and executed once a frame
// by process_commands in the same order on every machine of a network game
// and in every replay.
#pragma once
#include <cstddef>
#include <cstdint>

#include "game/core/players.h"
#include "game/core/command_codes.h"

enum CommandFlag : uint8_t {
    FLAG_SCROLL_UP = 0x01,
    FLAG_SCROLL_DOWN = 0x02,
    FLAG_SCROLL_LEFT = 0x04,
    FLAG_SCROLL_RIGHT = 0x08,
    FLAG_CENTRE_ON_START = 0x10,
};

#pragma pack(push, 1)
struct CommandRecord {
    uint8_t header[4]; // the network library's message header; zero otherwise
    uint8_t unused;
    uint8_t code; // CommandCode; 0 none
    uint16_t arg1;
    uint8_t flags; // CommandFlag bits
    uint16_t arg2; // some commands use its two bytes apart
    uint32_t sync; // network games: the sender's sync value
};
#pragma pack(pop)
static_assert(sizeof(CommandRecord) == 15);
static_assert(offsetof(CommandRecord, code) == 5);
static_assert(offsetof(CommandRecord, arg1) == 6);
static_assert(offsetof(CommandRecord, flags) == 8);
static_assert(offsetof(CommandRecord, arg2) == 9);
static_assert(offsetof(CommandRecord, sync) == 11);

struct CommandState {
    CommandRecord records[MAX_PLAYERS]; // contiguous: the network exchange buffer
    CommandRecord last[MAX_PLAYERS];
    uint8_t executing_player;
    uint8_t level_end_pause_votes; // CMD_TOGGLE_PAUSE senders at the level's end
};
static_assert(offsetof(CommandState, last) == sizeof(CommandRecord) * MAX_PLAYERS);

CommandState& command_state();
void command_state_reset();

// The local player's record, which senders write directly.
CommandRecord& local_command();
// Writes the local command: code, then both arguments. A later write in
// the same frame replaces an earlier one.
void post_local_command(uint8_t code, uint16_t arg1 = 0, uint16_t arg2 = 0);

// The main seed plus, for each occupied network slot, the twenty entries
// of that player's held-object list; additions wrap.
uint32_t compute_sync_value();

// Once a frame: the replay frame, the local scroll and camera flags, the
// network exchange with its sync check and pause rule, and the execution
// of the four records in player order.
void process_commands();

// Runs the handler of player p's record as the executing player, and again
// when the handler rewrites the record. A code above CMD_LAST, a code
// without a handler or arguments out of range do nothing.
void execute_command(int player);
// Whether the record's arguments lie in the tables the code indexes: the
// records come from peers and replay files.
bool command_arguments_valid(const CommandRecord& record);

// The local player answers the fax message shown with `answer`, the
// message's value going with it.
void post_fax_choice(int answer);
