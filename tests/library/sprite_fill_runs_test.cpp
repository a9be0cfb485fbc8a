// The fill-run drawer: every control byte covers the pixels it says at
// every destination alignment, draw flags and the window have no effect,
// and bad data is cut at the sprite's width and the buffer's edges.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "library/sprite_fill_runs.h"
#include "sprite_fixture.h"

namespace {

using datakit::IndexedImage;
using Bytes = std::vector<uint8_t>;

using FillRunTest = SpriteDrawTest;

// A buffer of bw x bh with guard bytes before and after it, and a window
// at (5, 4) of 20 x 10 inside it.
struct GuardedBuffer {
    static constexpr int GUARD = 300;
    static constexpr uint8_t GUARD_BYTE = 0xA5;
    int bw, bh;
    std::vector<uint8_t> bytes;

    GuardedBuffer(int w, int h) : bw(w), bh(h), bytes(static_cast<size_t>(w) * h + 2 * GUARD, GUARD_BYTE)
    {
        for (int y = 0; y < bh; ++y)
            for (int x = 0; x < bw; ++x)
                at(x, y) = Canvas::background(x, y);
        GaScreen& s = ga_screen();
        s.work_buffer = bytes.data() + GUARD;
        s.buffer_width = bw;
        s.buffer_height = bh;
        GaScreenSetGraphicsWindow(5, 4, 20, 10);
    }
    uint8_t& at(int x, int y) { return bytes[GUARD + static_cast<size_t>(y) * bw + x]; }
    bool guards_intact() const
    {
        for (int i = 0; i < GUARD; ++i)
            if (bytes[i] != GUARD_BYTE || bytes[bytes.size() - 1 - i] != GUARD_BYTE)
                return false;
        return true;
    }
    // What the drawing should give: the image's opaque pixels with its box
    // at buffer (x, y), those inside the buffer.
    std::vector<uint8_t> expect(const IndexedImage& image, int x, int y) const
    {
        GuardedBuffer copy = *this;
        for (int i = 0; i < image.height; ++i)
            for (int j = 0; j < image.width; ++j)
                if (image.at(j, i) != T && x + j >= 0 && x + j < bw && y + i >= 0 && y + i < bh)
                    copy.at(x + j, y + i) = image.at(j, i);
        return copy.bytes;
    }

private:
    GuardedBuffer(const GuardedBuffer&) = default;
};

TEST_F(FillRunTest, ExampleRowDrawsItsPixels)
{
    // Ten of colour 5, two transparent, then 7, 8, 9.
    MemorySheet sheet(15, 1, {0x46, 0x05, 0x82, 0x03, 0x07, 0x08, 0x09, 0x00});
    GuardedBuffer buffer(40, 20);
    GaSpriteDrawFillRuns(1, 1, sheet.sprite());
    for (int c = 0; c < 20; ++c) {
        const int expected = c >= 1 && c <= 10 ? 5 : c >= 13 && c <= 15 ? c - 6 : Canvas::background(5 + c, 5);
        EXPECT_EQ(buffer.at(5 + c, 5), expected) << c;
    }
}

// Each control byte's run, drawn at all four destination alignments.
TEST_F(FillRunTest, ControlBytesCoverTheirPixelsAtEveryAlignment)
{
    struct Case {
        const char* what;
        Bytes row;      // one row, without its end byte
        Bytes expected; // the row's pixels from column 0; T transparent
    };
    const auto fill = [](int n, uint8_t c) { return Bytes(static_cast<size_t>(n), c); };
    const auto join = [](Bytes a, const Bytes& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    Bytes literal63 = {0x3F};
    for (int i = 0; i < 63; ++i)
        literal63.push_back(static_cast<uint8_t>(i + 1));
    const Case cases[] = {
        {"short fill of 4", {0x40, 9}, fill(4, 9)},
        {"short fill of 19", {0x4F, 9}, fill(19, 9)},
        {"short fill of 20", {0x50, 9}, fill(20, 9)},
        {"short fill of 67", {0x7F, 9}, fill(67, 9)},
        {"long fill of 68", {0xC0, 8}, fill(68, 8)},
        {"long fill of 130", {0xFE, 8}, fill(130, 8)},
        {"counted fill of 3", {0xFF, 3, 7}, fill(3, 7)},
        {"counted fill of 255", {0xFF, 255, 7}, fill(255, 7)},
        {"counted fill of 2", {0xFF, 2, 7, 0x01, 6}, {7, 7, 6}},
        {"counted fill of 0", {0xFF, 0, 7, 0x01, 6}, {6}},
        {"literal of 63", literal63, Bytes(literal63.begin() + 1, literal63.end())},
        {"skip 0", {0x80, 0x01, 4}, {4}},
        {"skip 63", {0xBF, 0x01, 4}, join(fill(63, T), {4})},
        {"colour 0", {0x02, 0, 0, 0x40, 0}, fill(6, 0)},
        {"skips between runs", {0x81, 0x41, 3, 0x83, 0x02, 1, 2}, join(join({T}, fill(5, 3)), {T, T, T, 1, 2})},
    };
    for (const Case& c : cases) {
        Bytes data = c.row;
        data.push_back(0x00);
        MemorySheet sheet(255, 1, data);
        IndexedImage image(255, 1, T);
        for (size_t i = 0; i < c.expected.size(); ++i)
            image.at(static_cast<int>(i), 0) = c.expected[i];
        for (int x = 0; x < 4; ++x) {
            GuardedBuffer buffer(270, 8);
            const Bytes expected = buffer.expect(image, 5 + x, 5);
            ASSERT_NE(expected, buffer.bytes);
            GaSpriteDrawFillRuns(x, 1, sheet.sprite());
            EXPECT_EQ(buffer.bytes, expected) << c.what << " at x " << x;
        }
    }
}

// Images with long one-colour runs, encoded by the data kit and drawn at
// x to x + 3: each drawing is the image, shifted.
TEST_F(FillRunTest, EncodedImagesDrawThemselvesAtEveryAlignment)
{
    std::mt19937 gen(11);
    for (int n = 0; n < 20; ++n) {
        IndexedImage image(1 + gen() % 255, 1 + gen() % 12, T);
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width;) {
                const int run = 1 + static_cast<int>(gen() % (gen() % 3 ? 8 : 200));
                const uint8_t c = gen() % 4 == 0 ? T : static_cast<uint8_t>(gen());
                for (int k = 0; k < run && x < image.width; ++k, ++x)
                    image.at(x, y) = gen() % 16 == 0 ? static_cast<uint8_t>(gen() % 3) : c;
            }
        MemorySheet sheet({datakit::fill_run_sprite(image, T)});
        for (int x = 0; x < 4; ++x) {
            GuardedBuffer buffer(270, 20);
            const Bytes expected = buffer.expect(image, 5 + x, 4 + 2);
            ASSERT_NE(expected, buffer.bytes);
            GaSpriteDrawFillRuns(x, 2, sheet.sprite());
            ASSERT_EQ(buffer.bytes, expected) << "image " << n << " at x " << x;
        }
    }
}

TEST_F(FillRunTest, DrawFlagsAndTheWindowSizeHaveNoEffect)
{
    const IndexedImage image = test_picture();
    MemorySheet sheet({datakit::fill_run_sprite(image, T)});
    GuardedBuffer buffer(40, 30);
    const Bytes expected = buffer.expect(image, 5 + 10, 4 + 3);
    ga_screen().draw_flags = GA_DRAW_MIRROR | GA_DRAW_UPSIDE_DOWN | GA_DRAW_TRANSLUCENT |
                             GA_DRAW_TRANSLUCENT_REVERSE | GA_DRAW_REMAP;
    // The box reaches past the 20 x 10 window; the window does not clip.
    GaSpriteDrawFillRuns(10, 3, sheet.sprite());
    EXPECT_EQ(buffer.bytes, expected);
}

TEST_F(FillRunTest, EmptyRowsAndEmptySprites)
{
    // An empty row moves on one buffer row.
    MemorySheet sheet(3, 3, {0x00, 0x01, 5, 0x00, 0x80, 0x00});
    GuardedBuffer buffer(40, 20);
    IndexedImage image(3, 3, T);
    image.at(0, 1) = 5;
    const Bytes expected = buffer.expect(image, 5, 4);
    GaSpriteDrawFillRuns(0, 0, sheet.sprite());
    EXPECT_EQ(buffer.bytes, expected);

    MemorySheet empty({{0, 3, {0x01, 5, 0x00}}, {3, 0, {0x01, 5, 0x00}}});
    const Bytes before = buffer.bytes;
    GaSpriteDrawFillRuns(0, 0, empty[0]);
    GaSpriteDrawFillRuns(0, 0, empty[1]);
    GaSpriteDrawFillRuns(0, 0, nullptr);
    EXPECT_EQ(buffer.bytes, before);
}

// The checked form: a row that covers more than the sprite's width is cut
// at the width, and a box reaching past any edge of the buffer is cut at
// the edge, so nothing is written outside the buffer.
TEST_F(FillRunTest, RunsPastTheWidthOrTheBufferAreCut)
{
    // Width 6: a counted fill of 200, then a literal of 5 after a skip of 4.
    MemorySheet wide(6, 2, {0xFF, 200, 9, 0x00, 0x84, 0x05, 1, 2, 3, 4, 5, 0x00});
    IndexedImage cut(6, 2, T);
    for (int j = 0; j < 6; ++j)
        cut.at(j, 0) = 9;
    cut.at(4, 1) = 1;
    cut.at(5, 1) = 2;
    const IndexedImage picture = test_picture();
    MemorySheet sheet({datakit::fill_run_sprite(picture, T)});
    struct Case {
        const GaSprite* sprite;
        const IndexedImage* image;
        int x, y; // window-relative; the window is at (5, 4)
    };
    const Case cases[] = {
        {wide.sprite(), &cut, 0, 0},       {wide.sprite(), &cut, 30, 0},     {wide.sprite(), &cut, 35, 20},
        {wide.sprite(), &cut, -9, -2},     {sheet.sprite(), &picture, -10, -8}, {sheet.sprite(), &picture, 25, 20},
        {sheet.sprite(), &picture, -5, 30}, {sheet.sprite(), &picture, 30, -10}, {sheet.sprite(), &picture, -30, 0},
        {sheet.sprite(), &picture, 36, 0}, {sheet.sprite(), &picture, 0, 32}, {sheet.sprite(), &picture, INT32_MAX, 0},
        {sheet.sprite(), &picture, INT32_MIN, INT32_MIN},
    };
    for (const Case& c : cases) {
        GuardedBuffer buffer(40, 30);
        const bool far = c.x == INT32_MAX || c.x == INT32_MIN;
        const Bytes expected = far ? buffer.bytes : buffer.expect(*c.image, 5 + c.x, 4 + c.y);
        GaSpriteDrawFillRuns(c.x, c.y, c.sprite);
        EXPECT_EQ(buffer.bytes, expected) << c.x << "," << c.y;
        EXPECT_TRUE(buffer.guards_intact());
    }
}

// The sheet's data ends inside a run or before the last row: the drawer
// stops there (AddressSanitizer guards the exact-size block).
TEST_F(FillRunTest, DataCutShortIsNotReadPast)
{
    const std::vector<Bytes> truncated = {
        {0x02, 1, 2, 0x00, 0x05, 9}, {0x02, 1, 2, 0x00, 0x45}, {0x02, 1, 2, 0x00, 0xC5},
        {0x02, 1, 2, 0x00, 0xFF},    {0x02, 1, 2, 0x00, 0xFF, 9}, {0x02, 1, 2, 0x00, 0x81},
        {0x02, 1, 2, 0x00},
    };
    for (const Bytes& bytes : truncated) {
        MemorySheet sheet(10, 4, bytes);
        GuardedBuffer buffer(40, 30);
        GaSpriteDrawFillRuns(0, 0, sheet.sprite());
        EXPECT_EQ(buffer.at(5, 4), 1);
        EXPECT_EQ(buffer.at(6, 4), 2);
        EXPECT_EQ(buffer.at(5, 7), Canvas::background(5, 7));
        EXPECT_TRUE(buffer.guards_intact());
    }
}

} // namespace
