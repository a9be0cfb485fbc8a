// The data kit's run encoders: the exact bytes of the documented example
// rows, how long stretches are split, and that what they write decodes to
// the image (decoded here by a plain reading of each format).
#include <gtest/gtest.h>

#include <random>
#include <stdexcept>
#include <vector>

#include "tools/datakit/sprite_runs.h"

namespace {

using datakit::IndexedImage;
using Bytes = std::vector<uint8_t>;
// The transparent index handed to every encoder. Decoded images start filled with it, so skipped
// pixels compare equal to the source's transparent ones.
constexpr uint8_t T = 0xEE;

// A one-row image whose width is the number of pixels given.
IndexedImage row_of(const Bytes& pixels)
{
    IndexedImage image(static_cast<int>(pixels.size()), 1);
    image.pixels = pixels;
    return image;
}

Bytes repeat(int n, uint8_t c) { return Bytes(static_cast<size_t>(n), c); }

Bytes operator+(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Decoders of the two formats, pixel by pixel; T for transparent. Each
// checks that a row stays within the width and the data is used exactly.
IndexedImage decode_plain(const Bytes& data, int width, int height)
{
    // Plain format: each row is a list of bytes ended by 0. A byte of 128 or more skips 256 - b
    // transparent pixels (0xFE skips 2), and a byte from 1 to 127 is followed by that many literal
    // pixels.
    IndexedImage image(width, height, T);
    size_t p = 0;
    for (int y = 0; y < height; ++y) {
        int x = 0;
        for (;;) {
            // at() throws on reading past the data, so a truncated encoding fails the test.
            const uint8_t b = data.at(p++);
            if (b == 0)
                break;
            if (b >= 128) {
                x += 256 - b;
            } else {
                for (int i = 0; i < b; ++i)
                    image.at(x++, y) = data.at(p++);
            }
            EXPECT_LE(x, width);
        }
    }
    // Every byte must be consumed, so trailing or extra row data is caught.
    EXPECT_EQ(p, data.size());
    return image;
}

IndexedImage decode_fill(const Bytes& data, int width, int height)
{
    IndexedImage image(width, height, T);
    size_t p = 0;
    for (int y = 0; y < height; ++y) {
        int x = 0;
        for (;;) {
            const uint8_t b = data.at(p++);
            if (b == 0)
                break;
            // Fill format: a byte below 64 is a literal count, and 128 to 191 skips b & 63 pixels.
            // A byte from 64 to 127 fills (b & 63) + 4 pixels with the next colour, and 192 to 254
            // fills (b & 63) + 68. For example, 0x46 fills 10 pixels and 0xC0 fills 68. The byte
            // 255 is followed by a count byte and then the colour.
            if (b < 64) {
                for (int i = 0; i < b; ++i)
                    image.at(x++, y) = data.at(p++);
            } else if (b >= 128 && b < 192) {
                x += b & 63;
            } else {
                int n = (b & 63) + (b < 128 ? 4 : 68);
                if (b == 255) {
                    n = data.at(p++);
                    EXPECT_GE(n, 3) << "counted fills hold 3 pixels or more";
                }
                const uint8_t c = data.at(p++);
                for (int i = 0; i < n; ++i)
                    image.at(x++, y) = c;
            }
            EXPECT_LE(x, width);
        }
    }
    EXPECT_EQ(p, data.size());
    return image;
}

TEST(SpriteRunEncoders, ExampleRows)
{
    EXPECT_EQ(datakit::encode_plain_runs(row_of({7, T, T, 9, 9, T, T}), T),
              (Bytes{0x01, 0x07, 0xFE, 0x02, 0x09, 0x09, 0x00}));
    EXPECT_EQ(datakit::encode_fill_runs(row_of(repeat(10, 5) + Bytes{T, T, 7, 8, 9}), T),
              (Bytes{0x46, 0x05, 0x82, 0x03, 0x07, 0x08, 0x09, 0x00}));
    // A row with no visible pixel encodes to its terminator alone.
    EXPECT_EQ(datakit::encode_plain_runs(row_of({T, T, T}), T), (Bytes{0x00}));
    EXPECT_EQ(datakit::encode_fill_runs(row_of({T, T, T}), T), (Bytes{0x00}));
}

TEST(SpriteRunEncoders, LongStretchesAreSplit)
{
    struct Case {
        const char* what;
        Bytes row;
        Bytes plain;
        Bytes fill;
    };
    Bytes distinct200;
    for (int i = 0; i < 200; ++i)
        distinct200.push_back(static_cast<uint8_t>(i % 2 ? 1 : 2));
    // For 200 transparent pixels the plain skips are 0x80 (128) and 0xB8 (72), and the fill skips
    // are 0xBF three times (189) plus 0x8B (11). Plain literals run at most 127 and fill literals
    // at most 63: 63 + 63 + 63 + 11 = 200. The longest short fill is 0xFE (130), so 131 needs the
    // counted form. Runs of three are kept as literals.
    const Case cases[] = {
        {"200 transparent then 1",
         repeat(200, T) + Bytes{4},
         {0x80, 0xB8, 0x01, 4, 0x00},
         {0xBF, 0xBF, 0xBF, 0x8B, 0x01, 4, 0x00}},
        {"200 changing colours", distinct200, Bytes{0x7F} + Bytes(distinct200.begin(), distinct200.begin() + 127) +
                                                  Bytes{73} + Bytes(distinct200.begin() + 127, distinct200.end()) +
                                                  Bytes{0x00},
         Bytes{0x3F} + Bytes(distinct200.begin(), distinct200.begin() + 63) + Bytes{0x3F} +
             Bytes(distinct200.begin() + 63, distinct200.begin() + 126) + Bytes{0x3F} +
             Bytes(distinct200.begin() + 126, distinct200.begin() + 189) + Bytes{11} +
             Bytes(distinct200.begin() + 189, distinct200.end()) + Bytes{0x00}},
        {"fill lengths", repeat(3, 1) + repeat(4, 2) + repeat(67, 3) + repeat(68, 4) + repeat(3, 9), {},
         {0x03, 1, 1, 1, 0x40, 2, 0x7F, 3, 0xC0, 4, 0x03, 9, 9, 9, 0x00}},
        {"long and counted fills", repeat(130, 5) + repeat(125, 6), {}, {0xFE, 5, 0xF9, 6, 0x00}},
        {"counted fill of 131", repeat(131, 5) + repeat(124, 6), {}, {0xFF, 131, 5, 0xF8, 6, 0x00}},
        {"a counted fill of 255", repeat(255, 0), {}, {0xFF, 255, 0, 0x00}},
    };
    for (const Case& c : cases) {
        const IndexedImage image = row_of(c.row);
        // An empty plain expectation marks a case checked with the fill encoder only.
        if (!c.plain.empty()) {
            EXPECT_EQ(datakit::encode_plain_runs(image, T), c.plain) << c.what;
        }
        EXPECT_EQ(datakit::encode_fill_runs(image, T), c.fill) << c.what;
    }
}

TEST(SpriteRunEncoders, EncodedImagesDecodeToThemselves)
{
    // The fixed seed gives the same 200 images on every run. Widths range 0 to 255 and heights 0
    // to 19, so empty images are included.
    std::mt19937 gen(5);
    for (int n = 0; n < 200; ++n) {
        IndexedImage image(static_cast<int>(gen() % 256), static_cast<int>(gen() % 20), T);
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width;) {
                // Three times in four a run is 1 to 6 pixels long, otherwise up to 256, which
                // exercises both the short and counted fill lengths. About a third of runs are
                // transparent.
                const int run = 1 + static_cast<int>(gen() % (gen() % 4 ? 6 : 256));
                const uint8_t c = gen() % 3 == 0 ? T : static_cast<uint8_t>(gen());
                for (int k = 0; k < run && x < image.width; ++k, ++x)
                    image.at(x, y) = c;
            }
        const Bytes plain = datakit::encode_plain_runs(image, T);
        const Bytes fill = datakit::encode_fill_runs(image, T);
        EXPECT_EQ(decode_plain(plain, image.width, image.height).pixels, image.pixels) << n;
        EXPECT_EQ(decode_fill(fill, image.width, image.height).pixels, image.pixels) << n;
        // The sheet sprite must carry the image's size and exactly the bytes that encode_fill_runs
        // gives.
        const datakit::SheetSprite sprite = datakit::fill_run_sprite(image, T);
        EXPECT_EQ(sprite.width, image.width);
        EXPECT_EQ(sprite.height, image.height);
        EXPECT_EQ(sprite.data, fill);
    }
}

TEST(SpriteRunEncoders, ImagesTooLargeAreRefused)
{
    // A width or height of 256 is refused with std::invalid_argument, as is a pixel buffer shorter
    // than width times height.
    EXPECT_THROW(datakit::plain_run_sprite(IndexedImage(256, 1), T), std::invalid_argument);
    EXPECT_THROW(datakit::fill_run_sprite(IndexedImage(1, 256), T), std::invalid_argument);
    IndexedImage wrong(4, 4);
    wrong.pixels.pop_back();
    EXPECT_THROW(datakit::encode_plain_runs(wrong, T), std::invalid_argument);
}

} // namespace
