// `makedata preview SHEET OUT.bmp [PALETTE]`: every sprite of a sheet drawn
// by the library's own drawers on a labelled contact sheet, or a full-screen
// picture of the set (640 x 480 or 320 x 200 raw pixels) as it is, written
// as an 8-bit BMP, so people can look at the art. The sheet's encoding
// (plain runs or fill runs) is told from its data.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "tools/datakit/sprite_runs.h"

namespace datakit {

// An 8-bit BMP of the image with the palette (768 bytes of 6-bit entries).
std::vector<uint8_t> make_bmp(const IndexedImage& image, const uint8_t* palette);

// Whether every row of `height` rows parses in the encoding and covers at
// most `width` pixels, using exactly the data up to `end`'s first unread
// byte; `used` receives the bytes read.
bool plain_runs_valid(const uint8_t* data, const uint8_t* end, int width, int height, size_t* used = nullptr);
bool fill_runs_valid(const uint8_t* data, const uint8_t* end, int width, int height, size_t* used = nullptr);

int preview_command(int argc, char** argv);

} // namespace datakit
