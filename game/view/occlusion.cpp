/*
 * Draws the main view's tile contents row by row so that walls standing in front of a tile stay in
 * front of what was drawn on it. draw_view_objects walks the rows of the clipped area, orders each
 * row's tiles that hold contents and hands each one to draw_tile_with_occlusion. That function
 * either draws straight into the work buffer and then redraws the walls of later rows over the
 * drawn box, or, for a flagged cell, draws into the pixel buffer, stamps the walls in front out
 * there and copies the rest to the screen. Both paths read the running box left by the contents
 * drawing and the empty flag left by the last clip_rect, so those reads must follow right after.
 */
#include "game/view/occlusion.h"

#include <algorithm>
#include <initializer_list>

#include "game/view/dirty_cells.h"
#include "game/view/frame_drawing.h"
#include "game/view/pixel_buffer.h"
#include "game/view/projection.h"
#include "game/view/screen_layout.h"
#include "game/view/tile_contents.h"
#include "game/view/tile_order.h"
#include "game/view/view_passes.h"
#include "game/world/map.h"
#include "library/screen.h"
#include "library/sprite_plain_runs.h"

namespace {

constexpr int DIRTY_COUNT = 3;

// Drawing through the buffer needs its bytes to exist and no drawing to be redirected already,
// since draw_into_pixel_buffer would then do nothing. It also needs the full 180 x 180 size,
// because the tile's place in the buffer is fixed from that side.
bool pixel_buffer_usable()
{
    const PixelBuffer& p = pixel_buffer();
    return pixel_buffer_data() && !p.drawing && p.width == PIXEL_BUFFER_SIDE && p.height == PIXEL_BUFFER_SIDE;
}

// A missing cell, or a flagged cell while the buffer is unusable, is drawn straight to the screen
// instead.
bool through_pixel_buffer(int cell)
{
    const MapCell* c = map_cell(cell);
    return c && (c->flags & CELL_THROUGH_PIXEL_BUFFER) && pixel_buffer_usable();
}

// The running box, moved from the drawing window's coordinates by (dx, dy)
// and cut to `clip`.
ViewRect running_box_in(int dx, int dy, const ViewRect& clip)
{
    const RunningBox& r = frame_draw_state().running;
    return clip_rect(ViewRect{r.min_x + dx, r.min_y + dy, r.max_x + dx, r.max_y + dy}, clip);
}

// The tile's contents drawn in the pixel buffer, the walls in front stamped
// out of them, and what is left copied to the screen; the screen box of
// what reached it (empty when nothing did).
ViewRect draw_through_buffer(int view, const ViewRect& clip, const RowTile& tile)
{
    const ScreenLayout& l = screen_layout();
    // At a 64 x 32 tile, bx = 58 and by = 132. The tile's bottom row is then by + 32 = 164 = 180 -
    // 16, the buffer row that to_y maps onto tile.bottom_y.
    const int bx = OCCLUSION_BUFFER_CENTRE - l.tile_width / 2;
    const int by = PIXEL_BUFFER_SIDE - 3 * l.tile_height / 2;
    // Screen point = buffer point + (to_x, to_y).
    const int to_x = tile.left_x - bx;
    const int to_y = tile.bottom_y - (PIXEL_BUFFER_SIDE - l.tile_height / 2);
    draw_into_pixel_buffer();
    draw_tile_contents(tile.cell, bx, by, to_x, to_y);
    const ViewRect box = running_box_in(to_x, to_y, clip);
    // Read at once: the flag is the one that running_box_in's clip_rect just set, and later
    // clipping would overwrite it.
    const bool empty = clip_is_empty();
    // Walls are stamped while drawing still goes into the buffer, so they land there and not on
    // the screen.
    if (!empty)
        mask_walls_in_front(view, box, tile, to_x, to_y);
    end_pixel_buffer_drawing();
    if (!empty) {
        PixelBuffer& p = pixel_buffer();
        // Kept and restored so that the buffer's destination is the same after the tile as before
        // it.
        const int16_t kept_x = p.x;
        const int16_t kept_y = p.y;
        // The destination is measured from clip's corner in the restored window. With sx = box.x1
        // - to_x, the copy starts at box.x1 - clip.x1, which is the box's own place.
        p.x = static_cast<int16_t>(to_x - clip.x1);
        p.y = static_cast<int16_t>(to_y - clip.y1);
        blit_pixel_buffer(0, box.x1 - to_x, box.y1 - to_y, box.x2 - box.x1, box.y2 - box.y1);
        p.x = kept_x;
        p.y = kept_y;
    }
    // Elements may reach beyond their frame's box: the whole buffer goes
    // back to transparent, so nothing drawn stays behind for the next tile.
    clear_pixel_buffer(PIXEL_TRANSPARENT);
    return empty ? ViewRect{} : box;
}

} // namespace

bool tile_has_contents(int cell)
{
    const MapCell* c = map_cell(cell);
    // A thing on the cell, any litter bit or any highlight bit counts; a missing cell has nothing.
    return c && (c->first_thing != 0 || (c->tile_bits & TILE_LITTER_MASK) || (c->flags & CELL_HIGHLIGHT_BITS));
}

