// The front end's hooks into the shell above it: the inner frames of its
// screens, the screen modes and the way out after a fatal error, which the
// main loop and start-up (game/shell/) own.
//
// The shell points the entries at their functions at start-up
// (install_game_hooks, game/shell/hooks.cpp); a test program installs the
// ones it needs. An entry nobody installed keeps its default, the value its
// comment names.
//
// To add an entry: declare it here with a line on what it does and its
// default, call it as frontend_hooks().name(...), define the function in the
// shell and install it in game/shell/hooks.cpp.
#pragma once
#include <cstdint>

struct FrontendHooks {
    // A frame of a screen that loops inside one frame of the main loop:
    // held to 40 ms, shown whole and counted toward the frame limit. False
    // when the program is to end. Default: false.
    bool (*run_inner_frame)() = [] { return false; };
    // Sets screen mode 13 (640 x 480) or 1 (320 x 200), moving the pointer
    // with it; false when the mode could not be set (the default).
    bool (*change_resolution)(int mode) = [](int) { return false; };
    // Enters screen mode 13 or 1 with the palette (null: the display's); on
    // failure the exit reason is set. Default: false.
    bool (*set_video_mode)(const uint8_t* palette, int mode) = [](const uint8_t*, int) { return false; };
    // The 320 x 200 layout, and mode 1. Default: false.
    bool (*set_low_resolution)() = [] { return false; };
    // The 640 x 480 layout for a game started without the front end.
    void (*prepare_direct_start_screen)() = [] {};
    // A fatal error: the exit reason and its code are set, the program
    // shuts down and ends with exit code 1. Default: nothing.
    void (*end_program_after_fatal_error)(int reason, int reason_code) = [](int, int) {};
};

FrontendHooks& frontend_hooks();
// Every entry back to its default.
void frontend_hooks_reset();
