#include "game/ui/tooltips.h"

// LEAST BODY: no tooltip is shown; these change nothing.
void draw_tooltip() {}
void clear_tooltip() {}
void start_tooltip_timer(int, int, int, int) {}
void check_hotspot_tooltip(int, int, int) {}
void index_hotspot_lists() {}
