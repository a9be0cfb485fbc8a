/*
 * Builds a staff face from parts read out of the face bank into the shared face-buffer memory
 * area, then copies it pixel by pixel into the screen's work buffer and draws a frame around it.
 * face_cache_state records which variant each part's strip in the buffer holds, so a part is read
 * again only when its variant changes. face_cache_state_reset and forget_face_parts put that
 * record back to its defaults.
 */
#include "game/ui/staff_face.h"

#include <algorithm>
#include <cstring>

#include "game/core/memory_areas.h"
#include "game/ui/ui_drawing.h"
#include "game/ui/ui_hooks.h"
#include "game/ui/window_tables.h"
#include "library/screen.h"

namespace {

// The byte at which a part's variant starts in the bank.
int32_t part_offset(const FaceGeometry& g, int part, int variant)
{
    // The bank holds each part's FACE_VARIANTS variants one after another, part by part. With
    // width 40 and heights {20, 15, 25}, part 1 variant 2 starts at 40 x 20 x FACE_VARIANTS + 40 x
    // 15 x 2.
    int32_t before = 0;
    for (int p = 0; p < part; ++p)
        before += g.width * g.heights[p] * FACE_VARIANTS;
    return before + g.width * g.heights[part] * variant;
}

// The face buffer holds part `part`'s strip from this byte.
int buffer_offset(const FaceGeometry& g, int part)
{
    // The parts are stacked top to bottom, so with the widths above part 2 starts at 40 x (20 +
    // 15) = 1400.
    int rows = 0;
    for (int p = 0; p < part; ++p)
        rows += g.heights[p];
    return g.width * rows;
}

// Brings every part's variant into the face buffer; false when a part
// cannot be had (its variant out of range, the bank short or closed).
bool load_face_parts(const FaceGeometry& g, const uint8_t parts[FACE_PARTS], uint8_t* buffer)
{
    FaceCacheState& cache = face_cache_state();
    bool whole = true;
    for (int part = 0; part < FACE_PARTS; ++part) {
        const uint8_t variant = parts[part];
        if (variant >= FACE_VARIANTS) {
            whole = false;
            continue;
        }
        // The cache skips a part whose strip already holds this variant. This relies on nothing
        // else having written that part of the face buffer since it was read.
        if (cache.variant[part] == variant)
            continue;
        const int size = g.width * g.heights[part];
        uint8_t* place = buffer + buffer_offset(g, part);
        if (ui_hooks().read_face_bank(part_offset(g, part, variant), place, size) == size) {
            cache.variant[part] = variant;
        } else {
            // After a short read the strip's contents are not that variant, so the cache no longer
            // records one for this part.
            cache.variant[part] = FACE_PART_NONE;
            whole = false;
        }
    }
    return whole;
}

} // namespace

FaceCacheState& face_cache_state()
{
    static FaceCacheState state;
    return state;
}

void face_cache_state_reset() { face_cache_state() = FaceCacheState{}; }

void forget_face_parts() { face_cache_state_reset(); }

FaceGeometry face_geometry()
{
    int v[5] = {0, 0, 0, 0, 0};
    ui_hooks().face_layout(v);
    // The hook's five values are, in order, the width, the three part heights and the frame
    // thickness.
    return FaceGeometry{v[0], {v[1], v[2], v[3]}, v[4]};
}

void draw_staff_face(const uint8_t parts[FACE_PARTS], int x, int y, const UiRect* within)
{
    const FaceGeometry g = face_geometry();
    const MemoryArea& area = memory_areas().areas[AREA_FACEBUFFER];
    GaScreen& s = ga_screen();
    if (g.width <= 0 || g.heights[0] < 0 || g.heights[1] < 0 || g.heights[2] < 0 || g.frame < 0 || !s.work_buffer)
        return;
    const int w = g.width;
    const int h = g.height();
    // A layout whose face does not fit the buffer draws none.
    if (static_cast<int64_t>(w) * h > static_cast<int64_t>(area.size))
        return;
    const UiRect& clip = within ? *within : ui_rect(UI_RECT_GAME_AREA);
    const int left = x + g.frame;
    // Take y 200, frame 2 and height 60. The face covers rows 138 to 197, the frame covers rows
    // 136 to 137 above and 198 to 199 below, and the face starts 2 columns right of x.
    const int top = y - g.frame - h;
    uint8_t* buffer = area.data;
    const bool whole = buffer && load_face_parts(g, parts, buffer);
    if (!whole) {
        fill_box_in(left, top, left + w - 1, top + h - 1, FACE_BLANK_COLOUR, clip);
    } else {
        for (int row = 0; row < h; ++row) {
            const int sy = top + row;
            // Each pixel is kept only inside both the clip rectangle and the work buffer's bounds.
            if (sy < std::max<int>(clip.y1, 0) || sy > std::min<int>(clip.y2, s.buffer_height - 1))
                continue;
            for (int col = 0; col < w; ++col) {
                const int sx = left + col;
                if (sx < std::max<int>(clip.x1, 0) || sx > std::min<int>(clip.x2, s.buffer_width - 1))
                    continue;
                s.work_buffer[static_cast<size_t>(sy) * static_cast<size_t>(s.buffer_width) + static_cast<size_t>(sx)] =
                    buffer[static_cast<size_t>(row) * static_cast<size_t>(w) + static_cast<size_t>(col)];
            }
        }
    }
    if (g.frame == 0)
        return;
    // The frame's right edge is at x + 2 x frame + w - 1. The side strips span only the face's
    // rows, because the top and bottom strips already fill the corners.
    const int x2 = left + w + g.frame - 1;
    const int y2 = y - 1;
    fill_box_in(x, top - g.frame, x2, top - 1, FACE_FRAME_COLOUR, clip);   // above
    fill_box_in(x, y2 - g.frame + 1, x2, y2, FACE_FRAME_COLOUR, clip);     // below
    fill_box_in(x, top, left - 1, y2 - g.frame, FACE_FRAME_COLOUR, clip);  // left
    fill_box_in(left + w, top, x2, y2 - g.frame, FACE_FRAME_COLOUR, clip); // right
}
