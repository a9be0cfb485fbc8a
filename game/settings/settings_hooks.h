// The settings' hooks into the rooms above them: what applying the player's
// settings asks of the game.
//
// The shell points the entries at their functions at start-up
// (install_game_hooks, game/shell/hooks.cpp); a test program installs the
// ones it needs. An entry nobody installed keeps its default, a do-nothing.
//
// To add an entry: declare it here with a line on what it does and its
// default, call it as settings_hooks().name(...), define the function in its
// room and install it in game/shell/hooks.cpp.
#pragma once

struct SettingsHooks {
    // The game clock's speed command (game/session/game_clock.h): -1 and 1
    // step the speed, 10..50 pick a preset.
    void (*change_game_speed)(int code) = [](int) {};
};

SettingsHooks& settings_hooks();
// Every entry back to its default.
void settings_hooks_reset();
