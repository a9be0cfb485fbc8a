// The calls the interface makes into the shell above it (the palette the
// main loop fades to at the end of the frame). The interface cannot include
// the shell's headers; the shell registers these at start-up
// (install_game_hooks, game/shell/hooks.h) and tests put their own in. A
// hook left null is skipped.
#pragma once
#include <cstdint>

struct UiHooks {
    // The palette the display fades to at the end of the frame; it then
    // becomes the current palette.
    void (*request_palette)(const uint8_t* palette);
};

UiHooks& ui_hooks();
// All hooks null.
void ui_hooks_reset();
