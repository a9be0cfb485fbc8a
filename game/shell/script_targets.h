// What an input script (HOSPITAL_INPUT, a test hook) may name, so that a
// test reads as a player's steps and keeps working when a layout moves:
//     2000 move to panel.hire         # a hotspot row's name (its middle)
//     +100 click left
//     +0 wait window hire             # the script's clock stands still until it opens
//     +300 move to hire.doctors       # a window's button
//     +0 wait screen hall_of_fame     # a full screen
//     +200 move to fame_close         # a named rectangle of the full screens
// Windows, buttons and hotspot rows take the names the window layouts give
// them (game/ui/layout_names.h), rectangles their `rect` names; screens are
// named here, after the panel screen they show, and "game" is the game
// view with no full screen over it.
#pragma once

// Hands the program's answers to the script reader (platform/input.h);
// before a script is read.
void install_script_queries();
