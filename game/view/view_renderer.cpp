/*
 * Runs the game screen's frame. redraw_game_screen sets busy, counts the frame and takes the
 * screen above the panel as the view area. It then updates following, hover and scrolling, draws
 * the main view, the blueprints and the interface through the hooks, and resets the window to the
 * whole buffer. draw_view either redraws the background whole or restores only the dirty
 * background, then draws the objects. refresh_view draws a second view straight into the buffer.
 * Both end with view_drawn, which makes this frame's scroll and rectangle the previous ones for
 * the next frame's change tests.
 */
#include "game/view/view_renderer.h"

#include "game/view/blueprint_drawing.h"

#include "game/view/camera.h"
#include "game/view/dirty_cells.h"
#include "game/view/occlusion.h"
#include "game/view/projection.h"
#include "game/view/screen_layout.h"
#include "game/view/tile_contents.h"
#include "game/view/view_hooks.h"
#include "game/view/view_passes.h"
#include "game/view/world_view.h"
#include "game/world/blueprints.h"
#include "library/lines.h"
#include "library/screen.h"

namespace {

constexpr int DIRTY_PLAY = 3;
constexpr int DIRTY_SECOND_VIEW = 2;
constexpr int DIRTY_REDRAWN = 1;

// The view's drawing is done: what it showed becomes its previous state.
void view_drawn(WorldView& v)
{
    v.previous_scroll_x = v.scroll_x;
    v.previous_scroll_y = v.scroll_y;
    v.previous_rect = v.rect;
    v.scrolled = 0;
    v.rect_changed = 0;
}

void mark_dirty(const ViewRect& r, int count) { mark_screen_dirty(r.x1, r.y1, r.x2, r.y2, count); }

} // namespace

void redraw_game_screen()
{
    ViewState& s = view_state();
    const GaScreen& screen = ga_screen();
    const ViewHooks& h = view_hooks();
    s.busy = 1;
    ++s.frame_counter;
    // The view area is recomputed each frame, so a move of the panel's top takes effect at once.
    s.view_area = ViewRect{0, 0, screen.screen_width, screen_layout().panel_top};
    follow_window_things();
    clear_hover_results();
    update_view_scrolling();
    draw_view(MAIN_VIEW);
    draw_blueprints();
    h.update_control_panel();
    h.draw_menu_bar();
    h.draw_call_icons();
    h.draw_control_panel();
    h.check_panel_tooltip();
    if (h.tool_mode() == TOOL_MODE_BLUEPRINT)
        draw_cursor_tile(s.cursor_cell, s.cursor_colour);
    GaScreenSetGraphicsWindow(0, 0, screen.buffer_width, screen.buffer_height);
    update_pointer_cell();
    s.busy = 0;
}

void draw_view(int view)
{
    ViewState& s = view_state();
    WorldView& v = world_view(view);
    const ViewHooks& h = view_hooks();
    const ViewRect area = s.view_area;
    const bool redraw_all = h.full_redraw_pending();
    // The full path runs on a scroll, a changed rectangle or a requested full redraw; otherwise
    // only the dirty cells are restored.
    if (v.scrolled || v.rect_changed || redraw_all) {
        const ViewRect shown = clip_rect(v.rect, area);
        // The flag is read at once, because the clip_rect calls below overwrite the shared clip
        // state.
        const bool shown_empty = clip_is_empty();
        draw_background(0, 0, ga_screen().screen_width, ga_screen().screen_height);
        // Both the old and new rectangles are marked, so the area a moved or shrunk view uncovers
        // is repainted too.
        mark_dirty(clip_rect(v.previous_rect, area), DIRTY_REDRAWN);
        mark_dirty(clip_rect(v.rect, area), DIRTY_REDRAWN);
        fill_uncovered_strips(v.previous_rect, v.rect);
        if (!shown_empty)
            copy_background_rect(shown.x1, shown.y1, shown.x2, shown.y2);
    } else {
        restore_dirty_background();
    }
    draw_view_objects(view, area.x1, area.y1, area.x2, area.y2);
    // The pending full redraw is cleared only after the objects have been drawn.
    h.full_redraw_done();
    view_drawn(v);
}

void refresh_view(int view)
{
    WorldView& v = world_view(view);
    const ViewRect area = view_state().view_area;
    mark_dirty(v.rect, DIRTY_SECOND_VIEW);
    if (v.rect_changed)
        mark_dirty(v.previous_rect, DIRTY_PLAY);
    // A second view does not feed the pointer.
    HoverState& hover = hover_state();
    const uint8_t testing = hover.testing;
    hover.testing = 0;
    draw_view_direct(view, area.x1, area.y1, area.x2, area.y2);
    // The main view's hover testing setting is restored for later drawing.
    hover.testing = testing;
    draw_view_frame(view);
    view_drawn(v);
}

void refresh_inactive_views()
{
    // Starts after MAIN_VIEW, since view 0 goes through draw_view.
    for (int view = MAIN_VIEW + 1; view < view_state().view_count; ++view)
        refresh_view(view);
}

void draw_view_frame(int view)
{
    const WorldView& v = world_view(view);
    const ViewRect area = view_state().view_area;
    DrawTargetKeeper keep;
    set_window(area);
    ga_screen().draw_flags = 0;
    // The outline is the rectangle's last pixels inside it.
    const int x1 = v.rect.x1 - area.x1;
    const int y1 = v.rect.y1 - area.y1;
    const int x2 = v.rect.x2 - 1 - area.x1;
    const int y2 = v.rect.y2 - 1 - area.y1;
    GaDrawLine(x1, y1, x2, y1, VIEW_OUTLINE_COLOUR);
    GaDrawLine(x2, y1, x2, y2, VIEW_OUTLINE_COLOUR);
    GaDrawLine(x2, y2, x1, y2, VIEW_OUTLINE_COLOUR);
    GaDrawLine(x1, y2, x1, y1, VIEW_OUTLINE_COLOUR);
}
