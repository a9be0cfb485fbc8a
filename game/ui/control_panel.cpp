#include "game/ui/control_panel.h"

// The control panel is not drawn, so there is nothing to redraw.
void request_control_panel_redraw() {}
// The panel has no buttons to lay out.
void layout_control_panel(int) {}
