// The data set's fonts, from their table (data-src/fonts.txt): each line a
// font file pair rendered from a DejaVu face in the palette's colours.
#pragma once
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "tools/datakit/game_palette.h"
#include "tools/datakit/truetype_glyphs.h"

namespace datakit {

struct FontEntry {
    std::string stem; // data-set path without extension, e.g. "qdata/font00v"
    GlyphStyle style;
};

// The folder of the DejaVu faces (fonts-dejavu-core).
std::string dejavu_folder();

// False, with the line and the reason in `error`, when the table does not
// parse or names a shade the palette does not have.
bool parse_font_table(std::string_view text, const GamePalette& palette, std::vector<FontEntry>& fonts,
                      std::string* error);

// Hand-drawn glyphs (data-src/font-glyphs.txt) given to the fonts of the
// table they name: a line "glyph STEM CHARACTER ABOVE" and then the rows of
// the drawing ('#' lit, '.' not), all of one width, up to a blank line;
// ABOVE of them stand on the baseline and above it. Between drawings a line
// that starts with '#' is a comment. False, with the line and the reason in `error`, for a
// stem the table does not have, a character given twice, rows of another
// width or other characters, or an ABOVE outside 1 to the row count.
bool parse_drawn_glyphs(std::string_view text, std::vector<FontEntry>& fonts, std::string* error);

// A font's glyphs for characters 32 to 255, for art that writes with it.
struct GlyphSet {
    std::vector<IndexedImage> glyphs;
    const IndexedImage* glyph(unsigned char c) const { return c >= 32 ? &glyphs[c - 32] : nullptr; }
    int line_height() const { return glyphs.empty() ? 0 : glyphs[0].height; }
    int width(std::string_view text) const;
};

} // namespace datakit
