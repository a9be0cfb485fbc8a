#include "game/view/world_view.h"

#include "game/view/dirty_cells.h"
#include "game/view/projection.h"
#include "game/view/screen_layout.h"
#include "game/view/view_hooks.h"
#include "game/world/interface_hooks.h"
#include "library/screen.h"

namespace {

constexpr int32_t NEW_LEVEL_SCROLL_X = 0;
constexpr int32_t NEW_LEVEL_SCROLL_Y = 1000;
constexpr int32_t LAST_CELL = 127 * 128 + 127;

void set_rect(WorldView& v, const ViewRect& r)
{
    v.rect = r;
    v.centre_x = (r.x1 + r.x2) / 2;
    v.centre_y = (r.y1 + r.y2) / 2;
}

} // namespace

ViewState& view_state()
{
    static ViewState state;
    return state;
}

void view_state_reset()
{
    ViewState& v = view_state();
    v = ViewState{};
    v.scroll_last_cell = LAST_CELL;
}

WorldView& world_view(int view)
{
    // Views are named by small numbers the code itself keeps; one past the
    // storage is a fault of the caller, kept inside the table.
    const auto slot = static_cast<uint32_t>(view) < VIEW_SLOTS ? view : MAIN_VIEW;
    return view_state().views[slot];
}

// The pointer grabs nothing off-centre: a lifted object keeps its cell (no
// part of the game sets an offset).
int pointer_grab_offset() { return 0; }
// The map changed under the views: they are drawn whole in the next frame.
void redraw_world_views() { view_hooks().request_full_redraw(); }

void init_world_view()
{
    mark_screen_dirty(0, 0, 640, 480, 3);
    ViewState& s = view_state();
    s.view_count = 1;
    s.active_view = 0;
    WorldView& v = s.views[MAIN_VIEW];
    v = WorldView{};
    v.scroll_x = v.previous_scroll_x = NEW_LEVEL_SCROLL_X;
    v.scroll_y = v.previous_scroll_y = NEW_LEVEL_SCROLL_Y;
    set_rect(v, ViewRect{0, 0, ga_screen().screen_width, screen_layout().panel_top});
}

void open_second_view(int x1, int y1, int x2, int y2)
{
    ViewState& s = view_state();
    if (s.view_count >= MAX_OPEN_VIEWS)
        return;
    const WorldView& current = world_view(s.active_view);
    WorldView& v = s.views[s.view_count];
    v = WorldView{};
    v.scroll_x = current.scroll_x;
    v.scroll_y = current.scroll_y;
    set_rect(v, ViewRect{x1, y1, x2, y2});
    s.active_view = s.view_count;
    ++s.view_count;
}

void set_view_rectangle(int view, int x1, int y1, int x2, int y2)
{
    set_rect(world_view(view), ViewRect{x1, y1, x2, y2});
}

void close_view(int view)
{
    ViewState& s = view_state();
    if (view < 0 || view >= s.view_count)
        return;
    for (int i = view; i + 1 < s.view_count; ++i)
        s.views[i] = s.views[i + 1];
    --s.view_count;
}

void centre_view_on_tile(int view, int x, int y)
{
    if (x < 0 || x > 127 || y < 0 || y > 127)
        return;
    WorldView& v = world_view(view);
    const ScreenPoint p = tile_to_screen_offset(x, y);
    v.scroll_x = p.x;
    v.scroll_y = p.y;
}

void centre_view_on_tile_index(int view, int cell) { centre_view_on_tile(view, cell % 128, cell / 128); }
