// Tooltips over buttons and hotspots.
#pragma once

void draw_tooltip();
void clear_tooltip();
// Starts, or keeps running, the delay after which tooltip `number` shows.
void start_tooltip_timer(int number, int a, int b, int c);
// Once a frame by the owner of a screen while it is shown: the tooltip of
// the screen's hotspot row under the pointer (rows relative to (ox, oy)).
void check_hotspot_tooltip(int ox, int oy, int screen);
// The hotspot list of the control panel with the game view.
constexpr int HOTSPOT_SCREEN_CONTROL_PANEL = 3;
// Finds the hotspot lists in the loaded interface data.
void index_hotspot_lists();
