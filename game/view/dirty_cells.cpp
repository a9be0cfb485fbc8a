/*
 * Tracks which 32-pixel screen cells must be copied from the work buffer to video memory.
 * mark_screen_dirty sets a countdown in each covered cell. copy_dirty_cells copies runs of counted
 * cells row by row and counts them down, and it keeps its own copy of what it wrote, so a counted
 * cell drawn again exactly as the screen shows it is counted down without a copy. That copy is
 * forgotten when the video write counter or the buffer width changes since the last copy.
 * restore_dirty_background also counts cells down as it copies the background into the work buffer
 * for the main view's counted cells.
 */
#include "game/view/dirty_cells.h"

#include <algorithm>
#include <cstring>

#include "game/core/memory_areas.h"
#include "game/view/projection.h"
#include "library/boxes.h"
#include "library/mouse.h"
#include "library/screen.h"
#include "library/vesa.h"

namespace {

// The bank is offset >> 16, and BANK_MASK gives the place inside the 64 KB window.
constexpr uint32_t BANK_SHIFT = 16;
constexpr uint32_t BANK_MASK = GA_VIDEO_BANK_SIZE - 1;
constexpr int NO_BANK = -1;

// Copies `n` bytes to video memory at `offset`, selecting the 64 KB bank of
// each piece only when it is not the one selected: a row that straddles a
// bank border goes in two pieces. Unbanked modes have the one window.
void row_to_video(const uint8_t* source, uint32_t offset, uint32_t n, int& selected)
{
    // e.g. offset 0x1FFF0 with 32 bytes: 16 bytes at 0xFFF0 of bank 1, then 16 at 0 of bank 2.
    // Unbanked, anything past the first 64 KB is dropped. selected carries the current bank across
    // calls; NO_BANK forces the first select.
    GaScreen& s = ga_screen();
    while (n > 0) {
        const auto bank = static_cast<int>(offset >> BANK_SHIFT);
        if (s.banked) {
            if (bank != selected) {
                GaVesaSetBank(static_cast<uint16_t>(bank));
                selected = bank;
            }
        } else if (bank != 0) {
            return;
        }
        const uint32_t in_window = offset & BANK_MASK;
        const uint32_t piece = std::min(n, GA_VIDEO_BANK_SIZE - in_window);
        std::memcpy(s.video_memory + in_window, source, piece);
        source += piece;
        offset += piece;
        n -= piece;
    }
}

// The 32 pixel rows of the cells [first, end) of cell row r, one block per
// pixel row.
void copy_run(int r, int first, int end, int& selected)
{
    const GaScreen& s = ga_screen();
    const auto length = static_cast<uint32_t>((end - first) * DIRTY_CELL_SIZE);
    ga_video_written();
    for (int y = r * DIRTY_CELL_SIZE; y < (r + 1) * DIRTY_CELL_SIZE; ++y) {
        const int x = first * DIRTY_CELL_SIZE;
        // Work-buffer rows step by buffer_width, video rows by screen_width.
        const uint8_t* row = s.work_buffer + static_cast<size_t>(y) * static_cast<size_t>(s.buffer_width) + x;
        row_to_video(row, static_cast<uint32_t>(y * s.screen_width + x), length, selected);
    }
}

// The cell's rows in the work buffer and in the copy of what the screen
// holds are the same: true when they are.
bool cell_shown(const ShownCells& shown, int column, int row)
{
    // Each of the cell's 32 pixel rows is compared, 32 bytes apiece, at the work buffer's stride.
    const GaScreen& s = ga_screen();
    const size_t stride = static_cast<size_t>(s.buffer_width);
    for (int y = row * DIRTY_CELL_SIZE; y < (row + 1) * DIRTY_CELL_SIZE; ++y) {
        const size_t at = static_cast<size_t>(y) * stride + static_cast<size_t>(column * DIRTY_CELL_SIZE);
        if (std::memcmp(s.work_buffer + at, shown.pixels + at, DIRTY_CELL_SIZE) != 0)
            return false;
    }
    return true;
}

void keep_shown(ShownCells& shown, int first, int end, int row)
{
    const GaScreen& s = ga_screen();
    const size_t stride = static_cast<size_t>(s.buffer_width);
    for (int y = row * DIRTY_CELL_SIZE; y < (row + 1) * DIRTY_CELL_SIZE; ++y) {
        const size_t at = static_cast<size_t>(y) * stride + static_cast<size_t>(first * DIRTY_CELL_SIZE);
        std::memcpy(shown.pixels + at, s.work_buffer + at, static_cast<size_t>((end - first) * DIRTY_CELL_SIZE));
    }
    // known is column-major, like the counts: column × DIRTY_ROWS + row.
    for (int c = first; c < end; ++c)
        shown.known[c * DIRTY_ROWS + row] = 1;
}

ViewRect cell_rect(int column, int row)
{
    return ViewRect{column * DIRTY_CELL_SIZE, row * DIRTY_CELL_SIZE, (column + 1) * DIRTY_CELL_SIZE,
                    (row + 1) * DIRTY_CELL_SIZE};
}

} // namespace

