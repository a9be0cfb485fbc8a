#include "game/view/row_walk.h"

#include "game/view/projection.h"
#include "game/view/screen_layout.h"
#include "game/world/map.h"

namespace {

// n / d rounded up, and whether the remainder of n / d exceeds half of d or
// is 0 (a part row that counts as whole). d > 0.
int32_t ceiling_div(int32_t n, int32_t d) { return n >= 0 ? (n + d - 1) / d : -(-n / d); }
bool wide_remainder(int32_t n, int32_t d)
{
    const int32_t r = ((n % d) + d) % d;
    return r > d / 2 || r == 0;
}

// 2 x ceiling(h / th) + 1, one more for a remainder over half a tile or none.
int32_t rows_for(int32_t h, int32_t th) { return 2 * ceiling_div(h, th) + 1 + (wide_remainder(h, th) ? 1 : 0); }

} // namespace

RowWalk setup_row_walk(int view, int x1, int y1, int x2, int y2)
{
    const ScreenLayout& l = screen_layout();
    const int32_t tw = l.tile_width;
    const int32_t th = l.tile_height;
    const TileHit start = pointer_tile_in_view(view, x1 - tw / 2, y1);
    RowWalk w{};
    w.tile_x = start.x;
    w.tile_y = start.y;
    w.left_x = start.anchor.x;
    w.bottom_y = start.anchor.y;

    const int32_t d = x2 - w.left_x - tw / 2;
    const int32_t t = ceiling_div(d, tw);
    const bool wide = wide_remainder(d, tw);
    w.count = t + 1;
    w.floor_rows = rows_for(y2 - w.bottom_y, th);
    // The contents pass reaches about 1.9 tiles below the clip.
    w.content_rows = rows_for(y2 + th * 19 / 10 - w.bottom_y, th);
    w.shift = tw / 2;
    w.count_change = -1;
    const bool left_of_start = x1 - w.left_x - tw < 0;
    if (y1 + th / 2 < w.bottom_y) {
        // The clip's top edge lies in the upper half of the start tile: the
        // walk starts half a tile higher with one more row in each pass.
        ++w.floor_rows;
        ++w.content_rows;
        w.bottom_y -= th / 2;
        if (left_of_start) {
            --w.tile_x;
            w.left_x -= tw / 2;
            if (wide)
                ++w.count;
            else
                w.count_change = 0;
        } else {
            --w.tile_y;
            w.left_x += tw / 2;
            w.shift = -tw / 2;
            if (wide) {
                w.count_change = 0;
            } else {
                w.count_change = 1;
                w.count = t;
            }
        }
    } else if (left_of_start) {
        w.shift = -tw / 2;
        w.count_change = wide ? 1 : 0;
    } else if (wide) {
        w.count_change = 0;
    }
    w.cell = w.tile_x + MAP_SIZE * w.tile_y;
    return w;
}

RowTile row_tile(const RowWalk& walk, int j)
{
    const int32_t tw = screen_layout().tile_width;
    RowTile t{};
    t.x = walk.tile_x + j;
    t.y = walk.tile_y - j;
    t.cell = walk.cell - (MAP_SIZE - 1) * j;
    t.left_x = walk.left_x + tw * j;
    t.bottom_y = walk.bottom_y;
    t.on_map = on_map(t.x, t.y);
    return t;
}

void next_row(RowWalk& walk)
{
    const int32_t th = screen_layout().tile_height;
    walk.left_x += walk.shift;
    walk.bottom_y += th / 2;
    if (walk.shift < 0) {
        ++walk.tile_y;
        walk.cell += MAP_SIZE;
        walk.count += walk.count_change;
    } else {
        ++walk.tile_x;
        walk.cell += 1;
        walk.count -= walk.count_change;
    }
    walk.shift = -walk.shift;
}
