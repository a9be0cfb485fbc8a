// The cameras' work in a drawn frame: scrolling with inertia from the scroll
// requests, the requests that make a view follow the thing of a window
// slot, the tile under the pointer, and the outline drawn round the cursor
// tile.
#pragma once
#include <cstdint>

// 8 pixels a frame across and 4 down per frame a request is held, 16.16.
constexpr int32_t SCROLL_PUSH_X = 8 << 16;
constexpr int32_t SCROLL_PUSH_Y = 4 << 16;
// Each frame the velocity keeps 205/256 of itself.
constexpr int32_t SCROLL_KEEP = 205;

// Once a drawn frame, before the views are drawn.
void update_view_scrolling();
// Once a drawn frame, before scrolling.
void follow_window_things();
// At the end of every drawn frame: the cursor cell from the pointer.
void update_pointer_cell();
// The outline of a tile in the current view (tool mode 1).
void draw_cursor_tile(int cell, int colour);