DirtyGrid& dirty_grid()
{
    static DirtyGrid grid;
    return grid;
}

void dirty_grid_reset() { dirty_grid() = DirtyGrid{}; }

ShownCells& shown_cells()
{
    static ShownCells shown;
    return shown;
}

void shown_cells_reset() { std::memset(&shown_cells(), 0, sizeof(ShownCells)); }

uint8_t& dirty_count(int column, int row)
{
    // Indices outside the grid are clamped, so they alias the edge cell rather than reaching past
    // the array.
    const int c = std::clamp(column, 0, DIRTY_COLUMNS - 1);
    const int r = std::clamp(row, 0, DIRTY_ROWS - 1);
    return dirty_grid().counts[c * DIRTY_ROWS + r];
}

void mark_screen_dirty(int x1, int y1, int x2, int y2, int count)
{
    // Empty or inverted rectangles mark nothing.
    if (x1 >= x2 || y1 >= y2)
        return;
    const GaScreen& s = ga_screen();
    x1 = std::clamp(x1, 0, s.screen_width);
    x2 = std::clamp(x2, 0, s.screen_width);
    y1 = std::clamp(y1, 0, s.screen_height);
    y2 = std::clamp(y2, 0, s.screen_height);
    // x2 and y2 count as inside: 0 to 32 marks columns 0 and 1.
    const int last_column = std::min(x2 / DIRTY_CELL_SIZE, DIRTY_COLUMNS - 1);
    const int last_row = std::min(y2 / DIRTY_CELL_SIZE, DIRTY_ROWS - 1);
    for (int c = x1 / DIRTY_CELL_SIZE; c <= last_column; ++c)
        for (int r = y1 / DIRTY_CELL_SIZE; r <= last_row; ++r)
            dirty_grid().counts[c * DIRTY_ROWS + r] = static_cast<uint8_t>(count);
}

void flip_dirty_cells()
{
    // The copy runs with the pointer placed on the screen and removes it afterwards.
    GaMousePlaceOnScreen();
    copy_dirty_cells();
    GaMouseRemoveFromScreen();
}

void copy_dirty_cells()
{
    const GaScreen& s = ga_screen();
    if (!s.work_buffer || !s.video_memory)
        return;
    // Only what both the screen and the work buffer hold.
    const int rows = std::min({s.screen_height, s.buffer_height, DIRTY_ROWS * DIRTY_CELL_SIZE}) / DIRTY_CELL_SIZE;
    const int columns =
        std::min({s.screen_width, s.buffer_width, (DIRTY_COLUMNS - 1) * DIRTY_CELL_SIZE}) / DIRTY_CELL_SIZE;
    ShownCells& shown = shown_cells();
    // Another write to video memory since the last copy, or rows of
    // another width: nothing of the screen is known.
    const bool fits = static_cast<size_t>(s.buffer_width) * static_cast<size_t>(rows * DIRTY_CELL_SIZE) <=
                      sizeof ShownCells::pixels;
    if (shown.writes != s.video_writes || shown.width != s.buffer_width || !fits)
        std::memset(shown.known, 0, sizeof shown.known);
    int selected = NO_BANK;
    for (int r = 0; r < rows; ++r) {
        int c = 0;
        while (c < columns) {
            // A cell drawn again as the screen shows it is counted down and
            // left out.
            if (!dirty_count(c, r) || (shown.known[c * DIRTY_ROWS + r] && cell_shown(shown, c, r))) {
                if (dirty_count(c, r))
                    --dirty_count(c, r);
                ++c;
                continue;
            }
            const int first = c;
            // The run grows while cells are counted and not known to match, counting each one
            // down.
            for (; c < columns && dirty_count(c, r) && !(shown.known[c * DIRTY_ROWS + r] && cell_shown(shown, c, r));
                 ++c)
                --dirty_count(c, r);
            copy_run(r, first, c, selected);
            if (fits)
                keep_shown(shown, first, c, r);
        }
    }
    // Recorded so the next call can tell whether the screen is still as kept.
    shown.writes = s.video_writes;
    shown.width = s.buffer_width;
}

