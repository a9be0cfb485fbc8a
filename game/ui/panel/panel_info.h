// The information area of the control panel's strip: what the pointer's
// action names (the staff member, patient, object, room or visitor the
// view's mouse last acted on), in lines wrapped to the area.
#pragma once
#include <cstdint>

struct UiRect;

// The pointer's actions, as the view's mouse names them.
enum PanelInfoKind : uint8_t {
    PANEL_INFO_NONE = 0,
    PANEL_INFO_STAFF = 1,
    PANEL_INFO_PATIENT = 2,
    PANEL_INFO_BREAKABLE = 3,
    PANEL_INFO_ROOM = 4,
    PANEL_INFO_VISITOR = 5,
    PANEL_INFO_USES = 6,
};

// Draws the lines of an action's thing into the area (the strip under it
// already drawn); nothing for kind 0, a kind past 6 or a thing that is not
// what the kind says.
void draw_panel_info(int kind, uint16_t thing, const UiRect& area);
// A bar of `value` percent (capped at 100): a white box, the red part and a
// black rest, with an optional marker at `marker` percent (-1 none).
void draw_panel_bar(int x, int y, int width, int height, int value, int marker);
