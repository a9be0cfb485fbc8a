// What the generators of the sample data set share while `makedata all`
// runs: the output and source folders, the game palette, the rendered
// fonts, and the writing of files at their data-set paths.
#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "tools/datakit/font_set.h"
#include "tools/datakit/game_palette.h"
#include "tools/datakit/sprite_sheet.h"

namespace datakit {

// Colour 254 marks transparent pixels in every sprite of the data set.
constexpr uint8_t TRANSPARENT = 254;

struct DataSet {
    std::filesystem::path out; // the data set's root
    std::filesystem::path src; // data-src/
    GamePalette palette;
    std::map<std::string, GlyphSet> fonts; // by stem

    // A source file's text; throws std::runtime_error when it cannot be read.
    std::string source_text(const std::string& relative) const;
    // Writes a file at its path in the data set (folders made as needed),
    // RNC-packed when asked; throws std::runtime_error on failure. A packed
    // file is unpacked in place in the buffer its loader reads it into,
    // which has `room` bytes beyond the unpacked size: the data tables give
    // more than any leeway needs, a full-screen picture or the translucency
    // table is read into a buffer of exactly its size (room 0).
    void write(const std::string& relative, std::span<const uint8_t> bytes, bool packed = false, int room = 255) const;
    void write_sheet(const std::string& stem, const std::vector<SheetSprite>& sprites, bool packed = false) const;
    // The glyphs of a font of the table; throws for a stem it does not have.
    const GlyphSet& font(const std::string& stem) const;
};

} // namespace datakit
