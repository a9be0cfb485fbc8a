/*
 * Rasterises the character codes 32 to 255 with FreeType into palette-indexed images of one common
 * height, for a bitmap font. Each code's shape comes from a hand-drawn grid in the style when one
 * exists. Otherwise '{' and '|' get a built arrow when arrows are on, and every other code uses
 * the face's monochrome glyph for its code page 437 equivalent. The one-bit mask is then placed on
 * a shared baseline and painted with the style's colour, plus an optional one-pixel outline and an
 * optional shadow one pixel down and right.
 */
#include "tools/datakit/truetype_glyphs.h"

#include <algorithm>
#include <memory>
#include <stdexcept>

#include <ft2build.h>
#include FT_FREETYPE_H

namespace datakit {

namespace {

// Indexed by the byte minus 128, covering bytes 128 to 255.
constexpr char32_t CP437_HIGH[128] = {
    0xC7,   0xFC,   0xE9,   0xE2,   0xE4,   0xE0,   0xE5,   0xE7,   0xEA,   0xEB,   0xE8,   0xEF,   0xEE,
    0xEC,   0xC4,   0xC5,   0xC9,   0xE6,   0xC6,   0xF4,   0xF6,   0xF2,   0xFB,   0xF9,   0xFF,   0xD6,
    0xDC,   0xA2,   0xA3,   0xA5,   0x20A7, 0x192,  0xE1,   0xED,   0xF3,   0xFA,   0xF1,   0xD1,   0xAA,
    0xBA,   0xBF,   0x2310, 0xAC,   0xBD,   0xBC,   0xA1,   0xAB,   0xBB,   0x2591, 0x2592, 0x2593, 0x2502,
    0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510, 0x2514,
    0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550,
    0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C,
    0x2588, 0x2584, 0x258C, 0x2590, 0x2580, 0x3B1,  0xDF,   0x393,  0x3C0,  0x3A3,  0x3C3,  0xB5,   0x3C4,
    0x3A6,  0x398,  0x3A9,  0x3B4,  0x221E, 0x3C6,  0x3B5,  0x2229, 0x2261, 0xB1,   0x2265, 0x2264, 0x2320,
    0x2321, 0xF7,   0x2248, 0xB0,   0x2219, 0xB7,   0x221A, 0x207F, 0xB2,   0x25A0, 0xA0,
};

// FreeType handles are wrapped in unique_ptr so every throw below releases them. library is
// declared before face, so face is destroyed first.
struct LibraryDeleter {
    void operator()(FT_Library l) const { FT_Done_FreeType(l); }
};
struct FaceDeleter {
    void operator()(FT_Face f) const { FT_Done_Face(f); }
};

// A one-bit coverage mask.
struct Mask {
    int width = 0, height = 0;
    std::vector<uint8_t> on;
    // Reads outside the mask count as off, so callers can probe neighbours past the edges without
    // bounds checks.
    bool at(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height && on[y * width + x]; }
};

// A filled arrow pointing left (or right) in a box of the font's x-height.
Mask arrow_mask(int size, bool right)
{
    Mask m;
    m.width = size / 2 + 1;
    m.height = size;
    m.on.assign(static_cast<size_t>(m.width) * m.height, 0);
    const int mid = (size - 1) / 2;
    for (int y = 0; y < size; ++y) {
        // Each row's filled reach shrinks linearly with its distance from the middle row, giving a
        // triangle. For example, size 7 gives width 4 and middle row 3, so row 3 fills 4 pixels
        // and row 0 fills 1.
        const int reach = m.width - std::abs(y - mid) * m.width / (mid + 1);
        for (int x = 0; x < reach && x < m.width; ++x)
            m.on[y * m.width + (right ? x : m.width - 1 - x)] = 1;
    }
    return m;
}

} // namespace

char32_t cp437_to_unicode(uint8_t c)
{
    // 127 is mapped on its own because all codes below 128 otherwise pass through unchanged.
    if (c == 127)
        return 0x2302;
    return c < 128 ? c : CP437_HIGH[c - 128];
}

std::vector<IndexedImage> render_truetype_glyphs(const GlyphStyle& style, uint8_t transparent)
{
    FT_Library raw_library = nullptr;
    if (FT_Init_FreeType(&raw_library))
        throw std::runtime_error("FreeType does not start");
    std::unique_ptr<FT_LibraryRec_, LibraryDeleter> library(raw_library);
    FT_Face raw_face = nullptr;
    if (FT_New_Face(raw_library, style.face_file.c_str(), 0, &raw_face))
        throw std::runtime_error("cannot load the font face " + style.face_file);
    std::unique_ptr<FT_FaceRec_, FaceDeleter> face(raw_face);
    if (FT_Set_Pixel_Sizes(raw_face, 0, static_cast<FT_UInt>(style.pixel_size)))
        throw std::runtime_error("the face has no size " + std::to_string(style.pixel_size));

    // Face metrics are 26.6 fixed point, so >>6 gives pixels. The ascender is rounded up, and the
    // negative descender is negated and rounded down.
    const int ascender = static_cast<int>((raw_face->size->metrics.ascender + 63) >> 6);
    const int descender = static_cast<int>(-(raw_face->size->metrics.descender) >> 6);
    // The pad adds one pixel on every side for the outline, and extra adds one more column and row
    // for the shadow. Every glyph gets the same line_height and baseline row.
    const int pad = style.outline >= 0 ? 1 : 0;
    const int extra = style.shadow >= 0 ? 1 : 0;
    const int line_height = ascender + descender + 2 * pad + extra;
    const int baseline = pad + ascender;

    std::vector<IndexedImage> glyphs;
    for (int c = 32; c <= 255; ++c) {
        Mask mask;
        int left = 0, top = 0, advance = 0;
        const bool arrow = style.arrows && (c == '{' || c == '|');
        // A hand-drawn grid takes precedence over both the arrow and the face's glyph.
        const auto drawn = style.drawn.find(static_cast<unsigned char>(c));
        if (drawn != style.drawn.end()) {
            const DrawnGlyph& d = drawn->second;
            mask.height = static_cast<int>(d.rows.size());
            // The grid's width comes from its first row. A shorter row leaves its missing pixels
            // off, and only '#' sets a pixel.
            mask.width = mask.height ? static_cast<int>(d.rows[0].size()) : 0;
            mask.on.assign(static_cast<size_t>(mask.width) * mask.height, 0);
            for (int y = 0; y < mask.height; ++y)
                for (int x = 0; x < mask.width && x < static_cast<int>(d.rows[y].size()); ++x)
                    mask.on[y * mask.width + x] = d.rows[y][x] == '#';
            left = 1;
            // above gives how many rows the grid's top sits above the baseline.
            top = d.above;
            advance = left + mask.width;
        } else if (arrow) {
            // Centred on the x-height, a little taller than it.
            FT_Load_Char(raw_face, 'x', FT_LOAD_DEFAULT);
            // The x-height comes from the 'x' glyph's height, at least 3 pixels.
            const int x_height = std::max(3, static_cast<int>(raw_face->glyph->metrics.height >> 6));
            // OR-ing with 1 makes the size odd, so the arrow has a single middle row. For example,
            // x-height 8 gives size 11.
            mask = arrow_mask((x_height + 2) | 1, c == '|');
            left = 1;
            // top places the arrow's middle at about half the x-height above the baseline.
            top = x_height / 2 + mask.height / 2 + 1;
            advance = mask.width + 3;
        } else {
            // A character the face lacks gets index 0, so the face's missing-glyph shape is drawn
            // rather than failing.
            const FT_UInt index = FT_Get_Char_Index(raw_face, cp437_to_unicode(static_cast<uint8_t>(c)));
            if (FT_Load_Glyph(raw_face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO | FT_LOAD_MONOCHROME))
                throw std::runtime_error("cannot render character " + std::to_string(c));
            const FT_GlyphSlot g = raw_face->glyph;
            const FT_Bitmap& b = g->bitmap;
            mask.width = static_cast<int>(b.width);
            mask.height = static_cast<int>(b.rows);
            mask.on.assign(static_cast<size_t>(mask.width) * mask.height, 0);
            for (int y = 0; y < mask.height; ++y)
                for (int x = 0; x < mask.width; ++x) {
                    const uint8_t* row = b.buffer + y * b.pitch;
                    if (b.pixel_mode == FT_PIXEL_MODE_MONO)
                        mask.on[y * mask.width + x] = (row[x >> 3] >> (7 - (x & 7))) & 1;
                    else
                        mask.on[y * mask.width + x] = row[x] >= 128;
                }
            // A negative left bearing is clamped to 0, so the shape starts at the pad instead of
            // outside the image.
            left = std::max(0, static_cast<int>(g->bitmap_left));
            top = g->bitmap_top;
            // The advance is also 26.6 fixed point and is rounded to the nearest pixel.
            advance = static_cast<int>((g->advance.x + 32) >> 6);
        }
        const int body = std::max(advance, left + mask.width);
        // The width covers both the advance and the inked extent, plus padding and letter spacing,
        // and is capped at 255.
        const int width = std::min(255, body + 2 * pad + extra + style.letter_spacing);
        IndexedImage image(width, std::min(255, line_height), transparent);
        // Coverage in image coordinates.
        auto lit = [&](int x, int y) { return mask.at(x - pad - left, y - (baseline - top)); };
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x) {
                if (lit(x, y)) {
                    image.at(x, y) = style.colour;
                    continue;
                }
                // The outline takes any pixel with a lit 8-neighbour that is not lit itself.
                if (style.outline >= 0) {
                    bool near = false;
                    for (int dy = -1; dy <= 1 && !near; ++dy)
                        for (int dx = -1; dx <= 1 && !near; ++dx)
                            near = lit(x + dx, y + dy);
                    if (near) {
                        image.at(x, y) = static_cast<uint8_t>(style.outline);
                        continue;
                    }
                }
                if (style.shadow >= 0) {
                    // With an outline on, the shadow is cast by the outlined shape, so the 3 by 3
                    // test is moved one pixel up and left. Without an outline, only the glyph
                    // pixel up and left casts it. Glyph and outline pixels were already set above,
                    // so the shadow never covers them.
                    const bool cast = style.outline >= 0
                                          ? [&] {
                                                for (int dy = -1; dy <= 1; ++dy)
                                                    for (int dx = -1; dx <= 1; ++dx)
                                                        if (lit(x - 1 + dx, y - 1 + dy))
                                                            return true;
                                                return false;
                                            }()
                                          : lit(x - 1, y - 1);
                    if (cast)
                        image.at(x, y) = static_cast<uint8_t>(style.shadow);
                }
            }
        glyphs.push_back(std::move(image));
    }
    return glyphs;
}

} // namespace datakit
