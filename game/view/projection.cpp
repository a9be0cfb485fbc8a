#include "game/view/projection.h"

#include <algorithm>

#include "game/view/screen_layout.h"

namespace {

constexpr int32_t MAP_SIZE = 128;
constexpr int32_t SCROLL_MARGIN_TILES = 10;

// The division that truncates toward zero, then the arithmetic shift that
// floors: tile edges left of or above the origin fall on the right side.
// The products are taken in 64 bits so that no point, however far off,
// overflows them.
TileHit tile_of(int64_t x, int64_t y)
{
    const ScreenLayout& l = screen_layout();
    const int64_t tw = l.tile_width;
    const int64_t th = l.tile_height;
    const int64_t a = x * 256 * th;
    const int64_t b = y * 256 * tw;
    TileHit hit{};
    hit.x = static_cast<int32_t>(((a + b) / (tw * th)) >> 8);
    hit.y = static_cast<int32_t>(((b - a) / (tw * th)) >> 8);
    hit.cell = hit.x + MAP_SIZE * hit.y;
    return hit;
}

} // namespace

ScreenPoint tile_to_screen_offset(int32_t a, int32_t b)
{
    const ScreenLayout& l = screen_layout();
    return ScreenPoint{(a - b) * l.tile_width / 2, (a + b) * l.tile_height / 2};
}

ScreenPoint tile_to_view_pixel(int view, int32_t a, int32_t b)
{
    const ScreenLayout& l = screen_layout();
    const WorldView& v = world_view(view);
    return ScreenPoint{l.tile_width * (a - b - 1) / 2 + v.centre_x - v.scroll_x,
                       l.tile_height * (a + b + 2) / 2 + v.centre_y - v.scroll_y};
}

TileHit pointer_tile_in_view(int view, int32_t px, int32_t py)
{
    const WorldView& v = world_view(view);
    TileHit hit = tile_of(int64_t{px} + v.scroll_x - v.centre_x, int64_t{py} + v.scroll_y - v.centre_y);
    hit.anchor = tile_to_view_pixel(view, hit.x, hit.y);
    return hit;
}

TileHit world_point_tile(int32_t x, int32_t y) { return tile_of(x, y); }

bool is_scroll_outside_map(int32_t sx, int32_t sy, bool margin)
{
    const ViewState& v = view_state();
    const TileHit t = tile_of(sx, sy);
    const int32_t m = margin ? SCROLL_MARGIN_TILES : 0;
    const int32_t first_x = v.scroll_first_cell & 127;
    const int32_t first_y = v.scroll_first_cell >> 7;
    const int32_t last_x = v.scroll_last_cell & 127;
    const int32_t last_y = v.scroll_last_cell >> 7;
    return t.x + m < first_x || t.x - m >= last_x || t.y + m < first_y || t.y - m >= last_y;
}

ScreenPoint sub_tile_offset(uint8_t fx, uint8_t fy)
{
    const ScreenLayout& l = screen_layout();
    // Eight tile widths to the 256 steps of a tile at 64 x 32, sixteen at 32 x 16.
    const int shift = l.tile_width == 64 ? 3 : 4;
    const int32_t across = fx - fy;
    const int32_t down = fx + fy;
    return ScreenPoint{(across >> shift) + l.tile_width / 2, down >> (shift + 1)};
}

ViewRect clip_rect(const ViewRect& r, const ViewRect& c)
{
    ViewState& v = view_state();
    v.clip = ViewRect{std::clamp(r.x1, c.x1, std::max(c.x1, c.x2)), std::clamp(r.y1, c.y1, std::max(c.y1, c.y2)),
                      std::clamp(r.x2, c.x1, std::max(c.x1, c.x2)), std::clamp(r.y2, c.y1, std::max(c.y1, c.y2))};
    // A reversed rectangle has no area either: drawers must not see a
    // negative width.
    v.clip_empty = v.clip.x1 >= v.clip.x2 || v.clip.y1 >= v.clip.y2;
    return v.clip;
}

ViewRect union_rect(const ViewRect& r, const ViewRect& s)
{
    ViewState& v = view_state();
    v.clip = ViewRect{std::min(r.x1, s.x1), std::min(r.y1, s.y1), std::max(r.x2, s.x2), std::max(r.y2, s.y2)};
    v.clip_empty = v.clip.x1 >= v.clip.x2 || v.clip.y1 >= v.clip.y2;
    return v.clip;
}

bool clip_is_empty() { return view_state().clip_empty; }
