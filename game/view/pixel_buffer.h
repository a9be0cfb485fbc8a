// The off-screen pixel buffer (*PIXBUFF, 180 x 180 bytes, colour 254
// transparent) that the drawing effects draw into before their pixels
// reach the screen: walls cut out of what stands behind them, the wavy and
// the dissolving patient, the translucent figure in the room queue window.
// Drawing can be redirected into it; its part is then copied to the screen
// in one of several modes.
#pragma once
#include <cstdint>

constexpr int PIXEL_BUFFER_SIDE = 180;
constexpr uint8_t PIXEL_TRANSPARENT = 254;

// Modes of blit_pixel_buffer.
constexpr int BLIT_TRANSLUCENT = 0x1;        // through the translucency table
constexpr int BLIT_ALL = 0x2;                // also the transparent colour
constexpr int BLIT_SOURCE_FIRST = 0x4;       // translucent: entry [source][destination]

struct PixelBuffer {
    int16_t x, y;          // destination on the screen, relative to the graphics window
    int16_t width, height; // at most 180 each
    int32_t size;          // width x height
    // The drawing target while drawing is redirected.
    uint8_t* saved_buffer;
    int32_t saved_width, saved_height;
    int32_t saved_window_x, saved_window_y, saved_window_width, saved_window_height;
    uint8_t drawing; // drawing goes into the pixel buffer
};

PixelBuffer& pixel_buffer();
void pixel_buffer_reset();
// The buffer's bytes; null until start-up has taken *PIXBUFF.
uint8_t* pixel_buffer_data();

// Destination and size (each side kept within 0..180); with clear set the
// buffer is filled with the colour.
void setup_pixel_buffer(int x, int y, int width, int height, uint8_t colour, bool clear);
void clear_pixel_buffer(uint8_t colour);
// Fills a rectangle, cut to the buffer.
void fill_pixel_buffer_rect(uint8_t colour, int x, int y, int width, int height);
// Drawing goes into the pixel buffer (its whole area the graphics window)
// until end_pixel_buffer_drawing puts the work buffer and its window back.
void draw_into_pixel_buffer();
void end_pixel_buffer_drawing();
// Copies the part (sx, sy, w, h) of the buffer to its destination plus
// (sx, sy) in the graphics window, clipped to the window.
void blit_pixel_buffer(int mode, int sx, int sy, int width, int height);
