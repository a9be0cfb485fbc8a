// The shell's side of the world view's hooks (game/view/view_hooks.h): the
// screen mode, the resolution's sprite sets, the pointer, the way out after
// a failed resolution change, and the interface calls the view needs.
#pragma once

// The language text of the restart question (section, number).
constexpr int RESTART_QUESTION_SECTION = 34;
constexpr int RESTART_QUESTION_TEXT = 1;

// Points every view hook at its implementation.
void install_view_hooks();
