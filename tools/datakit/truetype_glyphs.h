// Glyphs of a font rendered at data-build time from a TrueType face through
// FreeType, without antialiasing (every pixel on or off, hinted for the
// size), in palette colours: a body colour, and optionally a one-pixel
// outline and a shadow one pixel right and down. Characters 128 to 255 are
// those of code page 437, the character set of the game's texts.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "tools/datakit/sprite_runs.h"

namespace datakit {

// A glyph drawn by hand, in place of the face's where its hinted strokes
// run together at a small size: rows of '#' (lit) and '.', the first
// `above` rows standing on the baseline and above it, the rest hanging
// below. It is drawn one column in from the left, that column its only
// spacing, as the face leaves one before its glyphs.
struct DrawnGlyph {
    std::vector<std::string> rows;
    int above = 0;
};

struct GlyphStyle {
    std::string face_file;   // host path of the TrueType file
    int pixel_size = 12;     // the em size in pixels
    uint8_t colour = 1;
    int shadow = -1;         // palette index, or -1 for none
    int outline = -1;        // palette index, or -1 for none
    int letter_spacing = 0;  // extra pixels after every glyph
    bool arrows = false;     // '{' and '|' drawn as left and right arrows
    // Characters drawn by hand in place of the face's.
    std::map<unsigned char, DrawnGlyph> drawn;
};

// The Unicode character that code page 437 puts at byte c.
char32_t cp437_to_unicode(uint8_t c);

// The glyphs of characters 32 to 255, all as high as the font's line
// (sprite 1, the space, gives the font its line height). Throws
// std::runtime_error when the face cannot be loaded.
std::vector<IndexedImage> render_truetype_glyphs(const GlyphStyle& style, uint8_t transparent);

} // namespace datakit
