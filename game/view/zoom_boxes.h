// Zoom boxes: the framed panels of the front-end screens, opened and closed
// by the bits of a mask. Each bit names one item list of the screen shown
// (the screen hands its lists over before it starts them); the panels of
// the bits that have arrived are drawn each frame, and the shown mask says
// whose click regions are live.
//
// For now the panels arrive at once, without the growing and shrinking
// outlines and their sounds: nothing ever moves.
#pragma once
#include <cstdint>

constexpr int ZOOM_LIST_COUNT = 32;

// One panel of a screen's list; a row with x2 = 0 ends the list.
struct ZoomItem {
    int16_t x1, y1, x2, y2; // corners, inclusive
    uint8_t value;          // copied to the box
    int8_t group;           // the order of opening, and the frame style
    uint8_t filled;         // a flat frame with a bevel inside it
    uint8_t steps;
    uint8_t delay;
    uint8_t start_mode;
};

struct ZoomBoxState {
    const ZoomItem* const* lists; // the screen's lists, by bit index
    uint32_t wanted;              // bits that should be open
    uint32_t done;                // bits whose panels are open (shown)
};

ZoomBoxState& zoom_box_state();
void zoom_box_state_reset();

// The screen's item lists, ZOOM_LIST_COUNT of them (null: none for a bit).
void set_zoom_item_lists(const ZoomItem* const* lists);
// Starts the panels of the mask's bits in place of any others.
void init_zoom_boxes(uint32_t mask);
// Draws the panels that have arrived; true when some panel moved.
bool run_zoom_boxes();
// The bits still changing; 0 when every panel is still.
uint32_t zoom_boxes_done();
