// Sprites for the drawer tests: a sheet set up in memory from the data
// kit's sheet writer, with its data block allocated to its exact size (so
// AddressSanitizer sees any read past it), and a test canvas: a work
// buffer with a graphics window inside it, a background pattern and a
// translucency table whose entries tell their order apart.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#include "library/screen.h"
#include "library/spritesheet.h"
#include "tools/datakit/sprite_runs.h"
#include "tools/datakit/sprite_sheet.h"

// A sheet set up over copies of the writer's .tab and .dat bytes.
class MemorySheet {
public:
    explicit MemorySheet(const std::vector<datakit::SheetSprite>& sprites)
    {
        const datakit::SheetFiles files = datakit::make_sprite_sheet(sprites);
        records_.resize(files.tab.size() / sizeof(GaSprite));
        std::memcpy(records_.data(), files.tab.data(), records_.size() * sizeof(GaSprite));
        size_ = files.dat.size();
        data_.reset(new uint8_t[size_ ? size_ : 1]);
        if (size_)
            std::memcpy(data_.get(), files.dat.data(), size_);
        EXPECT_EQ(GaSpriteSheetSetup(records_.data(), records_.data() + records_.size(), data_.get(),
                                     data_.get() + size_),
                  1);
    }
    // A single sprite of the given size over exactly these encoded bytes.
    MemorySheet(uint8_t width, uint8_t height, std::vector<uint8_t> bytes)
        : MemorySheet(std::vector<datakit::SheetSprite>{{width, height, std::move(bytes)}})
    {
    }
    MemorySheet(const MemorySheet&) = delete;
    MemorySheet& operator=(const MemorySheet&) = delete;
    ~MemorySheet() { GaSpriteSheetReset(records_.data(), records_.data() + records_.size(), data_.get()); }

    const GaSprite* operator[](size_t i) const { return &records_[i]; }
    const GaSprite* sprite() const { return &records_[0]; }
    GaSprite* edit(size_t i) { return &records_[i]; }

private:
    std::vector<GaSprite> records_;
    std::unique_ptr<uint8_t[]> data_;
    size_t size_ = 0;
};

// An indexed image with colour `T` transparent, as the encoders take it.
constexpr uint8_t T = 0xEE;

// A picture that exercises the run encodings: runs of every kind, colour 0,
// a fully transparent row, rows that end early, literal runs and skips
// crossing any clip edge.
inline datakit::IndexedImage test_picture(int width = 23, int height = 17)
{
    datakit::IndexedImage image(width, height, T);
    for (int y = 0; y < height; ++y) {
        if (y == 3)
            continue; // fully transparent
        const int end = y % 4 == 1 ? width - 5 : width;
        for (int x = 0; x < end; ++x) {
            const int band = (x + 2 * y) % 9;
            if (band == 7 || (band == 8 && y % 2))
                continue; // transparent gaps of one or two
            image.at(x, y) = static_cast<uint8_t>(y % 3 == 0 ? 40 + y : (x * 11 + y * 5) % 64);
        }
        if (y == 5)
            image.at(0, y) = 0;
    }
    return image;
}

// A work buffer with a window inside it; every pixel outside the window
// holds its starting value after any drawing.
struct Canvas {
    int buffer_width;
    int buffer_height;
    int window_x, window_y, window_width, window_height;
    int anchor_x, anchor_y; // the buffer pixel where the background pattern starts
    std::vector<uint8_t> pixels;

    Canvas(int bw, int bh, int wx, int wy, int ww, int wh)
        : buffer_width(bw), buffer_height(bh), window_x(wx), window_y(wy), window_width(ww), window_height(wh),
          anchor_x(wx), anchor_y(wy), pixels(static_cast<size_t>(bw) * bh)
    {
        paint();
    }

    // The background: a pattern of the position relative to the anchor, so
    // two canvases agree on what lies under a pixel when their anchors
    // are the same point of the drawing.
    static uint8_t background(int c, int r) { return static_cast<uint8_t>(c * 7 + r * 13 + 3); }

