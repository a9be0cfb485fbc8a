// Dirty cells and the frame copy. The screen is cut into cells of 32 x 32
// pixels; whatever changes pixels of the work buffer marks the cells it
// touched with a count of frames, and at 640 x 480 the frame reaches video
// memory as the marked cells only, each copy counting its cell down. The
// same grid tells the main view which parts of its background screen (the
// floor and walls last drawn, *B_SCREEN) to restore before the people and
// objects are drawn again.
#pragma once
#include <cstdint>

#include "game/view/world_view.h"

constexpr int DIRTY_COLUMNS = 21; // column 20 only lets a rectangle reach x = 640
constexpr int DIRTY_ROWS = 16;
constexpr int DIRTY_CELL_SIZE = 32;

struct DirtyGrid {
    uint8_t counts[DIRTY_COLUMNS * DIRTY_ROWS]; // cell (c, r) at c x 16 + r; 0 clean
};

DirtyGrid& dirty_grid();
void dirty_grid_reset();

// What the screen holds of each cell as the frame copy last wrote it, so
// that a cell drawn again with the same pixels (a still picture is drawn
// every frame) is left out of the copy and the display sees nothing new.
// Every other write to video memory (a whole frame, a movie, a mode set)
// leaves it knowing nothing.
struct ShownCells {
    uint8_t pixels[640 * 480]; // at the work buffer's places
    uint8_t known[DIRTY_COLUMNS * DIRTY_ROWS];
    uint32_t writes; // GaScreen::video_writes after the copy that kept them
    int32_t width;   // the buffer width they were kept at
};
ShownCells& shown_cells();
void shown_cells_reset();
uint8_t& dirty_count(int column, int row);

// Sets the count of every cell from (x1 / 32, y1 / 32) to (x2 / 32, y2 / 32),
// both ends included, after clamping to the screen; nothing when x1 >= x2
// or y1 >= y2.
void mark_screen_dirty(int x1, int y1, int x2, int y2, int count);
// The pointer into the work buffer, the dirty cells to the screen, the
// pointer out again.
void flip_dirty_cells();
// Copies the dirty cells to video memory in runs, counting each down; a
// cell that shows on the screen as it is drawn now is only counted down.
void copy_dirty_cells();

// The background screen (screen width x screen height bytes); null until
// start-up has taken it.
uint8_t* background_screen();
// Copies a rectangle from the background screen to the same place of the
// work buffer.
void copy_background_rect(int x1, int y1, int x2, int y2);
// The main view's dirty cells back from the background screen, each
// restored cell counted down.
void restore_dirty_background();
// After the main view was drawn whole: the parts of the old rectangle above
// and below the new one filled with black.
void fill_uncovered_strips(const ViewRect& old_rect, const ViewRect& new_rect);
