// Tooltips over buttons and hotspots.
#pragma once

void draw_tooltip();
void clear_tooltip();
// Finds the hotspot lists in the loaded interface data.
void index_hotspot_lists();
