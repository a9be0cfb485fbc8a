// The debug font's encoding and its drawer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "library/debugfont.h"
#include "library/screen.h"

namespace {

// Glyphs are indexed from GA_DEBUG_FONT_FIRST, so each character code is offset before indexing,
// and a code outside FIRST..LAST would read outside the table.
const uint8_t* glyph(int c) { return GaDebugFont[c - GA_DEBUG_FONT_FIRST]; }

TEST(DebugFont, RowsEncodeTheLitColumns)
{
    const uint8_t a[] = {4, 16, 24, 16, 16, 28}; // k = 1, 4, 6, 4, 4, 7
    EXPECT_TRUE(std::equal(a, a + 6, glyph('A')));
    // Every stored row byte must be a multiple of four; the k values noted for A above are each a
    // quarter of the stored byte, for example 24 / 4 = 6.
    for (int c = GA_DEBUG_FONT_FIRST; c <= GA_DEBUG_FONT_LAST; ++c)
        for (int r = 0; r < GA_DEBUG_FONT_ROWS; ++r)
            EXPECT_EQ(glyph(c)[r] % 4, 0) << c;
    for (int r = 0; r < GA_DEBUG_FONT_ROWS; ++r) {
        EXPECT_EQ(ga_debug_font_columns(glyph(' ')[r]), 0);
        // 127 lights all three columns (7) and the space lights none; 131 lies past the printable
        // range.
        EXPECT_EQ(ga_debug_font_columns(glyph(127)[r]), 7);
        EXPECT_EQ(ga_debug_font_columns(glyph(131)[r]), 1) << "unassigned entries are a right-hand bar";
    }
    // Every printable character is drawn, and distinct letters differ.
    for (int c = 33; c <= 126; ++c) {
        int lit = 0;
        for (int r = 0; r < GA_DEBUG_FONT_ROWS; ++r)
            lit |= ga_debug_font_columns(glyph(c)[r]);
        EXPECT_NE(lit, 0) << static_cast<char>(c);
    }
    EXPECT_FALSE(std::equal(glyph('O'), glyph('O') + 6, glyph('0')));
}

struct FontCanvas {
    int width, height;
    std::vector<uint8_t> pixels;
    FontCanvas(int w, int h) : width(w), height(h), pixels(size_t(w) * h, 0) {}
    // The offsets ox and oy act as the graphics window origin, and text positions are added to
    // them.
    GaDebugTarget target(int ox = 0, int oy = 0) { return {pixels.data(), width, height, ox, oy}; }
    uint8_t at(int x, int y) const { return pixels[size_t(y) * width + x]; }
    std::string row(int y, int x0, int n) const
    {
        std::string s;
        for (int x = x0; x < x0 + n; ++x)
            s += at(x, y) ? '#' : '.';
        return s;
    }
};

TEST(DebugFont, DrawsGlyphsFourPixelsApartFromTheWindowOrigin)
{
    FontCanvas c(24, 12);
    // Each character, the newline included, advances the cell four pixels, so the second A starts
    // at x 12. The last argument, 5, is the value written to lit pixels.
    GaDebugTextDrawTo(c.target(3, 2), 1, 1, "A\nA", 5);
    // First glyph at (4, 3); "\n" has no glyph but keeps its cell.
    const char* rows[] = {".#.", "#.#", "###", "#.#", "#.#", "..."};
    for (int r = 0; r < 6; ++r) {
        EXPECT_EQ(c.row(3 + r, 4, 3), rows[r]) << r;
        EXPECT_EQ(c.row(3 + r, 8, 3), "...") << r;
        EXPECT_EQ(c.row(3 + r, 12, 3), rows[r]) << r;
    }
    EXPECT_EQ(c.at(5, 3), 5);
    int lit = 0;
    for (uint8_t p : c.pixels)
        lit += p != 0;
    // Each A lights 1 + 2 + 3 + 2 + 2 + 0 = 10 pixels, so two glyphs give 20, which shows nothing
    // else was written.
    EXPECT_EQ(lit, 2 * 10);
}

TEST(DebugFont, LeavesUnlitPixelsAndStaysInsideTheBuffer)
{
    FontCanvas c(10, 8);
    std::fill(c.pixels.begin(), c.pixels.end(), 9);
    GaDebugTextDrawTo(c.target(), 0, 0, " ", 1);
    // The space writes no pixels, so all 10 × 8 = 80 prefilled 9s remain.
    EXPECT_EQ(std::count(c.pixels.begin(), c.pixels.end(), 9), 80);

    // Past the right edge the text goes on in the following rows; past the
    // buffer's end and before its start nothing is written.
    FontCanvas d(10, 8);
    // Positions act as linear offsets. The first H's third column falls at x 10, which on a
    // 10-wide buffer is x 0 of the next row, and the second H at x 12 lands at x 2 one row down.
    GaDebugTextDrawTo(d.target(), 8, 0, "HH", 1);
    EXPECT_EQ(d.row(1, 8, 2), "#.");
    EXPECT_EQ(d.row(2, 0, 1), "#") << "the third column of the first H";
    EXPECT_EQ(d.row(1, 2, 3), "#.#") << "the second H, one row down";
    GaDebugTextDrawTo(d.target(), 0, 5, std::string(40, '#').c_str(), 2);
    // Negative and very large positions are clipped against the buffer.
    GaDebugTextDrawTo(d.target(), -30, -3, std::string(40, '#').c_str(), 3);
    GaDebugTextDrawTo(d.target(), 1 << 30, 1 << 30, "#", 3);
    SUCCEED() << "no write outside the buffer (checked by the sanitizer)";
}

TEST(DebugFont, DrawsIntoTheGraphicsWindowOfTheScreen)
{
    GaScreenStateReset();
    std::vector<uint8_t> work(16 * 10, 0);
    GaScreen& s = ga_screen();
    s.work_buffer = work.data();
    s.buffer_width = 16;
    s.buffer_height = 10;
    s.window_x = 5;
    s.window_y = 3;
    GaDebugTextDraw(2, 1, "I", 7);
    // "I": a full top row from window (2, 1), buffer (7, 4).
    EXPECT_EQ(work[4 * 16 + 7], 7);
    EXPECT_EQ(work[4 * 16 + 9], 7);
    EXPECT_EQ(work[5 * 16 + 7], 0);
    EXPECT_EQ(work[5 * 16 + 8], 7);
    // Resetting drops the screen's pointer to the local work vector before that vector is
    // destroyed.
    GaScreenStateReset();
}

} // namespace
