// The main loop's record: the game mode, the quit word, the frame counts
// and the requests that any code may set and the loop (game/shell/main_loop.h)
// serves. Every room above the interface reads and sets it; the loop itself
// sits on top.
#pragma once
#include <cstdint>

enum GameMode : uint16_t {
    MODE_GAME = 0,
    MODE_DIALOG = 1,
    MODE_FRONT_END = 2,
    MODE_LEVEL_START = 3,
    MODE_TOWN_MAP = 4,
    MODE_NETWORK_SETUP = 5,
    MODE_LOAD_SAVE = 6,
    MODE_LEVEL_END = 8,
    MODE_FAX = 9,
    MODE_GAME_SETUP = 10,
    MODE_GAME_MODAL = 11,
    MODE_WIN_WAIT = 12,
    MODE_NETWORK_WAIT = 13,
    MODE_BID = 14,
};
constexpr int MODE_TABLE_SIZE = 16;

enum QuitRequest : uint16_t {
    QUIT_NONE = 0,
    QUIT_TO_FRONT_END = 1,
    QUIT_GAME_STARTED = 2,
    QUIT_PROGRAM = 3,
};

constexpr uint32_t FRAME_MS = 40;
constexpr uint8_t FRONT_END_START_STATE = 23;
constexpr uint8_t FRONT_END_AFTER_GAME_STATE = 31;

// 1 for the modes in which the world runs.
bool mode_simulates(uint16_t mode);

struct MainLoopState {
    uint16_t mode;            // GameMode
    uint16_t quit;            // QuitRequest; any other non-zero value ends the loop
    uint32_t frame_count;     // frames run
    uint32_t frame_time;      // ms at the start of this frame
    uint32_t last_frame_time; // ms kept by wait_frame at its last return
    uint8_t modifiers;        // this frame's modifier byte
    uint8_t sim_flag;         // this frame simulates
    uint32_t world_steps;     // world steps run (diagnostics and tests)
    uint32_t frame_limit;     // end the loop after this many frames; 0 none
    uint32_t frames_run;      // frames run, the screens' own included (toward the limit)
    uint32_t tick_limit;      // end the loop after the frame whose tick reaches it; 0 none
    uint32_t drift_tick;      // tests: this machine drifts after the frame whose tick reaches it; 0 none
    uint32_t tick_report;     // tests: print the tick after each frame that passes a multiple of it; 0 none
    uint32_t reported_tick;   // tests: the multiple of tick_report printed last
    uint32_t display_away_tick;   // tests: the display goes away after the frame whose tick reaches it; 0 none
    uint32_t display_away_frames; // tests: frames it stays away (counting down while away)
    uint8_t display_away;         // tests: this hook has switched the display away
    uint32_t presents_seen;       // tests: the display's present count at the last counted frame
    uint32_t last_present_frame;  // tests: frames_run of the last frame that presented; 0 none

    // Requests that any code may set and the loop serves.
    const uint8_t* pending_palette; // fade to it in 10 steps
    uint8_t fade_to_black;
    const uint8_t* immediate_palette; // write it at once
    uint16_t pending_resolution;      // 1 or 13; 0 none
    uint8_t screenshot_request;       // 1 one, other non-zero every frame
    uint8_t whole_frames;             // frames that must be shown whole

    // Pending information boxes.
    uint8_t info_level_start;
    uint8_t info_network;     // the network box's text number
    uint8_t info_net_message; // the network message's value

    uint8_t new_frame;         // the world views must be drawn whole
    uint16_t dialog_number;    // MODE_DIALOG's screen
    uint16_t level_end_state;  // run_level_end's sub-state
    uint8_t level_end_players; // network players when the level ended
    uint8_t input_blocked;     // the pointer's presses are thrown away
};

MainLoopState& main_loop_state();
void main_loop_state_reset();
