// The one place that fills every table of hooks: each lower room owns a
// table of the calls it makes into the rooms above it (game/world/
// simulation_hooks.h, interface_hooks.h and sound_hooks.h, game/view/
// view_hooks.h, game/ui/ui_hooks.h, game/settings/settings_hooks.h,
// game/files/files_hooks.h, game/frontend/frontend_hooks.h), and the shell,
// which sees every room, points the entries at their functions here (the
// simulation's entries of the world's table through install_simulation_hooks,
// game/sim/install_hooks.h, which the world's tests run too). An entry left
// out keeps its table's default.
#pragma once

// The language text of the restart question (section, number).
constexpr int RESTART_QUESTION_SECTION = 34;
constexpr int RESTART_QUESTION_TEXT = 1;

// Points every entry of every table at its function (start-up, before the
// first frame; the state resets leave the tables alone).
void install_game_hooks();

// Every table but the view's and the interface's own: what test programs
// and fuzz harnesses that link the whole game install, so that a call that
// climbs a room reaches what it reaches in the program, while the view's and
// the interface's tables stay as each test sets them.
void install_game_hooks_but_view_and_ui();

// Each table's part of it, for test programs that fill only some tables.
void install_interface_hooks();
void install_sound_hooks();
void install_view_hooks();
void install_ui_hooks();
void install_settings_hooks();
void install_files_hooks();
void install_frontend_hooks();