void draw_view_objects(int view, int x1, int y1, int x2, int y2)
{
    // clip_rect also records whether the cut rectangle is empty, which clip_is_empty reads.
    const ViewRect clip = clip_rect(ViewRect{x1, y1, x2, y2}, world_view(view).rect);
    if (clip_is_empty())
        return;
    set_window(clip);
    RowWalk walk = setup_row_walk(view, clip.x1, clip.y1, clip.x2, clip.y2);
    RowOrder order;
    RowTile tiles[ROW_POSITIONS];
    uint8_t drawing[ROW_POSITIONS];
    for (int r = 0; r < walk.content_rows; ++r, next_row(walk)) {
        reset_row_order(order);
        // Clamped so the fixed arrays are never overrun; a negative count walks no tile.
        const int count = std::clamp(walk.count, 0, ROW_POSITIONS);
        for (int j = 0; j < count; ++j) {
            tiles[j] = row_tile(walk, j);
            // Only tiles on the map that have contents enter the row order. drawing[] then holds n
            // indices into tiles[], in the order that row_drawing_order gives.
            if (tiles[j].on_map && tile_has_contents(tiles[j].cell))
                add_row_position(order, j, tiles[j].cell);
        }
        const int n = row_drawing_order(order, drawing);
        for (int i = 0; i < n; ++i)
            draw_tile_with_occlusion(view, clip, tiles[drawing[i]]);
    }
}

void draw_tile_with_occlusion(int view, const ViewRect& clip, const RowTile& tile)
{
    if (through_pixel_buffer(tile.cell)) {
        const ViewRect box = draw_through_buffer(view, clip, tile);
        mark_screen_dirty(box.x1, box.y1, box.x2, box.y2, DIRTY_COUNT);
        return;
    }
    const int th = screen_layout().tile_height;
    // The contents go straight into the work buffer at the tile's place in the window, which
    // starts at clip's corner. That corner is passed as the offset back to screen coordinates.
    draw_tile_contents(tile.cell, tile.left_x - clip.x1, tile.bottom_y - th - clip.y1, clip.x1, clip.y1);
    // Shifting by clip's corner turns the running box into screen coordinates. An empty result
    // means nothing visible was drawn, so no walls are redrawn and nothing is marked dirty.
    const ViewRect box = running_box_in(clip.x1, clip.y1, clip);
    if (clip_is_empty())
        return;
    redraw_walls_in_front(view, box, tile);
    // redraw_walls_in_front leaves the window set to its cut box, and the next tile needs clip
    // again.
    set_window(clip);
    mark_screen_dirty(box.x1, box.y1, box.x2, box.y2, DIRTY_COUNT);
}

void redraw_walls_in_front(int view, const ViewRect& box, const RowTile& drawn)
{
    const ViewRect b = clip_rect(box, world_view(view).rect);
    if (clip_is_empty())
        return;
    set_window(b);
    // Cleared before any wall is drawn, whatever flags earlier drawing left set.
    ga_screen().draw_flags = 0;
    RowWalk walk = setup_row_walk(view, b.x1, b.y1, b.x2, b.y2);
    // Each row is tested by the x + y of its walk position. Rows at or below the drawn tile's sum
    // are skipped; with the drawn tile at (5, 7), only rows from sum 13 on are drawn again.
    const int drawn_row = drawn.x + drawn.y;
    for (int r = 0; r < walk.content_rows; ++r, next_row(walk)) {
        if (walk.tile_x + walk.tile_y <= drawn_row)
            continue;
        for (int j = 0; j < walk.count; ++j)
            draw_tile_walls(row_tile(walk, j), b);
    }
}

void mask_walls_in_front(int view, const ViewRect& box, const RowTile& drawn, int to_buffer_x, int to_buffer_y)
{
    ga_screen().draw_flags = 0;
    RowWalk walk = setup_row_walk(view, box.x1, box.y1, box.x2, box.y2);
    for (int r = 0; r < walk.content_rows; ++r, next_row(walk))
        for (int j = 0; j < walk.count; ++j) {
            const RowTile t = row_tile(walk, j);
            const MapCell* c = t.on_map ? map_cell(t.cell) : nullptr;
            // A tile is skipped only when it lies neither further right nor further down the map
            // than the drawn tile. With the drawn tile at (5, 7), tile (6, 3) is stamped and tile
            // (4, 7) is not. The box is not cut to the view here, because it arrives already cut
            // to clip.
            if (!c || (t.x <= drawn.x && t.y <= drawn.y))
                continue;
            // Each wall sprite's bottom sits on its tile's bottom line, moved into buffer
            // coordinates. Stamping in the transparent colour erases the contents under the wall,
            // so blit_pixel_buffer skips those pixels and the screen's own walls show through.
            for (const GaSprite* wall : {first_wall_sprite(*c), second_wall_sprite(*c)})
                if (wall)
                    GaSpriteDrawOneColour(t.left_x - to_buffer_x, t.bottom_y - wall->height - to_buffer_y, wall,
                                          PIXEL_TRANSPARENT);
        }
}

void draw_tile_plain(int view, const ViewRect& clip, const RowTile& tile)
{
    // The buffer path still stamps the walls out, but neither path here redraws walls on the
    // screen or marks anything dirty.
    if (through_pixel_buffer(tile.cell)) {
        draw_through_buffer(view, clip, tile);
        return;
    }
    const int th = screen_layout().tile_height;
    draw_tile_contents(tile.cell, tile.left_x - clip.x1, tile.bottom_y - th - clip.y1, clip.x1, clip.y1);
}
