// The pause shade: while the game is paused its screen is shown under a
// translucent box of the interface's shade colour. The shade falls on each
// pixel once. Each cell's pixels as drawn are kept when it is shaded, and
// the work buffer gets them back at the start of the next frame, so that
// whatever is drawn there is drawn on the picture itself and shaded afresh;
// once the frame's drawing is done the whole buffer is the shaded picture
// again. So the panel, which is drawn only when it changes, keeps its shaded
// look, a cell drawn again as it was takes its kept shaded pixels back, and
// a paused game that nobody touches shades and copies nothing.
#pragma once
#include <cstdint>

#include "game/view/dirty_cells.h"

struct PauseShade {
    uint8_t shown;  // the screen shows the shade
    uint32_t frame; // the frame (frame_count) that last shaded
    uint8_t colour; // the shade colour it used
    int32_t width;  // the work buffer's width it shaded
    // Cells (c x DIRTY_ROWS + r) the shade lies on in the work buffer.
    uint8_t shaded[DIRTY_COLUMNS * DIRTY_ROWS];
    // Cells whose pixels as drawn and as shaded are kept below, since the
    // shade was last put on the whole screen: a cell drawn again the same
    // takes its shaded pixels back rather than being shaded again.
    uint8_t kept[DIRTY_COLUMNS * DIRTY_ROWS];
    uint8_t clean[640 * 480];  // where the work buffer holds them
    uint8_t dimmed[640 * 480];
};
PauseShade& pause_shade();
void pause_shade_reset();

// At the start of a frame, before anything is drawn: every cell the shade
// lies on in the work buffer gets its pixels back.
void lift_pause_shade();
// While paused: the cells the frame copies (every cell when the screen
// does not show the shade yet, or when the frame is copied whole) are
// shaded. Once unpaused: the whole screen is copied again, unshaded.
void draw_pause_shade();
