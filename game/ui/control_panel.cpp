#include "game/ui/control_panel.h"

// Nothing to redraw until the control panel is built.
void request_control_panel_redraw() {}
