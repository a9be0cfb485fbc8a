// The interface's hooks into the rooms above it: the palette the main loop
// (game/shell/) fades to at the end of the frame. The interface cannot
// include their headers; it calls these entries instead.
//
// The shell points the entries at their functions at start-up
// (install_game_hooks, game/shell/hooks.cpp); tests put their own in. An
// entry nobody installed keeps its default, a do-nothing.
//
// To add an entry: declare it here with a line on what it does and its
// default, call it as ui_hooks().name(...), define the function in its room
// and install it in game/shell/hooks.cpp.
#pragma once
#include <cstdint>

struct UiHooks {
    // The palette the display fades to at the end of the frame; it then
    // becomes the current palette.
    void (*request_palette)(const uint8_t* palette) = [](const uint8_t*) {};
};

UiHooks& ui_hooks();
// Every entry back to its default.
void ui_hooks_reset();
