// The interface's entries for the panel screens (game/ui/ui_hooks.h).
#pragma once

// Points the panel screens' entries of the interface's table at the
// shell's functions (part of install_ui_hooks).
void install_panel_screen_hooks();
