/*
 * Records or plays back, frame by frame, the inputs that drive the game: the first command record,
 * the pointer position, the tool mode, the interaction block and the main random seed.
 * open_replay_file chooses the mode from the shell options and opens the numbered file.
 * replay_frame is then called each frame and does nothing while no mode is set. Playback closes
 * the file and stops at the first frame that cannot be read whole.
 */
#include "game/session/replay.h"

#include <cstdio>

#include "game/core/random.h"
#include "game/display/cursor.h"
#include "game/display/display.h"
#include "game/settings/diagnostics.h"
#include "game/settings/options.h"
#include "game/settings/save_folder.h"
#include "game/settings/text.h"
#include "library/files.h"

ReplayState& replay_state()
{
    // No file handle, no mode and no frames until open_replay_file succeeds.
    static ReplayState state{-1, REPLAY_NONE, 0};
    return state;
}

void replay_state_reset() { replay_state() = ReplayState{-1, REPLAY_NONE, 0}; }

namespace {

void record_frame(ReplayState& r)
{
    ReplayFrame f{};
    f.record = command_state().records[0];
    int x = 0;
    int y = 0;
    pointer_position(x, y);
    f.pointer_x = x;
    f.pointer_y = y;
    f.tool_mode = cursor_state().tool_mode;
    f.interaction = interaction_block();
    f.seed = random_state().main_seed;
    // A failed write goes unnoticed, as a short one would on the disk.
    GaFileWrite(r.handle, &f, sizeof f);
    ++r.frames;
}

void play_frame(ReplayState& r)
{
    ReplayFrame f;
    // A short read, as at the end of the file, closes the file and sets no mode, so later frames
    // run without replay.
    if (GaFileRead(r.handle, &f, sizeof f) != static_cast<int>(sizeof f)) {
        close_replay_file();
        return;
    }
    ++r.frames;
    command_state().records[0] = f.record;
    cursor_state().tool_mode = f.tool_mode;
    interaction_block() = f.interaction;
    // Divergence is reported, not corrected: playback goes on.
    if (f.seed != random_state().main_seed)
        show_screen_message("%s", PLAYBACK_OUT_OF_SYNC);
    pointer_move(f.pointer_x, f.pointer_y);
}

} // namespace

bool open_replay_file()
{
    ReplayState& r = replay_state();
    const ReplayMode wanted = replay_mode_from_options();
    // With neither option set there is nothing to open, which counts as success.
    if (wanted == REPLAY_NONE)
        return true;
    char name[32];
    std::snprintf(name, sizeof name, REPLAY_FILE_FORMAT, shell_options().replay_number);
    const bool record = wanted == REPLAY_RECORD;
    // Only recording creates the folder; playback needs the file to exist.
    if (record)
        make_folder_for_file(name);
    r.handle = GaFileOpen(name, record ? GA_FILE_CREATE : GA_FILE_READ_ONLY);
    if (r.handle < 0) {
        r.handle = -1;
        console_print(record ? "Replay %d is not recorded: %s cannot be written\n"
                             : "Replay %d is not played back: %s cannot be read\n",
                      shell_options().replay_number, name);
        return false;
    }
    r.mode = wanted;
    r.frames = 0;
    return true;
}

void close_replay_file()
{
    ReplayState& r = replay_state();
    if (r.handle >= 0)
        GaFileClose(r.handle);
    r.handle = -1;
    r.mode = REPLAY_NONE;
}

void replay_frame()
{
    ReplayState& r = replay_state();
    if (r.mode == REPLAY_PLAYBACK)
        play_frame(r);
    else if (r.mode == REPLAY_RECORD)
        record_frame(r);
}

ReplayMode replay_mode_from_options()
{
    const ShellOptions& o = shell_options();
    // The record flag wins when both flags are set.
    if (o.record_flag)
        return REPLAY_RECORD;
    if (o.playback_flag)
        return REPLAY_PLAYBACK;
    return REPLAY_NONE;
}
