// The shell's side of the interface's hooks (game/ui/ui_hooks.h).
#pragma once

// Points every interface hook at its implementation.
void install_ui_hooks();
