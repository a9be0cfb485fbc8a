// Tooltips over buttons and hotspots.
#pragma once

void draw_tooltip();
void clear_tooltip();
// Starts, or keeps running, the delay after which tooltip `number` shows.
void start_tooltip_timer(int number, int a, int b, int c);
// Finds the hotspot lists in the loaded interface data.
void index_hotspot_lists();
