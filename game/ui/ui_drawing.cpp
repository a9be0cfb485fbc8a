/*
 * Draws sprites, tiled bands, eight-piece frames, text and filled boxes, each clipped to a
 * rectangle. The sprite drawers narrow the graphics window to the clip rectangle met with the
 * target area, then draw at coordinates relative to that window's corner, so the window does the
 * cutting. A frame is four tiled edge bands followed by four corner sprites. Text sets both the
 * graphics and the text window to its rectangle and restores the draw flags afterwards. Boxes skip
 * the window and write straight into the work buffer.
 */
#include "game/ui/ui_drawing.h"

#include <algorithm>

#include "game/ui/ui_hooks.h"
#include "game/ui/window_tables.h"
#include "game/world/sprite_sets.h"
#include "library/screen.h"
#include "library/sprite_fill_runs.h"
#include "library/spritesheet.h"
#include "library/text.h"

const GaSprite* menu_sprite(int n) { return sheet_sprite(sprite_sets().menu, n); }

// A null sprite measures 0 by 0, so a frame with a missing piece leaves no gap for it and
// tile_band skips a null piece.
int sprite_width(const GaSprite* sprite) { return sprite ? sprite->width : 0; }

int sprite_height(const GaSprite* sprite) { return sprite ? sprite->height : 0; }

namespace {

// The graphics window over [x1, x2) x [y1, y2) cut to the clip rectangle;
// false when nothing is left.
bool window_over(int x1, int y1, int x2, int y2, const UiRect& clip)
{
    // The clip rectangle's corners are inclusive, so its right and bottom ends get +1 to match the
    // exclusive x2, y2: a clip x2 of 639 gives 640.
    const int cx1 = std::max(x1, static_cast<int>(clip.x1));
    const int cy1 = std::max(y1, static_cast<int>(clip.y1));
    const int cx2 = std::min(x2, clip.x2 + 1);
    const int cy2 = std::min(y2, clip.y2 + 1);
    if (cx1 >= cx2 || cy1 >= cy2)
        return false;
    // The window stays set after the return; draw_sprite_clipped and tile_band read its position
    // back from the screen.
    GaScreenSetGraphicsWindow(cx1, cy1, cx2 - cx1, cy2 - cy1);
    return true;
}

} // namespace

void draw_sprite_clipped(const GaSprite* sprite, int x, int y, const UiRect& clip)
{
    if (!sprite || !window_over(x, y, x + sprite->width, y + sprite->height, clip))
        return;
    const GaScreen& s = ga_screen();
    // The drawer takes positions relative to the graphics window's corner, so the window's
    // position is subtracted.
    GaSpriteDrawFillRunsClipped(x - s.window_x, y - s.window_y, sprite);
}

void tile_band(const GaSprite* piece, int x1, int y1, int x2, int y2, const UiRect& clip)
{
    const int w = sprite_width(piece);
    const int h = sprite_height(piece);
    if (w == 0 || h == 0 || !window_over(x1, y1, x2, y2, clip))
        return;
    const GaScreen& s = ga_screen();
    // Skips whole tiles that lie before the window, keeping the tiling anchored at x1: with x1
    // 100, width 16 and window_x 140, 40 / 16 = 2 tiles skipped, and the first tile starts at 132,
    // cut by the window.
    const int first_x = x1 + std::max(0, (s.window_x - x1) / w * w);
    const int first_y = y1 + std::max(0, (s.window_y - y1) / h * h);
    // Tiles run to the window's far edge; the last ones are cut there by the window.
    for (int y = first_y; y < s.window_y + s.window_height; y += h)
        for (int x = first_x; x < s.window_x + s.window_width; x += w)
            GaSpriteDrawFillRunsClipped(x - s.window_x, y - s.window_y, piece);
}

void draw_sprite_frame(const FramePieces& p, int x, int y, int width, int height, const UiRect& clip)
{
    const int x2 = x + width;
    const int y2 = y + height;
    // Each edge band runs between its two corners, shortened by their widths or heights.
    tile_band(p.top, x + sprite_width(p.top_left), y, x2 - sprite_width(p.top_right), y + sprite_height(p.top), clip);
    tile_band(p.bottom, x + sprite_width(p.bottom_left), y2 - sprite_height(p.bottom),
              x2 - sprite_width(p.bottom_right), y2, clip);
    tile_band(p.left, x, y + sprite_height(p.top_left), x + sprite_width(p.left), y2 - sprite_height(p.bottom_left),
              clip);
    tile_band(p.right, x2 - sprite_width(p.right), y + sprite_height(p.top_right), x2,
              y2 - sprite_height(p.bottom_right), clip);
    // Corners come after the edges so they cover the ends of the bands.
    draw_sprite_clipped(p.top_left, x, y, clip);
    draw_sprite_clipped(p.top_right, x2 - sprite_width(p.top_right), y, clip);
    draw_sprite_clipped(p.bottom_left, x, y2 - sprite_height(p.bottom_left), clip);
    draw_sprite_clipped(p.bottom_right, x2 - sprite_width(p.bottom_right), y2 - sprite_height(p.bottom_right), clip);
}

UiRect screen_rect()
{
    const GaScreen& s = ga_screen();
    // Corners are inclusive, so the last pixel is the size less one.
    return UiRect{0, 0, static_cast<int16_t>(s.screen_width - 1), static_cast<int16_t>(s.screen_height - 1)};
}

void draw_text_in(const char* text, int font, int colour, int x, int y, const UiRect& rect, uint16_t flags)
{
    GaScreen& s = ga_screen();
    ui_hooks().select_font(font);
    const int width = rect.x2 - rect.x1 + 1;
    const int height = rect.y2 - rect.y1 + 1;
    // Setting both windows makes the rectangle clip the text and places its origin; the draw
    // position is then given relative to the rectangle's corner.
    GaScreenSetGraphicsWindow(rect.x1, rect.y1, width, height);
    GaTextSetWindow(rect.x1, rect.y1, width, height);
    const uint16_t kept = s.draw_flags;
    s.draw_flags = flags;
    // A given colour adds the one-colour flag on top of the caller's flags; TEXT_OWN_COLOURS
    // leaves the font's colours.
    if (colour != TEXT_OWN_COLOURS) {
        s.draw_flags |= GA_DRAW_TEXT_ONE_COLOUR;
        s.text_colour = static_cast<uint8_t>(colour);
    }
    GaTextDraw(x - rect.x1, y - rect.y1, text);
    s.draw_flags = kept;
}

void fill_box_in(int x1, int y1, int x2, int y2, uint8_t colour, const UiRect& clip)
{
    GaScreen& s = ga_screen();
    // Inclusive bounds cut to the clip and to the buffer: a clip x2 of 700 on a 640-wide buffer
    // stops at 639.
    x1 = std::max({x1, static_cast<int>(clip.x1), 0});
    y1 = std::max({y1, static_cast<int>(clip.y1), 0});
    x2 = std::min({x2, static_cast<int>(clip.x2), s.buffer_width - 1});
    y2 = std::min({y2, static_cast<int>(clip.y2), s.buffer_height - 1});
    if (!s.work_buffer)
        return;
    // Each row starts at y times the buffer width plus x1; when x2 < x1 the count is 0, and when
    // y2 < y1 no row is filled.
    for (int y = y1; y <= y2; ++y)
        std::fill_n(s.work_buffer + static_cast<size_t>(y) * static_cast<size_t>(s.buffer_width) + x1,
                    std::max(0, x2 - x1 + 1), colour);
}
