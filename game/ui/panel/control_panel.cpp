#include "game/ui/panel/control_panel.h"

#include "game/world/interface_hooks.h"

ControlPanelState& control_panel_state()
{
    static ControlPanelState state;
    return state;
}

void control_panel_state_reset() { control_panel_state() = ControlPanelState{}; }

// LEAST BODY: the control panel is not drawn, so there is nothing to
// redraw, update or draw, and a message is only remembered.
void request_control_panel_redraw() {}
// LEAST BODY: the panel has no buttons to lay out.
void layout_control_panel(int) {}
void show_panel_message(int message) { control_panel_state().message = static_cast<uint16_t>(message); }
void update_control_panel() {}
void draw_call_icons() {}
void draw_control_panel() {}
