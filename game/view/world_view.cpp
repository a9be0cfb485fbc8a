#include "game/view/world_view.h"

#include "game/core/interface_calls.h"

ViewState& view_state()
{
    static ViewState state;
    return state;
}

void view_state_reset() { view_state() = ViewState{}; }

// Nothing is drawn or shown: these do nothing.
void redraw_game_screen() {}
void refresh_inactive_views() {}
void flip_dirty_cells() {}
void mark_screen_dirty(int, int, int, int, int) {}
void game_view_mouse() {}
void earthquake_shake(int, int) {}
void centre_view_on_tile(int, int, int) {}
void set_view_rectangle(int, int, int, int, int) {}
void open_second_view(int, int, int, int, int, uint16_t) {}
// The renderer's 2,805-byte per-view tile table; the view keeps none yet,
// so there is nothing to clear.
void clear_view_tile_table() {}
// Leaves the occupied bit as it is: the view does not keep it yet.
void update_cell_occupied_flag(uint16_t) {}
