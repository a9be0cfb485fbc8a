// The game palette, built from its ramp source (data-src/palette/ramps.txt):
// runs of shades per material, interpolated through three anchor colours,
// and single fixed entries. The art of the data set picks its colours by
// ramp name and shade, never by raw index.
#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace datakit {

struct PaletteRamp {
    int first = 0;
    int count = 0;
};

struct GamePalette {
    std::array<uint8_t, 768> rgb{}; // entry i at 3i: red, green, blue, 0-63
    std::map<std::string, PaletteRamp, std::less<>> ramps;

    // Entry `shade` of a ramp, clamped to the ramp's ends. Throws
    // std::invalid_argument for a ramp the palette does not have.
    uint8_t shade(std::string_view ramp, int shade) const;
    // The shade a fraction `f` (0 dark end, 1 light end) along a ramp.
    uint8_t along(std::string_view ramp, double f) const;
    int ramp_size(std::string_view ramp) const;
};

// Parses the ramp source. Every one of the 256 entries must be given
// exactly once; false, with the line and the reason in `error`, otherwise.
bool parse_game_palette(std::string_view text, GamePalette& palette, std::string* error);

} // namespace datakit
