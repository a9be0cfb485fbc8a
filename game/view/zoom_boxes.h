// Zoom boxes: outlines that grow from a point to the framed panels of a
// screen and shrink back, opened and closed by the bits of a mask. Each bit
// names one item list of the screen shown (the screen hands its lists over
// before it starts them); boxes open group by group (lowest first) and
// close highest first, a page's boxes shrinking before the next page's
// grow; the done mask says whose panels stand open, and so whose click
// regions are live. Effect 156 sounds while boxes grow, 158 while they
// shrink.
#pragma once
#include <cstdint>

constexpr int ZOOM_LIST_COUNT = 32;
constexpr int ZOOM_BOX_SLOTS = 46;

// One panel of a screen's list; a row with x2 = 0 ends the list.
struct ZoomItem {
    int16_t x1, y1, x2, y2; // corners, inclusive
    uint8_t value;          // copied to the box
    int8_t group;           // the order of opening, and the frame style
    uint8_t filled;         // a flat frame with a bevel inside it
    uint8_t steps;          // at least 2
    uint8_t delay;
    uint8_t start_mode; // 0 from the centre, 1 from a line through it as high as the item, 2 from the screen's centre
};

// A box's slot. A freed slot keeps its rectangles and step, so that an
// item added again over the same rectangle resumes where it was.
struct ZoomBox {
    uint8_t in_use;
    uint8_t step; // 0 .. step_count - 1
    uint8_t step_count;
    uint8_t start_delay; // frames before it grows
    uint8_t end_delay;   // frames before it shrinks
    uint32_t bit;
    int8_t group;
    uint8_t value;
    uint8_t filled;
    int32_t start[4]; // x, y, w, h
    int32_t end[4];
};

struct ZoomBoxState {
    const ZoomItem* const* lists; // the screen's lists, by bit index
    ZoomBox slots[ZOOM_BOX_SLOTS];
    uint32_t wanted;   // bits that should be open
    uint32_t done;     // bits whose panels stand open
    uint32_t words[2]; // the screens' own bookkeeping
    uint8_t growing_sound, shrinking_sound;
};

ZoomBoxState& zoom_box_state();
void zoom_box_state_reset();

// The screen's item lists, ZOOM_LIST_COUNT of them (null: none for a bit).
void set_zoom_item_lists(const ZoomItem* const* lists);
// Clears the words and frees every slot; then each set bit of the mask,
// lowest first, adds its list's boxes and joins the wanted mask.
void init_zoom_boxes(uint32_t mask);
// Adds the list's boxes for the lowest bit set in `bit`, which joins the
// wanted mask. A list without boxes stands open at once.
void add_zoom_boxes(const ZoomItem* items, uint32_t bit);
// One box in the first free slot (a delay of -1: the item's own); prints
// "Not enough ZoomBoxes!" and drops it when every slot is in use.
void add_zoom_box(const ZoomItem& item, uint32_t bit, int start_delay, int end_delay);
// Steps and draws the boxes once a frame; true when some box moved.
bool run_zoom_boxes();
// The bits still changing; 0 when every box is still.
uint32_t zoom_boxes_done();
// The slot's box at its step (step 0 draws nothing).
void draw_zoom_box(int slot);
