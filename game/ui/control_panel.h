// The control panel at the foot of the game screen.
#pragma once

// The panel is drawn whole in the next frame.
void request_control_panel_redraw();
// The panel's button rectangles for screen mode 1 (320 x 200) or 13
// (640 x 480).
void layout_control_panel(int mode);
