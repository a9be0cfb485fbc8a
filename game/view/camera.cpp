/*
 * Moves the world views once a drawn frame. update_view_scrolling turns held scroll requests into
 * velocity on the active view only. For each open view it then advances the scroll by a 16.16
 * velocity with a carried fraction, stops a view whose step would leave the map, caps each step at
 * one tile, decays the velocity, recomputes the centres, clears the requests and flags views whose
 * scroll or rectangle changed. follow_window_things consumes one-shot requests to centre a view on
 * a window slot's thing. update_pointer_cell records the tile under the pointer, and
 * draw_cursor_tile outlines a cell as a diamond and marks the screen cells it touched.
 */
#include "game/view/camera.h"

#include <algorithm>

#include "game/view/dirty_cells.h"
#include "game/view/layout_entries.h"
#include "game/view/projection.h"
#include "game/view/screen_layout.h"
#include "game/view/view_hooks.h"
#include "game/view/world_view.h"
#include "game/world/things.h"
#include "library/lines.h"
#include "library/screen.h"

namespace {

// One axis of a frame's step: the velocity's fraction added to the
// accumulated one, the carry out of its 16 bits joining the whole pixels.
int32_t take_step(int32_t velocity, int32_t& fraction)
{
    // Worked: fraction 0xC000 and velocity 0x18000 (1.5 pixels) sum to 0x14000, leaving fraction
    // 0x4000 and a step of 1 + 1 = 2. A negative velocity's whole part comes from the arithmetic
    // shift: −0.5 is −1 plus 0x8000.
    const uint32_t sum = (static_cast<uint32_t>(fraction) & 0xFFFF) + (static_cast<uint32_t>(velocity) & 0xFFFF);
    fraction = static_cast<int32_t>(sum & 0xFFFF);
    return (velocity >> 16) + static_cast<int32_t>(sum >> 16);
}

// The product is taken in 64 bits, e.g. 8 << 16 = 524288 becomes 524288 × 205 / 256 = 419840,
// about 6.4 pixels.
int32_t slow_down(int32_t velocity) { return static_cast<int32_t>((int64_t{velocity} * SCROLL_KEEP) >> 8); }

// The scroll that shows the window slot's thing at the followed-thing
// offset from the view's centre point, or closes the game windows when
// that lies off the map.
void follow_slot_thing(int slot, int view, bool margin)
{
    const ViewHooks& hooks = view_hooks();
    const uint16_t index = hooks.window_slot_thing(slot);
    const Thing* t = index ? thing_record(index) : nullptr;
    if (!t)
        return;
    // The thing's position is 8.8: the high byte is the tile and the low byte the place inside it.
    const ScreenPoint tile = tile_to_screen_offset(t->x >> 8, t->y >> 8);
    const ScreenPoint inside = sub_tile_offset(static_cast<uint8_t>(t->x), static_cast<uint8_t>(t->y));
    const int32_t x = tile.x + inside.x - layout_constant(CONSTANT_FOLLOW_OFFSET);
    const int32_t y = tile.y + inside.y - layout_constant(CONSTANT_FOLLOW_OFFSET + 1);
    // A target off the map closes the game windows instead of scrolling there.
    if (is_scroll_outside_map(x, y, margin)) {
        hooks.close_game_windows();
        return;
    }
    WorldView& v = world_view(view);
    v.scroll_x = x;
    v.scroll_y = y;
}

// The outline is not drawn from this row of the view down: 44 pixels above
// the panel at 32-pixel tiles (the bottom 92 rows of the 640 x 480 screen),
// the same share of a tile at the small size.
int32_t cursor_outline_limit()
{
    const ScreenLayout& l = screen_layout();
    return l.panel_top - l.tile_height * 11 / 8;
}

} // namespace

void update_view_scrolling()
{
    ViewState& s = view_state();
    const ScreenLayout& l = screen_layout();
    WorldView& current = world_view(s.active_view);
    // Pushes add up on each frame a direction is held; with none held the active view stops at
    // once, while the other views coast and decay.
    if (s.scroll_up || s.scroll_down || s.scroll_left || s.scroll_right) {
        if (s.scroll_left)
            current.velocity_x -= SCROLL_PUSH_X;
        if (s.scroll_right)
            current.velocity_x += SCROLL_PUSH_X;
        if (s.scroll_up)
            current.velocity_y -= SCROLL_PUSH_Y;
        if (s.scroll_down)
            current.velocity_y += SCROLL_PUSH_Y;
    } else {
        current.velocity_x = 0;
        current.velocity_y = 0;
    }

    const int open = std::min<int>(s.view_count, VIEW_SLOTS);
    for (int i = 0; i < open; ++i) {
        WorldView& v = s.views[i];
        int32_t step_x = take_step(v.velocity_x, v.fraction_x);
        int32_t step_y = take_step(v.velocity_y, v.fraction_y);
        // A step off the map stops the view where it is.
        if (is_scroll_outside_map(int64_t{v.scroll_x} + step_x, int64_t{v.scroll_y} + step_y, false)) {
            v.velocity_x = v.velocity_y = 0;
            v.fraction_x = v.fraction_y = 0;
            step_x = step_y = 0;
        }
        // e.g. a 40-pixel step with 32-pixel tiles moves only 32.
        v.scroll_x += std::clamp<int32_t>(step_x, -l.tile_width, l.tile_width);
        v.scroll_y += std::clamp<int32_t>(step_y, -l.tile_height, l.tile_height);
        v.velocity_x = slow_down(v.velocity_x);
        v.velocity_y = slow_down(v.velocity_y);
    }
    for (int i = 0; i < open; ++i) {
        WorldView& v = s.views[i];
        v.centre_x = (v.rect.x1 + v.rect.x2) / 2;
        v.centre_y = (v.rect.y1 + v.rect.y2) / 2;
    }

    // The requests last one frame, so input has to set them again in every frame the push should
    // go on.
    s.scroll_up = s.scroll_down = s.scroll_left = s.scroll_right = 0;
    for (int i = 0; i < open; ++i) {
        WorldView& v = s.views[i];
        // The flags are only ever set here, against the previous values kept in the view.
        if (v.scroll_x != v.previous_scroll_x || v.scroll_y != v.previous_scroll_y)
            v.scrolled = 1;
        if (!(v.rect == v.previous_rect))
            v.rect_changed = 1;
    }
}

