#include "game/shell/pause_shade.h"

#include <algorithm>
#include <cstring>

#include "game/display/main_loop_state.h"
#include "game/display/utilities.h"
#include "game/session/game_clock.h"
#include "game/shell/main_loop.h"
#include "library/boxes.h"
#include "library/screen.h"

namespace {

// The part of cell (column, row) that both the screen and the work buffer
// hold; empty past them.
struct CellPart {
    int x, y, width, height;
};

CellPart cell_part(int column, int row)
{
    const GaScreen& s = ga_screen();
    const int right = std::min(s.screen_width, s.buffer_width);
    const int bottom = std::min(s.screen_height, s.buffer_height);
    const int x = column * DIRTY_CELL_SIZE;
    const int y = row * DIRTY_CELL_SIZE;
    return CellPart{x, y, std::max(std::min(DIRTY_CELL_SIZE, right - x), 0),
                    std::max(std::min(DIRTY_CELL_SIZE, bottom - y), 0)};
}

bool buffer_fits(const GaScreen& s)
{
    return s.work_buffer && s.buffer_width > 0 && s.buffer_height > 0 &&
           static_cast<size_t>(s.buffer_width) * static_cast<size_t>(s.buffer_height) <= sizeof PauseShade::clean;
}

// Calls row(at, n) for each of the cell's rows: the place of its first
// pixel, in the work buffer and in the kept copies alike, and its width.
template <class Row>
void each_row(const CellPart& c, Row row)
{
    const size_t stride = static_cast<size_t>(ga_screen().buffer_width);
    for (int y = c.y; y < c.y + c.height; ++y)
        row(static_cast<size_t>(y) * stride + static_cast<size_t>(c.x), static_cast<size_t>(c.width));
}

// Copies the cell between the work buffer and a kept copy.
void copy_cell(const CellPart& c, uint8_t* to, const uint8_t* from)
{
    each_row(c, [&](size_t at, size_t n) { std::memcpy(to + at, from + at, n); });
}

bool cell_drawn_as_kept(const CellPart& c)
{
    const uint8_t* work = ga_screen().work_buffer;
    bool same = true;
    each_row(c, [&](size_t at, size_t n) { same = same && std::memcmp(work + at, pause_shade().clean + at, n) == 0; });
    return same;
}

} // namespace

PauseShade& pause_shade()
{
    static PauseShade shade;
    return shade;
}

void pause_shade_reset() { std::memset(&pause_shade(), 0, sizeof(PauseShade)); }

void lift_pause_shade()
{
    PauseShade& p = pause_shade();
    const GaScreen& s = ga_screen();
    for (int column = 0; column < DIRTY_COLUMNS; ++column)
        for (int row = 0; row < DIRTY_ROWS; ++row) {
            uint8_t& shaded = p.shaded[column * DIRTY_ROWS + row];
            if (!shaded)
                continue;
            shaded = 0;
            // Rows of another width (a new screen mode) hold another
            // picture, drawn whole.
            if (buffer_fits(s) && s.buffer_width == p.width)
                copy_cell(cell_part(column, row), s.work_buffer, p.clean);
        }
}

void draw_pause_shade()
{
    PauseShade& p = pause_shade();
    const GaScreen& s = ga_screen();
    const uint32_t frame = main_loop_state().frame_count;
    if (!game_clock().paused) {
        // The picture under the shade goes to the screen again.
        if (p.shown)
            mark_screen_dirty(0, 0, s.screen_width, s.screen_height, 1);
        p.shown = 0;
        return;
    }
    if (!s.set_up || !buffer_fits(s))
        return;
    // A frame after one that did not shade (another mode ran in between)
    // may have copied unshaded cells that nothing draws again; a frame
    // copied whole needs every cell shaded.
    const uint8_t colour = interface_colours().shade;
    const bool again = !p.shown || p.frame + 1 != frame || p.colour != colour || p.width != s.buffer_width;
    const bool every_cell = again || !frame_copies_dirty_cells_only();
    if (again)
        std::memset(p.kept, 0, sizeof p.kept);
    GaScreenSetGraphicsWindow(0, 0, s.buffer_width, s.buffer_height);
    GaScreen& screen = ga_screen();
    const uint16_t flags = screen.draw_flags;
    screen.draw_flags = GA_DRAW_TRANSLUCENT;
    for (int column = 0; column < DIRTY_COLUMNS; ++column)
        for (int row = 0; row < DIRTY_ROWS; ++row) {
            uint8_t& count = dirty_count(column, row);
            const CellPart c = cell_part(column, row);
            const int cell = column * DIRTY_ROWS + row;
            if (c.width == 0 || c.height == 0)
                continue;
            // A cell the frame does not copy shows its shaded pixels on the
            // screen: they go back into the work buffer too, so that the
            // whole buffer is the shaded picture (the pointer is drawn over
            // it, a screenshot takes it).
            if (!every_cell && count == 0) {
                if (p.kept[cell]) {
                    copy_cell(c, s.work_buffer, p.dimmed);
                    p.shaded[cell] = 1;
                }
                continue;
            }
            p.shaded[cell] = 1;
            // The whole picture goes under the shade on the screen.
            if (again && count == 0)
                count = 1;
            if (p.kept[cell] && cell_drawn_as_kept(c)) {
                copy_cell(c, s.work_buffer, p.dimmed);
                continue;
            }
            copy_cell(c, p.clean, s.work_buffer);
            GaFillBox(c.x, c.y, c.width, c.height, colour);
            copy_cell(c, p.dimmed, s.work_buffer);
            p.kept[cell] = 1;
        }
    screen.draw_flags = flags;
    p.shown = 1;
    p.frame = frame;
    p.colour = colour;
    p.width = s.buffer_width;
}
