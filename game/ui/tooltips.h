// Tooltips over buttons and hotspots.
#pragma once

void draw_tooltip();
void clear_tooltip();
