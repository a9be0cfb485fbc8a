/*
 * Keeps the state of the one pixel buffer and moves drawing in and out of it. setup_pixel_buffer
 * sets the destination and size. draw_into_pixel_buffer swaps the screen's work buffer and window
 * for the buffer's bytes, and end_pixel_buffer_drawing puts them back, so drawing calls between
 * the two land in the buffer. blit_pixel_buffer then copies part of it row by row through blit_row
 * into the restored work buffer: plain, skipping the transparent colour, or through the
 * translucency table. The functions that touch the bytes do nothing while those bytes are null.
 */
#include "game/view/pixel_buffer.h"

#include <algorithm>
#include <cstring>

#include "game/core/memory_areas.h"
#include "library/screen.h"

namespace {

// One row of the copy: n source bytes over the destination by the mode.
void blit_row(uint8_t* to, const uint8_t* from, int n, int mode, const uint8_t* table)
{
    const bool all = (mode & BLIT_ALL) != 0;
    // Without the translucent bit, or with no table, pixels are copied as they are: all of them
    // with BLIT_ALL, otherwise every one except the transparent colour.
    if (!(mode & BLIT_TRANSLUCENT) || !table) {
        if (all) {
            std::memcpy(to, from, static_cast<size_t>(n));
            return;
        }
        for (int i = 0; i < n; ++i)
            if (from[i] != PIXEL_TRANSPARENT)
                to[i] = from[i];
        return;
    }
    const bool source_first = (mode & BLIT_SOURCE_FIRST) != 0;
    for (int i = 0; i < n; ++i) {
        if (!all && from[i] == PIXEL_TRANSPARENT)
            continue;
        // The table holds 256 x 256 entries indexed by two colours, and BLIT_SOURCE_FIRST picks
        // which colour selects the row. For source 3 over destination 10, the entry read is 3 *
        // 256 + 10 with the bit set, otherwise 10 * 256 + 3.
        to[i] = source_first ? table[from[i] * 256 + to[i]] : table[to[i] * 256 + from[i]];
    }
}

} // namespace

PixelBuffer& pixel_buffer()
{
    static PixelBuffer state;
    return state;
}

// Zeroes every field. Call it only when no drawing is redirected, as the zeroed state has no work
// buffer saved to put back.
void pixel_buffer_reset() { pixel_buffer() = PixelBuffer{}; }

uint8_t* pixel_buffer_data() { return area_data(AREA_PIXBUFF); }

void setup_pixel_buffer(int x, int y, int width, int height, uint8_t colour, bool clear)
{
    PixelBuffer& p = pixel_buffer();
    p.x = static_cast<int16_t>(x);
    p.y = static_cast<int16_t>(y);
    // The area holds 180 x 180 bytes and no more.
    p.width = static_cast<int16_t>(std::clamp(width, 0, PIXEL_BUFFER_SIDE));
    p.height = static_cast<int16_t>(std::clamp(height, 0, PIXEL_BUFFER_SIDE));
    p.size = p.width * p.height;
    if (clear)
        clear_pixel_buffer(colour);
}

void clear_pixel_buffer(uint8_t colour)
{
    if (uint8_t* data = pixel_buffer_data())
        std::memset(data, colour, static_cast<size_t>(pixel_buffer().size));
}

void fill_pixel_buffer_rect(uint8_t colour, int x, int y, int width, int height)
{
    uint8_t* data = pixel_buffer_data();
    if (!data)
        return;
    const int pitch = pixel_buffer().width;
    // The corner is kept inside the 180-wide area and the extent is cut to what remains. For
    // example, x 170 with width 20 fills 10 columns, and a negative size fills nothing. Rows step
    // by the set width.
    x = std::clamp(x, 0, PIXEL_BUFFER_SIDE);
    y = std::clamp(y, 0, PIXEL_BUFFER_SIDE);
    const int columns = std::min(std::max(width, 0), PIXEL_BUFFER_SIDE - x);
    const int rows = std::min(std::max(height, 0), PIXEL_BUFFER_SIDE - y);
    for (int r = 0; r < rows; ++r)
        std::memset(data + (y + r) * pitch + x, colour, static_cast<size_t>(columns));
}

void draw_into_pixel_buffer()
{
    PixelBuffer& p = pixel_buffer();
    uint8_t* data = pixel_buffer_data();
    // A second redirection would save the pixel buffer as the work buffer.
    if (p.drawing || !data)
        return;
    GaScreen& s = ga_screen();
    // The work buffer, its size and the window are saved so that end_pixel_buffer_drawing can
    // restore them exactly.
    p.saved_buffer = s.work_buffer;
    p.saved_width = s.buffer_width;
    p.saved_height = s.buffer_height;
    p.saved_window_x = s.window_x;
    p.saved_window_y = s.window_y;
    p.saved_window_width = s.window_width;
    p.saved_window_height = s.window_height;
    s.work_buffer = data;
    s.buffer_width = p.width;
    s.buffer_height = p.height;
    // The window becomes the whole buffer, so coordinates drawn from now on are buffer
    // coordinates.
    GaScreenSetGraphicsWindow(0, 0, p.width, p.height);
    p.drawing = 1;
}

void end_pixel_buffer_drawing()
{
    PixelBuffer& p = pixel_buffer();
    // Without a redirection there is nothing saved to restore, so the call does nothing.
    if (!p.drawing)
        return;
    GaScreen& s = ga_screen();
    s.work_buffer = p.saved_buffer;
    s.buffer_width = p.saved_width;
    s.buffer_height = p.saved_height;
    GaScreenSetGraphicsWindow(p.saved_window_x, p.saved_window_y, p.saved_window_width, p.saved_window_height);
    p.drawing = 0;
}

void blit_pixel_buffer(int mode, int sx, int sy, int width, int height)
{
    const uint8_t* data = pixel_buffer_data();
    GaScreen& s = ga_screen();
    if (!data || !s.work_buffer)
        return;
    const PixelBuffer& p = pixel_buffer();
    sx = std::clamp(sx, 0, PIXEL_BUFFER_SIDE);
    sy = std::clamp(sy, 0, PIXEL_BUFFER_SIDE);
    width = std::clamp(width, 0, PIXEL_BUFFER_SIDE - sx);
    height = std::clamp(height, 0, PIXEL_BUFFER_SIDE - sy);
    // The destination is relative to the graphics window, not to the work buffer's origin.
    int dx = p.x + sx;
    int dy = p.y + sy;
    // Whatever lies left of or above the window is skipped on both sides.
    if (dx < 0) {
        // With p.x = -5 and sx = 0, five source columns are skipped, the width shrinks by five and
        // the copy starts at the window's left edge.
        sx -= dx;
        width += dx;
        dx = 0;
    }
    if (dy < 0) {
        sy -= dy;
        height += dy;
        dy = 0;
    }
    // The copy is cut on the right and below to the window, and a copy left with no area copies
    // nothing.
    width = std::min(width, s.window_width - dx);
    height = std::min(height, s.window_height - dy);
    if (width <= 0 || height <= 0)
        return;
    for (int r = 0; r < height; ++r) {
        // The row address adds the window's corner to the destination and steps by the work
        // buffer's width, while source rows step by the pixel buffer's width.
        uint8_t* to = s.work_buffer + static_cast<size_t>(s.window_y + dy + r) * static_cast<size_t>(s.buffer_width) +
                      s.window_x + dx;
        blit_row(to, data + (sy + r) * p.width + sx, width, mode, s.translucency_table);
    }
}
