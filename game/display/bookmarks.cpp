/*
 * Stores and recalls camera bookmarks: setting one reads the tile under the active view's centre
 * and packs it into a cell number; recalling one centres the main view on that cell.
 */
#include "game/display/bookmarks.h"

#include "game/view/projection.h"
#include "game/view/world_view.h"
#include "game/world/map.h"

CameraBookmarks& camera_bookmarks()
{
    static CameraBookmarks bookmarks;
    return bookmarks;
}

void clear_bookmarks() { camera_bookmarks() = CameraBookmarks{}; }

namespace {

bool bookmark_number_ok(int n) { return n >= 0 && n < BOOKMARK_COUNT; }

// A centre that lands beyond the map edge stores the nearest edge tile instead of a cell outside
// the map.
int clamp_to_map(int32_t v) { return v < 0 ? 0 : (v >= MAP_SIZE ? MAP_SIZE - 1 : v); }

} // namespace

void set_bookmark(int n)
{
    if (!bookmark_number_ok(n))
        return;
    const int view = view_state().active_view;
    const WorldView& v = world_view(view);
    const TileHit t = pointer_tile_in_view(view, v.centre_x, v.centre_y);
    camera_bookmarks().cells[n] = static_cast<uint16_t>(cell_index(clamp_to_map(t.x), clamp_to_map(t.y)));
}

void goto_bookmark(int n)
{
    if (!bookmark_number_ok(n) || camera_bookmarks().cells[n] == 0)
        return;
    const int cell = camera_bookmarks().cells[n];
    centre_view_on_tile(MAIN_VIEW, cell_column(cell), cell_row(cell));
}