// A follow entry of 0 means no request; a view number of VIEW_SLOTS or more is dropped. Each entry
// is cleared once read. Since 0 means none, main_follow can never request slot 0.
void follow_window_things()
{
    ViewState& s = view_state();
    for (int slot = 0; slot < FOLLOW_SLOTS; ++slot) {
        const uint8_t view = s.follow[slot];
        if (!view)
            continue;
        if (view < VIEW_SLOTS)
            follow_slot_thing(slot, view, true);
        s.follow[slot] = 0;
    }
    if (s.main_follow) {
        follow_slot_thing(s.main_follow, MAIN_VIEW, false);
        s.main_follow = 0;
    }
}

void update_pointer_cell()
{
    ViewState& s = view_state();
    const GaScreen& g = ga_screen();
    const WorldView& v = world_view(s.active_view);
    const TileHit corner = pointer_tile_in_view(s.active_view, v.rect.x1, v.rect.y1);
    const TileHit pointer = pointer_tile_in_view(s.active_view, g.pointer_x, g.pointer_y);
    s.corner_tile_x = static_cast<int16_t>(corner.x);
    s.corner_tile_y = static_cast<int16_t>(corner.y);
    // The pointer's tile is kept relative to the tile at the view's top-left corner.
    s.pointer_tile_dx = static_cast<int16_t>(pointer.x - corner.x);
    s.pointer_tile_dy = static_cast<int16_t>(pointer.y - corner.y);
    s.pointer_anchor_x = static_cast<int16_t>(pointer.anchor.x);
    s.pointer_anchor_y = static_cast<int16_t>(pointer.anchor.y);
    s.previous_cursor_cell = s.cursor_cell;
    // Cell = column + 128 × row after clamping both to 0..127, e.g. tile (130, 5) gives 127 + 640
    // = 767.
    s.cursor_cell = static_cast<uint16_t>(std::clamp(pointer.x, 0, 127) + 128 * std::clamp(pointer.y, 0, 127));
}

void draw_cursor_tile(int cell, int colour)
{
    const ViewState& s = view_state();
    const ScreenLayout& l = screen_layout();
    const GaScreen& g = ga_screen();
    const WorldView& v = world_view(s.active_view);
    clip_rect(v.rect, ViewRect{0, 0, g.buffer_width, g.buffer_height});
    const ViewRect clip = clip_rect(s.clip, s.view_area);
    if (clip_is_empty())
        return;
    const int32_t tw = l.tile_width;
    const int32_t th = l.tile_height;
    const int32_t cx = cell % 128;
    const int32_t cy = cell / 128;
    // The isometric projection: x = (cx − cy) × tw / 2 and y = (cx + cy) × th / 2 from the view's
    // centre less its scroll, then made relative to the clip. Cell 129 is (1, 1): x offset 0, y
    // offset th.
    const int32_t x = (cx - cy) * tw / 2 + v.centre_x - v.scroll_x - clip.x1;
    const int32_t y = (cx + cy) * th / 2 + v.centre_y - v.scroll_y - clip.y1;
    // A cell off the buffer by more than half a tile, or reaching the outline limit, is not drawn.
    if (x < -tw / 2 || x >= g.buffer_width + tw / 2 || y < -th || y >= cursor_outline_limit())
        return;
    GaScreenSetGraphicsWindow(clip.x1, clip.y1, clip.x2 - clip.x1, clip.y2 - clip.y1);
    // Half the tile less a pixel on each axis; the four lines run top to right, right to bottom,
    // bottom to left and left to top.
    const int32_t w = (tw - 1) / 2;
    const int32_t h = (th - 1) / 2;
    GaDrawLine(x, y, x + w - 1, y + h, colour);
    GaDrawLine(x + w, y + h, x, y + th - 1, colour);
    GaDrawLine(x, y + th - 1, x - w, y + h, colour);
    GaDrawLine(x - w, y + h, x, y, colour);
    // The marks are screen cells: back from the clip's origin.
    mark_screen_dirty(clip.x1 + x - w, clip.y1 + y, clip.x1 + x + w - 1, clip.y1 + y + th - 1, 3);
}
