// The contents of one tile: its highlight, its build marker, its litter and
// every thing on it, the things in depth order (by their position in the
// tile and their draw layer), each through the drawer of its kind and
// state. While they are drawn the people and objects are tested against
// the pointer: the hover results tell the view's mouse what is under it.
#pragma once
#include <cstdint>

constexpr int DEPTH_BUCKETS = 32;
constexpr int TILE_THINGS_DRAWN = 100; // a tile draws the first 100 things it meets
constexpr int BLINK_TARGETS = 2;

// Animation rows of the tile's own pictures.
constexpr int ANIM_HIGHLIGHT = 625; // + the highlight 1..3
constexpr int LITTER_KINDS = 8;
// Litter kind k (1..8): its start row, and whether it lies at the tile's
// centre (else scattered by the cell).
constexpr int LITTER_ROWS[LITTER_KINDS + 1] = {0, 947, 948, 949, 1121, 951, 1124, 952, 953};
constexpr bool LITTER_CENTRED[LITTER_KINDS + 1] = {false, false, false, false, true, true, true, true, true};
constexpr uint32_t LITTER_SCATTER_FACTOR = 148257;

// Cell flags the contents read.
constexpr uint8_t CELL_THROUGH_PIXEL_BUFFER = 0x10; // contents through the pixel buffer; floor under a highlight
constexpr uint8_t CELL_SORT = 0x20;                 // a wide object or a person using one
constexpr int CELL_HIGHLIGHT_SHIFT = 6;

struct HoverState {
    // What the main view found under the pointer in this frame.
    uint16_t hovered_thing;
    uint16_t hovered_rat;
    uint8_t rat_near;
    // The pointer tests run (off while the second views are drawn, which do
    // not feed the pointer).
    uint8_t testing;
    // Things drawn blinking (set by the view's mouse and the queue window).
    uint16_t blink_targets[BLINK_TARGETS];
};

HoverState& hover_state();
void hover_state_reset();
// The start of a drawn frame: nothing hovered.
void clear_hover_results();

// Draws the tile of `cell` with its bounding box's top-left at (x, y) in the
// graphics window; (hover_dx, hover_dy) take the window's coordinates to the
// screen's for the pointer tests. The running box is reset first and holds
// what was drawn.
void draw_tile_contents(int cell, int x, int y, int hover_dx, int hover_dy);
// The depth bucket of a thing: its position in the tile plus its draw
// layer, kept within the buckets.
int thing_depth(uint8_t fx, uint8_t fy, int8_t draw_layer);