    void paint()
    {
        for (int y = 0; y < buffer_height; ++y)
            for (int x = 0; x < buffer_width; ++x)
                pixels[static_cast<size_t>(y) * buffer_width + x] = background(x - anchor_x, y - anchor_y);
    }

    uint8_t& at(int x, int y) { return pixels[static_cast<size_t>(y) * buffer_width + x]; }
    uint8_t at(int x, int y) const { return pixels[static_cast<size_t>(y) * buffer_width + x]; }

    // Points GaScreen at this canvas.
    void use() const
    {
        GaScreen& s = ga_screen();
        s.work_buffer = const_cast<uint8_t*>(pixels.data());
        s.buffer_width = buffer_width;
        s.buffer_height = buffer_height;
        GaScreenSetGraphicsWindow(window_x, window_y, window_width, window_height);
    }

    uint8_t at_window(int c, int r) const { return at(window_x + c, window_y + r); }

    // The pixels outside the window that differ from the background.
    int changed_outside_window() const
    {
        int n = 0;
        for (int y = 0; y < buffer_height; ++y)
            for (int x = 0; x < buffer_width; ++x) {
                const bool inside = x >= window_x && x < window_x + window_width && y >= window_y &&
                                    y < window_y + window_height;
                if (!inside && at(x, y) != background(x - anchor_x, y - anchor_y))
                    ++n;
            }
        return n;
    }
};

// Translucency table with [a][b] = a + 3b (mod 256): both orders and the
// old pixel show in the result.
inline std::vector<uint8_t> order_table()
{
    std::vector<uint8_t> t(65536);
    for (int a = 0; a < 256; ++a)
        for (int b = 0; b < 256; ++b)
            t[a * 256 + b] = static_cast<uint8_t>(a + 3 * b);
    return t;
}

// The colour a pixel of source colour c drawn over `old` ends up with.
inline uint8_t blend(uint16_t flags, const std::vector<uint8_t>& table, uint8_t c, uint8_t old)
{
    if (flags & GA_DRAW_TRANSLUCENT)
        return table[c * 256 + old];
    if (flags & GA_DRAW_TRANSLUCENT_REVERSE)
        return table[old * 256 + c];
    return c;
}

// The placement and pixel rules written out plainly: every opaque pixel p
// of the image at column j, row i goes to box column j (width - 1 - j
// mirrored) and box row i (height - 1 - i upside down); box (u, v) covers
// the k x k window pixels from (x + k / 2 + k u, y + k / 2 + k v), k being
// a whole scale factor (1: unscaled); those inside the window become
// blend(map(p), old).
template <class Map>
void reference_draw(Canvas& canvas, const datakit::IndexedImage& image, int x, int y, uint16_t flags,
                    const std::vector<uint8_t>& table, Map map, int k = 1)
{
    for (int i = 0; i < image.height; ++i)
        for (int j = 0; j < image.width; ++j) {
            const uint8_t p = image.at(j, i);
            if (p == T)
                continue;
            const int u = flags & GA_DRAW_MIRROR ? image.width - 1 - j : j;
            const int v = flags & GA_DRAW_UPSIDE_DOWN ? image.height - 1 - i : i;
            for (int dy = 0; dy < k; ++dy)
                for (int dx = 0; dx < k; ++dx) {
                    const int c = x + k / 2 + k * u + dx;
                    const int r = y + k / 2 + k * v + dy;
                    if (c < 0 || c >= canvas.window_width || r < 0 || r >= canvas.window_height)
                        continue;
                    uint8_t& old = canvas.at(canvas.window_x + c, canvas.window_y + r);
                    old = blend(flags, table, map(p), old);
                }
        }
}

inline uint8_t own_colour(uint8_t p) { return p; }

// Resets the screen and sheet registry around each drawer test.
struct SpriteDrawTest : ::testing::Test {
    std::vector<uint8_t> table = order_table();

    void SetUp() override
    {
        GaScreenStateReset();
        GaSpriteSheetStateReset();
        ga_screen().translucency_table = table.data();
    }
    void TearDown() override
    {
        GaSpriteSheetStateReset();
        GaScreenStateReset();
    }
};
