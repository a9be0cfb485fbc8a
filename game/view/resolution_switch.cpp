#include "game/view/resolution_switch.h"

#include "game/core/players.h"
#include "game/view/dirty_cells.h"
#include "game/view/projection.h"
#include "game/view/screen_layout.h"
#include "game/view/view_hooks.h"
#include "game/view/world_view.h"
#include "game/world/tile_tables.h"
#include "library/screen.h"

void switch_resolution(int resolution)
{
    const ViewHooks& hooks = view_hooks();
    ViewState& s = view_state();
    const WorldView& current = world_view(s.active_view);
    const TileHit centre = pointer_tile_in_view(s.active_view, current.centre_x, current.centre_y);
    hooks.forget_face_parts();
    GaScreen& g = ga_screen();
    if (g.work_buffer)
        GaScreenUnlock();
    if (!hooks.change_resolution(resolution)) {
        hooks.resolution_change_failed(screen_layout().resolution);
        return;
    }

    set_screen_mode(resolution);
    hooks.reinstall_pointer();
    hooks.request_full_redraw();
    mark_screen_dirty(0, 0, g.screen_width, g.screen_height, 3);
    if (g.work_buffer)
        while (GaScreenLock() != 1) {
        }
    GaScreenClear(0);
    build_tile_tables();
    // The tile itself rather than its cell number: a tile off the map (a
    // second view may look up to ten tiles past the limits) is refused
    // instead of wrapping to another row.
    centre_view_on_tile(s.active_view, centre.x, centre.y);
}

void confirm_restart_level()
{
    const ViewHooks& hooks = view_hooks();
    if (is_network_game())
        return;
    hooks.ask_restart_level();
}
