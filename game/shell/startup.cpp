#include "game/shell/startup.h"

#include <cstdlib>

#include "game/core/memory_areas.h"
#include "game/shell/cursor.h"
#include "game/shell/diagnostics.h"
#include "game/shell/display.h"
#include "game/shell/game_keyboard.h"
#include "game/shell/options.h"
#include "game/shell/player_details.h"
#include "game/shell/replay.h"
#include "game/shell/state_topics.h"
#include "game/shell/text.h"
#include "game/shell/view_seams.h"
#include "game/view/screen_layout.h"
#include "game/world/tile_tables.h"
#include "library/memory.h"
#include "library/mouse.h"
#include "net/network.h"

StartupState& startup_state()
{
    static StartupState state;
    return state;
}

void startup_state_reset() { startup_state() = StartupState{}; }

namespace {

constexpr int CONTROL_PANEL_HEIGHT = 48;

void select_high_resolution_set() { select_layout(RESOLUTION_HIGH); }

} // namespace

void init_game_state()
{
    // Every topic of game state back to its defaults, then the start-up values.
    reset_game_topics();
    install_view_hooks();

    select_high_resolution_set();
    startup_state().world_view_height = 480 - CONTROL_PANEL_HEIGHT;
    init_tile_table_buffers();
    default_player_details();
}

int init_game()
{
    // The screen is set, the world's memory areas are taken (zeroed), the
    // keyboard driver and the mouse are installed and the replay file is
    // opened; no data is loaded and no other device is installed.
    StartupState& s = startup_state();
    s.exit_reason = 0;
    s.reason_code = 0;
    if (!set_video_mode(nullptr, 13))
        return 1;
    if (!allocate_memory_areas()) {
        console_print("Not enough memory for the game's data areas\n");
        return 1;
    }
    install_game_keyboard();
    if (!pointer_install(cursor_state().pointer_kind, display_width() / 2, display_height() / 2)) {
        s.exit_reason = 2;
        return 1;
    }
    // A replay file that cannot be opened leaves the game running without
    // recording or playback.
    open_replay_file();
    return 0;
}

const char* exit_reason_message(int reason)
{
    switch (reason) {
    case 1:
        return "Language Setup Failed.\n";
    case 2:
        return "No Mouse Detected.\n";
    case 3:
        return "Failed to initialise MCGA screen\n";
    case 4:
        return "Failed to initialise VRES256 screen\n";
    case 5:
        return "Memory allocation failure\n";
    case 6:
        return "Heap allocation failure\n";
    case 8:
        return "Speech Setup Failed. Sample too Large\n";
    case 9:
        return "Error loading data file\n";
    case 10:
        return "Error couldn't change res\n";
    default:
        return "";
    }
}

void shutdown_game()
{
    // What start-up takes is given back: the network session, the mouse,
    // the keyboard driver, the screen, the exit reason, the replay file and
    // the memory areas.
    GaNetwork_Stop();
    GaMouseReset();
    remove_game_keyboard();
    display_leave_mode();
    StartupState& s = startup_state();
    s.video_mode = 0;

    // Reasons 1 to 6 make the message; 8 to 10 print their line at once, so
    // a reason code follows on a line of its own.
    const char* message = "";
    if (s.exit_reason >= 1 && s.exit_reason <= 6)
        message = exit_reason_message(s.exit_reason);
    else if (s.exit_reason >= 8 && s.exit_reason <= 10)
        console_print("%s", exit_reason_message(s.exit_reason));
    if (s.reason_code)
        console_print("%s(Reason code: %d)\n", message, s.reason_code);
    else if (message[0])
        console_print("%s", message);

    close_replay_file();
    free_memory_areas();
}

void end_program_after_fatal_error(int reason, int reason_code)
{
    StartupState& s = startup_state();
    s.exit_reason = static_cast<uint8_t>(reason);
    s.reason_code = static_cast<uint8_t>(reason_code);
    shutdown_game();
    GaMemoryReset();
    std::exit(1);
}

bool set_video_mode(const uint8_t* palette, int mode)
{
    StartupState& s = startup_state();
    if (s.video_mode == mode)
        return true;
    if (!display_enter_mode(mode)) {
        s.exit_reason = mode == 13 ? 4 : 3;
        return false;
    }
    if (palette)
        display_write_palette(palette);
    s.video_mode = static_cast<uint8_t>(mode);
    return true;
}

// No sprite set of a resolution is loaded, so there is none to free.
void load_resolution_sprites() {}
void free_resolution_sprites() {}

// No pointer sheet is loaded, so no kind has a shape.
const GaSprite* pointer_kind_sprite(int) { return nullptr; }

// Rates nothing: the movie choice keeps its default.
void rate_drive_speed() {}

void prepare_direct_start_screen()
{
    // The view height and the interface set; nothing else is prepared.
    startup_state().world_view_height = static_cast<uint16_t>(display_height() - CONTROL_PANEL_HEIGHT);
    select_high_resolution_set();
}

ReplayMode replay_mode_from_options()
{
    const ShellOptions& o = shell_options();
    if (o.record_flag)
        return REPLAY_RECORD;
    if (o.playback_flag)
        return REPLAY_PLAYBACK;
    return REPLAY_NONE;
}
