// Encoders of the two sprite pixel encodings, from an indexed image in
// which one colour stands for transparent pixels: the plain-run encoding
// (library/sprite_plain_runs.h) and the fill-run encoding
// (library/sprite_fill_runs.h). Trailing transparent pixels of a row need
// no skip and get none.
#pragma once
#include <cstdint>
#include <vector>

#include "tools/datakit/sprite_sheet.h"

namespace datakit {

// Colour indices, row by row, top row first; at most 255 x 255.
struct IndexedImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;

    IndexedImage() = default;
    IndexedImage(int w, int h, uint8_t fill = 0) : width(w), height(h), pixels(static_cast<size_t>(w) * h, fill) {}
    uint8_t& at(int x, int y) { return pixels[static_cast<size_t>(y) * width + x]; }
    uint8_t at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

// Literal runs of up to 127 pixels, skips of up to 128.
std::vector<uint8_t> encode_plain_runs(const IndexedImage& image, uint8_t transparent);
// Literals of up to 63 pixels; one colour over 4 or more pixels becomes a
// fill (short to 67, long to 130, counted beyond); skips of up to 63.
std::vector<uint8_t> encode_fill_runs(const IndexedImage& image, uint8_t transparent);

// The sheet entries of an image; both throw std::invalid_argument for an
// image larger than 255 x 255 or whose pixel count does not match its size.
SheetSprite plain_run_sprite(const IndexedImage& image, uint8_t transparent);
SheetSprite fill_run_sprite(const IndexedImage& image, uint8_t transparent);

} // namespace datakit
