#include "game/view/projection.h"

#include <algorithm>
#include <cstdint>

#include "game/view/screen_layout.h"

namespace {

constexpr int32_t MAP_SIZE = 128;
constexpr int32_t SCROLL_MARGIN_TILES = 10;

// A result that does not fit 32 bits is held at the nearest end: far off
// points stay far off, and nothing wraps round to the other side.
int32_t saturate(int64_t value) { return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX)); }

} // namespace

// The products are taken in 64 bits, where no tile or point of 32 bits
// overflows them.
ScreenPoint tile_to_screen_offset(int32_t a, int32_t b)
{
    const ScreenLayout& l = screen_layout();
    return ScreenPoint{saturate((int64_t{a} - b) * l.tile_width / 2), saturate((int64_t{a} + b) * l.tile_height / 2)};
}

ScreenPoint tile_to_view_pixel(int view, int32_t a, int32_t b)
{
    const ScreenLayout& l = screen_layout();
    const WorldView& v = world_view(view);
    return ScreenPoint{saturate(l.tile_width * (int64_t{a} - b - 1) / 2 + v.centre_x - v.scroll_x),
                       saturate(l.tile_height * (int64_t{a} + b + 2) / 2 + v.centre_y - v.scroll_y)};
}

TileHit tile_at_point(int64_t x, int64_t y, int32_t tile_width, int32_t tile_height)
{
    // The division that truncates toward zero, then the arithmetic shift
    // that floors: tile edges left of or above the origin fall on the right
    // side. Points are held within 2^40 (every 32-bit point and the sum of
    // two lie inside), so that no product leaves 64 bits.
    constexpr int64_t FAR = int64_t{1} << 40; // beyond every 32-bit point and sum of two
    const int64_t tw = tile_width;
    const int64_t th = tile_height;
    const int64_t a = std::clamp(x, -FAR, FAR) * 256 * th;
    const int64_t b = std::clamp(y, -FAR, FAR) * 256 * tw;
    const int64_t tx = ((a + b) / (tw * th)) >> 8;
    const int64_t ty = ((b - a) / (tw * th)) >> 8;
    TileHit hit{};
    hit.x = saturate(tx);
    hit.y = saturate(ty);
    hit.cell = saturate(tx + MAP_SIZE * ty);
    return hit;
}

TileHit pointer_tile_in_view(int view, int32_t px, int32_t py)
{
    const WorldView& v = world_view(view);
    TileHit hit = world_point_tile(int64_t{px} + v.scroll_x - v.centre_x, int64_t{py} + v.scroll_y - v.centre_y);
    hit.anchor = tile_to_view_pixel(view, hit.x, hit.y);
    return hit;
}

TileHit world_point_tile(int64_t x, int64_t y)
{
    const ScreenLayout& l = screen_layout();
    return tile_at_point(x, y, l.tile_width, l.tile_height);
}

bool is_scroll_outside_map(int64_t sx, int64_t sy, bool margin)
{
    const ViewState& v = view_state();
    const TileHit t = world_point_tile(sx, sy);
    const int64_t m = margin ? SCROLL_MARGIN_TILES : 0;
    const int64_t first_x = v.scroll_first_cell & 127;
    const int64_t first_y = v.scroll_first_cell >> 7;
    const int64_t last_x = v.scroll_last_cell & 127;
    const int64_t last_y = v.scroll_last_cell >> 7;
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
