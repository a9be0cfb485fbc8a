// Replays: one 405-byte frame per process_commands call, written while
// recording and read back in place of the live values while playing back.
// The file has no header, so a replay of N frames is 405 x N bytes.
#pragma once
#include <cstddef>
#include <cstdint>

#include "game/core/interaction.h"
#include "game/session/commands.h"

#pragma pack(push, 1)
struct ReplayFrame {
    CommandRecord record; // player 0's
    int32_t pointer_x;
    int32_t pointer_y;
    uint16_t tool_mode;
    InteractionBlock interaction;
    uint32_t seed; // the main random seed at the frame's commands
};
#pragma pack(pop)
static_assert(sizeof(ReplayFrame) == 405);
static_assert(offsetof(ReplayFrame, pointer_x) == 15);
static_assert(offsetof(ReplayFrame, pointer_y) == 19);
static_assert(offsetof(ReplayFrame, tool_mode) == 23);
static_assert(offsetof(ReplayFrame, interaction) == 25);
static_assert(offsetof(ReplayFrame, seed) == 401);

constexpr const char* REPLAY_FILE_FORMAT = "SAVE/PLAY.R%d";
constexpr const char* PLAYBACK_OUT_OF_SYNC = "PLAYBACK OUT OF SYNC";

// Which replay file start-up opens: recording wins over playback.
enum ReplayMode : uint8_t { REPLAY_NONE = 0, REPLAY_RECORD = 1, REPLAY_PLAYBACK = 2 };
ReplayMode replay_mode_from_options();

struct ReplayState {
    int32_t handle;  // -1 while no file is open
    uint8_t mode;    // ReplayMode: 1 recording, 2 playing back, 0 neither
    uint32_t frames; // frames written or read
};

ReplayState& replay_state();
void replay_state_reset();

// At start-up: creates the replay file of the options' number when
// recording, or opens it read-only when playing back; the mode is switched
// on only when the file opened. False when a file was wanted and could not
// be opened.
bool open_replay_file();
// At shut-down.
void close_replay_file();
// The replay step of process_commands: writes this frame, or reads the
// next one in place of player 0's record, the pointer, the tool mode and
// the interaction block and compares its seed. A file that ends (or ends
// within a frame) ends playback; the live values then stay.
void replay_frame();