uint8_t* background_screen() { return area_data(AREA_B_SCREEN); }

void copy_background_rect(int x1, int y1, int x2, int y2)
{
    const GaScreen& s = ga_screen();
    const uint8_t* background = background_screen();
    if (!background || !s.work_buffer)
        return;
    // The background is screen width x screen height; both must hold the rows.
    x1 = std::max(x1, 0);
    y1 = std::max(y1, 0);
    // The background's rows are screen_width long, so both strides limit the copy.
    x2 = std::min({x2, s.screen_width, s.buffer_width});
    y2 = std::min({y2, s.screen_height, s.buffer_height});
    if (x1 >= x2 || y1 >= y2)
        return;
    for (int y = y1; y < y2; ++y)
        std::memcpy(s.work_buffer + static_cast<size_t>(y) * static_cast<size_t>(s.buffer_width) + x1,
                    background + static_cast<size_t>(y) * static_cast<size_t>(s.screen_width) + x1,
                    static_cast<size_t>(x2 - x1));
}

// For each counted cell of the main view inside the view area, the cell's part inside the main
// view is restored from the background; the count drops only when something was copied.
void restore_dirty_background()
{
    const ViewState& v = view_state();
    const ViewRect main = world_view(MAIN_VIEW).rect;
    const ViewRect r = clip_rect(main, v.view_area);
    if (clip_is_empty())
        return;
    const int last_column = std::min(r.x2 / DIRTY_CELL_SIZE, DIRTY_COLUMNS - 1);
    const int last_row = std::min(r.y2 / DIRTY_CELL_SIZE, DIRTY_ROWS - 1);
    for (int row = r.y1 / DIRTY_CELL_SIZE; row <= last_row; ++row) {
        for (int column = r.x1 / DIRTY_CELL_SIZE; column <= last_column; ++column) {
            uint8_t& count = dirty_count(column, row);
            if (!count)
                continue;
            clip_rect(cell_rect(column, row), v.view_area);
            const ViewRect part = clip_rect(v.clip, main);
            if (clip_is_empty())
                continue;
            copy_background_rect(part.x1, part.y1, part.x2, part.y2);
            --count;
        }
    }
}

void fill_uncovered_strips(const ViewRect& old_rect, const ViewRect& new_rect)
{
    const ViewState& v = view_state();
    const ViewRect o = clip_rect(old_rect, v.view_area);
    const ViewRect n = clip_rect(new_rect, v.view_area);
    const GaScreen& s = ga_screen();
    // The graphics window is opened to the whole buffer before filling.
    GaScreenSetGraphicsWindow(0, 0, s.buffer_width, s.buffer_height);
    const int width = o.x2 - o.x1;
    // Only the strips above the new top and below the new bottom are filled, across the old width,
    // e.g. an old top of 0 and a new top of 20 fill 20 rows.
    if (n.y1 - o.y1 > 0)
        GaFillBox(o.x1, o.y1, width, n.y1 - o.y1, v.fill_colour);
    if (o.y2 - n.y2 > 0)
        GaFillBox(o.x1, n.y2, width, o.y2 - n.y2, v.fill_colour);
}
