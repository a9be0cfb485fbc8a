#include "game/ui/control_panel.h"

// The control panel is not drawn, so there is nothing to redraw.
void request_control_panel_redraw() {}
