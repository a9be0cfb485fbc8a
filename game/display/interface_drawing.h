// The drawing helpers of the front-end screens and some windows: button
// captions centred in their rectangles (one pixel down and right while
// pressed), boxes with plain, thin, raised, framed or bevelled edges in the
// interface's shade colours, and two lookups by a flag word's lowest set bit.
#pragma once
#include <cstdint>

// Fonts of the captions.
constexpr int CAPTION_FONT = 33;
constexpr int CAPTION_FONT_PRESSED = 34;
// The inner outlines of a highlighted framed box.
constexpr uint8_t FRAME_HIGHLIGHT_COLOUR = 202;
constexpr uint8_t FLAT_FRAME_COLOUR = 248;

struct ShadeColours {
    uint8_t teal;  // nearest to (3, 47, 59)
    uint8_t white; // nearest to (63, 63, 63)
    uint8_t black; // nearest to (0, 0, 0)
    uint8_t bevel_dark;
    uint8_t bevel_light;
    uint8_t raised[3];
    uint8_t sunken[3];
};

ShadeColours& shade_colours();
void shade_colours_reset();

// A button's rectangle, corners included.
struct ButtonRect {
    int16_t left;
    int16_t top;
    int16_t right;
    int16_t bottom;
};

// Picks the three shade colours from the palette and sets the fixed bevel
// colours.
void pick_shade_colours(const uint8_t* palette);

// True while the left button is held over the rectangle or its release
// latch is set with the release inside it.
bool button_pressed(const ButtonRect& rect);
// The caption in font 33, or pressed in font 34 one pixel down and right.
void draw_button_text(const ButtonRect& rect, const char* text);
// Always the pressed look.
void draw_box_text(const ButtonRect& rect, const char* text);
// Font 34; one pixel down and right while pressed.
void draw_button_text_hover(const ButtonRect& rect, const char* text);

// Boxes: each leaves the draw flags 0.
void draw_framed_box(int32_t x, int32_t y, int32_t w, int32_t h, bool highlighted);
void draw_raised_frame(int32_t x, int32_t y, int32_t w, int32_t h);
void draw_thin_frame(int32_t x, int32_t y, int32_t w, int32_t h);
void draw_flat_frame(int32_t x, int32_t y, int32_t w, int32_t h);
void draw_bevel_frame(int32_t x, int32_t y, int32_t w, int32_t h, bool pressed);

// A text number and a sprite number by the lowest set bit of the flags; 0
// for a bit without one, or none.
int lowest_bit_index(uint32_t flags);
int lowest_bit_sprite(uint32_t flags);
