// The control panel at the foot of the game screen.
#pragma once
#include <cstdint>

struct ControlPanelState {
    uint16_t message; // the panel message asked for last (language section 2); 0 none
};

ControlPanelState& control_panel_state();
void control_panel_state_reset();

// The panel is drawn whole in the next frame.
void request_control_panel_redraw();
// The panel's button rectangles for screen mode 1 (320 x 200) or 13
// (640 x 480).
void layout_control_panel(int mode);
// Shows a message of language section 2 in the panel's message row.
void show_panel_message(int message);

// Once a drawn game frame: the panel's state for this frame, then its
// message icons and the panel itself (the alarm clock and its flashing
// parts) drawn.
void update_control_panel();
void draw_call_icons();
void draw_control_panel();
