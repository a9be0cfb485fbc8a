// Player commands: one 15-byte record per player, filled by the local input
// handlers and by the game clock during a frame, and executed once a frame
// by process_commands in the same order on every machine.
#pragma once
#include <cstddef>
#include <cstdint>

constexpr int MAX_PLAYERS = 4;

// The codes the main loop and the game clock post themselves.
enum CommandCode : uint8_t {
    CMD_NONE = 0,
    CMD_SET_SPEED = 14,
    CMD_QUIT = 28,
    CMD_TOGGLE_PAUSE = 34,
    CMD_CLOSE_DIALOG = 52,
    CMD_CANCEL_ROOM_EDIT = 123,
    CMD_PLAYER_QUITS = 126,
    CMD_BLUEPRINT_DONE = 131,
    CMD_NET_PAUSE = 141,
    CMD_NET_RESUME = 142,
    CMD_GAME_DECIDED = 144,
};

#pragma pack(push, 1)
struct CommandRecord {
    uint8_t header[4]; // the network library's message header; zero otherwise
    uint8_t unused;
    uint8_t code;
    uint16_t arg1;
    uint8_t flags;     // 1 up, 2 down, 4 left, 8 right, 0x10 centre on the start cell
    uint16_t arg2;
    uint32_t sync;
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
    int32_t local_player;
    uint8_t executing_player;
};

CommandState& command_state();
void command_state_reset();

// The local player's record, which senders write directly.
CommandRecord& local_command();
// Writes the local command: code, then both arguments.
void post_local_command(uint8_t code, uint16_t arg1 = 0, uint16_t arg2 = 0);

// Once a frame: replay, exchange and execution of the four records.
void process_commands();
