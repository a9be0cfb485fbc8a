// The control panel at the foot of the game screen.
#pragma once

// The panel is drawn whole in the next frame.
void request_control_panel_redraw();
