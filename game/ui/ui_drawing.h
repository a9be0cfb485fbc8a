// Drawing helpers the windows, boxes and screens share: sprites of the
// window bank and the pull-down menu sheet, bands tiled with a piece and
// frames of eight pieces, each clipped to a rectangle, and text in a font
// and colour.
#pragma once
#include <cstdint>

struct GaSprite;
struct UiRect;

// Sprite n of the pull-down menu sheet of the resolution in force
// ("data/pulldv", "datam/pulldm"); null for none.
const GaSprite* menu_sprite(int n);
int sprite_width(const GaSprite* sprite);
int sprite_height(const GaSprite* sprite);

// A fill-run sprite drawn at screen position (x, y), clipped to the
// rectangle (corners included) and to the screen; the graphics window is
// left as the rectangle.
void draw_sprite_clipped(const GaSprite* sprite, int x, int y, const UiRect& clip);
// The band [x1, x2) x [y1, y2) tiled with a piece from its top-left corner,
// the last tiles cut at the band's edges and the clip rectangle's.
void tile_band(const GaSprite* piece, int x1, int y1, int x2, int y2, const UiRect& clip);

// The eight pieces of a frame.
struct FramePieces {
    const GaSprite* top_left;
    const GaSprite* top;
    const GaSprite* top_right;
    const GaSprite* left;
    const GaSprite* right;
    const GaSprite* bottom_left;
    const GaSprite* bottom;
    const GaSprite* bottom_right;
};
// The frame round the rectangle at (x, y) of the size: the edges tiled
// between the corners, the corners last.
void draw_sprite_frame(const FramePieces& pieces, int x, int y, int width, int height, const UiRect& clip);

// The whole screen as a rectangle.
UiRect screen_rect();
// Text in font `font` with its first line at screen position (x, y) inside
// the rectangle (which clips it), in one colour, or in the font's own
// colours for TEXT_OWN_COLOURS; `flags` are further draw flags
// (GA_DRAW_TEXT_LEFT wraps at the rectangle's right edge). The draw flags
// are kept.
constexpr int TEXT_OWN_COLOURS = -1;
void draw_text_in(const char* text, int font, int colour, int x, int y, const UiRect& rect, uint16_t flags);

// The box x1..x2, y1..y2 (corners included) filled with a colour, clipped
// to the rectangle and to the work buffer.
void fill_box_in(int x1, int y1, int x2, int y2, uint8_t colour, const UiRect& clip);
