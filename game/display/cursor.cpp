#include "game/display/cursor.h"

#include "game/display/display.h"
#include "game/ui/panels.h"
#include "game/ui/window_system.h"
#include "game/view/screen_layout.h"

CursorState& cursor_state()
{
    static CursorState state;
    return state;
}

void cursor_state_reset() { cursor_state() = CursorState{}; }

namespace {

int pointer_kind_for_action(int action)
{
    switch (action) {
    case 1:
    case 2:
    case 7:
    case 25:
        return 3;
    case 9:
        return 0;
    case 10:
        return 13;
    case 11:
        return 14;
    case 12:
        return 4;
    case 14:
    case 16:
    case 31:
    case 32:
    case 34:
        return 9;
    case 15:
        return 12;
    case 18:
    case 20:
        return 15;
    case 22:
        return 26;
    case 23:
        return 16;
    case 24:
        return 11;
    case 26:
        return 24;
    case 27:
        return 5;
    case 28:
        return 18;
    case 30:
        return 22;
    case 33:
        return 32;
    case 36:
        return 7;
    case 38:
        return 20;
    case 40:
        return 28;
    case 41:
        return 30;
    default:
        return 1;
    }
}

// Pointer kinds of the mouse sheet whose hot spot is the sprite's centre;
// every other kind points with its top-left corner.
bool centred_pointer(int kind) { return kind == 5 || kind == 6 || kind == 7 || kind == 8 || kind == 10 || kind == 11; }

} // namespace

void set_cursor_for_action(int action)
{
    cursor_state().tool_mode = static_cast<uint16_t>(action);
    // Over a window the plain pointer stays; the window system sees the
    // flag cleared and takes the new tool mode as the one to give back when
    // the pointer leaves the window.
    WindowSystemState& windows = window_system_state();
    if (windows.pointer_over_window) {
        windows.pointer_over_window = 0;
        return;
    }
    select_cursor_sprite(pointer_kind_for_action(action));
}

void select_cursor_sprite(int kind)
{
    CursorState& c = cursor_state();
    c.previous_pointer_kind = c.pointer_kind;
    c.pointer_kind = static_cast<uint8_t>(kind);
    // The panel screens' sheet while one is shown; its pointers all point
    // with their top-left corner. A kind the sheet lacks leaves the pointer
    // as it is.
    const bool panel = panel_screen_shown();
    const GaSprite* sprite = panel ? panel_pointer_sprite(kind) : pointer_bank_sprite(kind);
    if (!sprite)
        return;
    if (!panel && centred_pointer(kind))
        pointer_set_sprite(sprite, sprite->width / 2, sprite->height / 2);
    else
        pointer_set_sprite(sprite, 0, 0);
}

void menu_tool_13() { set_cursor_for_action(13); }
