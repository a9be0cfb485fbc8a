/*
 * Keeps the display layer's state in one static record. Entering a mode accepts only modes 1 and
 * 13, and the screen size follows the mode. Locking, the palette, the pointer and whole-screen
 * copies only set or count fields, while clearing, shading, filling and pointer drawing do
 * nothing.
 */
#include "game/shell/display.h"

DisplayLayer& display_layer()
{
    static DisplayLayer layer;
    return layer;
}

void display_layer_reset() { display_layer() = DisplayLayer{}; }

bool display_enter_mode(int mode)
{
    DisplayLayer& d = display_layer();
    // With refuse_modes set every request fails and the current mode stays as it was.
    if (d.refuse_modes || (mode != 1 && mode != 13))
        return false;
    d.mode = mode;
    return true;
}

void display_leave_mode() { display_layer().mode = 0; }

// Mode 1 gives 320x200; any other value, including 0 after leaving a mode, gives 640x480.
int display_width() { return display_layer().mode == 1 ? 320 : 640; }
int display_height() { return display_layer().mode == 1 ? 200 : 480; }

bool display_lock()
{
    display_layer().locked = 1;
    return true;
}

void display_unlock() { display_layer().locked = 0; }
void display_copy_whole() { ++display_layer().whole_copies; }
void display_clear_work_buffer() {}
bool display_is_active() { return !display_layer().inactive; }
void display_write_palette(const uint8_t* palette) { display_layer().palette = palette; }
void display_shade_whole(uint8_t) {}
void display_fill_whole(uint8_t) {}

void pointer_position(int& x, int& y)
{
    x = display_layer().pointer_x;
    y = display_layer().pointer_y;
}

void pointer_install(int kind, int x, int y)
{
    DisplayLayer& d = display_layer();
    d.pointer_kind = kind;
    d.pointer_x = x;
    d.pointer_y = y;
}

void pointer_draw_into_buffer() {}
void pointer_remove_from_buffer() {}
void pointer_clear_press_latches() {}
