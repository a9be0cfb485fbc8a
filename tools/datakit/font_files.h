// The font files of the data set: every stem of the font table
// (data-src/fonts.txt) rendered and written as a .tab/.dat pair.
#pragma once
#include "tools/datakit/data_set.h"

namespace datakit {

// The largest font pair the game's font cache can hold.
constexpr size_t FONT_CACHE_ARENA = 81000;

// Renders the fonts into `set.fonts` (for the art that writes with them)
// and writes them; throws std::runtime_error when the table does not parse
// or a font would not fit the cache.
void write_font_files(DataSet& set);

} // namespace datakit
