// The flat key colour of every floor and wall block (data-src/blocks/
// colours.txt): the colour of the middle of a floor's diamond and of a
// wall's face, which the block art keeps, so a frame dump of the world can
// be checked by the colours of known tiles. Ranges of block codes take the
// shades of their ramps in order; no shade serves two codes.
#pragma once
#include <cstdint>
#include <map>
#include <string_view>

#include "tools/datakit/game_palette.h"

namespace datakit {

// Code -> palette entry. Throws std::runtime_error naming the line for a
// malformed range, a range past code 231 or over another, a ramp the
// palette lacks, ramps too short for their range, or a shade given twice.
std::map<int, uint8_t> parse_block_colours(std::string_view text, const GamePalette& palette);

} // namespace datakit
