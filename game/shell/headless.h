// Settings for whole-program runs by tests and tools, from the environment:
// HOSPITAL_HEADLESS=1 picks the null platform, HOSPITAL_FRAMES=N ends the
// main loop after N frames, HOSPITAL_STATE_HASH=1 prints a hash of the game
// state at the end of the run (in a network game, of the state that every
// machine shares), HOSPITAL_INPUT=FILE plays a script of key and mouse
// events, HOSPITAL_NO_MOUSE=1 makes the machine one without a mouse, and
// HOSPITAL_TICKS=N ends the main loop after the frame in which the game
// clock's tick reaches N, HOSPITAL_TICK_REPORT=N prints a line every N
// ticks, and HOSPITAL_DISPLAY_AWAY=TICK,FRAMES switches the display away
// from the game at a tick for a number of frames.
#pragma once
#include <cstdint>

struct HeadlessSettings {
    bool headless;
    uint32_t frame_limit; // 0: none
    bool print_state_hash;
    const char* input_script; // null: no script
    bool no_mouse;
    const char* bad_frames; // a frame count that is not a positive number, which the program refuses; null: none
    uint32_t tick_limit;    // 0: none
    const char* bad_ticks;  // as bad_frames, for the tick count
    // Network tests: at the end of the frame whose tick reaches it, this
    // machine alone drifts (its main random seed and one byte of *MAP
    // change), so that the next exchange starts a resynchronisation.
    uint32_t drift_tick;   // 0: none
    const char* bad_drift; // as bad_frames
    // Network tests: after each frame in which the game clock's tick passes
    // a multiple of it, print the tick and the players still in the game,
    // so that a test can act at a moment of game time.
    uint32_t tick_report;        // 0: none
    const char* bad_tick_report; // as bad_frames
    // Tests: at the end print how many frames the window was shown and the
    // last frame that showed one.
    bool print_presents;
    // Network tests: after the frame whose tick reaches `display_away_tick`
    // the display is switched away from the game (as a script's "display
    // off"), and back after `display_away_frames` more frames: a pause that
    // comes at a moment of game time and lasts a number of frames, however
    // long the machine took to get into the game.
    uint32_t display_away_tick;   // 0: none
    uint32_t display_away_frames; // 0: none
    const char* bad_display_away; // a value that is not TICK,FRAMES of two positive numbers; null: none
};

// From the values as getenv gives them (null when unset). A frame or tick
// count is a positive decimal number below 2^32; an empty one counts as
// unset, any other sets no limit and is given back in `bad_frames` or
// `bad_ticks`. The display's time away is two such numbers with a comma
// between them (no spaces).
HeadlessSettings headless_settings_from(const char* headless, const char* frames, const char* state_hash,
                                        const char* ticks = nullptr, const char* drift = nullptr,
                                        const char* tick_report = nullptr, const char* display_away = nullptr);
HeadlessSettings read_headless_settings();
