// The sprite-sheet loader on arbitrary .tab and .dat files: both go
// through the data-table loader (packed or not) and the load's check, the
// sheet is set up, and
// every sprite's pixel data must lie inside the loaded .dat buffer. The
// first sprites are then drawn with every drawer, whatever encoding their
// bytes happen to be in: the clipped drawers must leave everything outside
// the graphics window alone, and no drawer may read past the .dat buffer
// or write past the work buffer (the sanitizers watch both).
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "library/datatable.h"
#include "library/memory.h"
#include "library/screen.h"
#include "library/sprite_fill_runs.h"
#include "library/sprite_plain_runs.h"
#include "library/sprite_scaled.h"
#include "library/spritesheet.h"
#include "platform/console.h"
#include "platform/files.h"
#include "tools/datakit/binary_file.h"

namespace {

constexpr int BUFFER_WIDTH = 80;
constexpr int BUFFER_HEIGHT = 60;
constexpr int WINDOW_X = 7, WINDOW_Y = 5, WINDOW_WIDTH = 60, WINDOW_HEIGHT = 44;
constexpr size_t SPRITES_DRAWN = 24;

struct Canvas {
    std::vector<uint8_t> buffer = std::vector<uint8_t>(BUFFER_WIDTH * BUFFER_HEIGHT);
    std::vector<uint8_t> table = std::vector<uint8_t>(65536);
    std::vector<uint8_t> remaps = std::vector<uint8_t>(64 * 256);
};

Canvas& canvas()
{
    static Canvas c;
    return c;
}

bool set_up()
{
    platform::set_files(platform::make_temp_files());
    Canvas& c = canvas();
    for (size_t i = 0; i < c.table.size(); ++i)
        c.table[i] = static_cast<uint8_t>(i * 31 + (i >> 8));
    for (size_t i = 0; i < c.remaps.size(); ++i)
        c.remaps[i] = static_cast<uint8_t>(i * 7);
    GaScreenStateReset();
    GaScreen& s = ga_screen();
    s.work_buffer = c.buffer.data();
    s.buffer_width = BUFFER_WIDTH;
    s.buffer_height = BUFFER_HEIGHT;
    s.translucency_table = c.table.data();
    s.remap_base = c.remaps.data();
    GaScreenSetGraphicsWindow(WINDOW_X, WINDOW_Y, WINDOW_WIDTH, WINDOW_HEIGHT);
    return GaMemorySetup() == 1;
}

bool outside_window_untouched()
{
    const std::vector<uint8_t>& b = canvas().buffer;
    for (int y = 0; y < BUFFER_HEIGHT; ++y)
        for (int x = 0; x < BUFFER_WIDTH; ++x) {
            const bool inside = x >= WINDOW_X && x < WINDOW_X + WINDOW_WIDTH && y >= WINDOW_Y &&
                                y < WINDOW_Y + WINDOW_HEIGHT;
            if (!inside && b[y * BUFFER_WIDTH + x] != 0)
                return false;
        }
    return true;
}

// Draws one sprite with every drawer at positions and flags picked by `k`.
void draw_all_ways(const GaSprite* sprite, uint32_t k)
{
    Canvas& c = canvas();
    GaScreen& s = ga_screen();
    std::memset(c.buffer.data(), 0, c.buffer.size());
    const int32_t w = sprite->width;
    const int32_t h = sprite->height;
    // Across an edge, inside, or beyond the window.
    const int32_t xs[] = {-w / 2, 3, WINDOW_WIDTH - w / 2, -w - 2, WINDOW_WIDTH + 1, INT32_MIN, INT32_MAX - 3};
    const int32_t ys[] = {-h / 2, 2, WINDOW_HEIGHT - h / 2, -h - 2, WINDOW_HEIGHT + 1, INT32_MAX, INT32_MIN + 5};
    const int32_t x = xs[k % 7];
    const int32_t y = ys[(k >> 3) % 7];
    s.draw_flags = static_cast<uint16_t>(k >> 6);
    s.remap_selector = static_cast<uint8_t>(k >> 12);

    GaSpriteDraw(x, y, sprite);
    GaSpriteDrawOneColour(x, y, sprite, static_cast<int32_t>(k));
    GaSpriteDrawRemap(x, y, sprite, c.remaps.data() + (k & 63) * 256);
    GaSpriteDrawScaled(x, y, sprite, 1 + static_cast<int32_t>((k >> 5) % 300), 1 + static_cast<int32_t>((k >> 14) % 200));
    GaSpriteDrawScaledRemap(x / 2, y / 2, sprite, c.remaps.data(), 1 + static_cast<int32_t>(k % 97),
                            1 + static_cast<int32_t>((k >> 9) % 31));
    if (!outside_window_untouched())
        __builtin_trap();
    // The fill-run drawer does not clip to the window; it stays in the buffer.
    GaSpriteDrawFillRuns(x, y, sprite);
    GaSpriteDrawFillRuns(static_cast<int32_t>(k % 90) - 15, static_cast<int32_t>((k >> 7) % 70) - 10, sprite);
}

} // namespace

// Input: a 16-bit length of the .tab file, the .tab bytes, the .dat bytes.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool ready = set_up();
    if (!ready || size < 2 || size > (1u << 20))
        return 0;
    const size_t tab_size = std::min<size_t>(data[0] | (data[1] << 8), size - 2);
    const std::string root = platform::files().root();
    datakit::write_binary_file(root + "/S.TAB", std::span<const uint8_t>(data + 2, tab_size));
    datakit::write_binary_file(root + "/S.DAT", std::span<const uint8_t>(data + 2 + tab_size, size - 2 - tab_size));

    GaSprite* first = nullptr;
    void* end = nullptr;
    uint8_t* base = nullptr;
    uint8_t* base_end = nullptr;
    GaDataTable tab{"S.TAB", ga_data_cell(first), &end, 0, 0, 0};
    GaDataTable dat{"S.DAT", ga_data_cell(base), ga_data_cell(base_end), 0, 0, 0};
    if (GaDataLoad(&tab) == 1 && GaDataLoad(&dat) == 1) {
        // The load's check: a sheet it passes has every sprite's pixels
        // start inside the .dat file; one it refuses goes on as a user who
        // continues makes it.
        platform::set_console(platform::make_scripted_console("c"));
        const bool passed = GaSpriteSheetCheckRows(tab, dat) == 1;
        GaSpriteSheetSetup(first, end, base, base_end);
        const size_t count = (static_cast<uint8_t*>(end) - reinterpret_cast<uint8_t*>(first)) / sizeof(GaSprite);
        volatile uint8_t sink = 0;
        for (size_t i = 0; i < count; ++i) {
            uint32_t available = 0;
            const uint8_t* pixels = GaSpriteData(&first[i], &available);
            if (!pixels) {
                if (passed && first[i].width && first[i].height)
                    __builtin_trap();
                continue;
            }
            if (pixels < base || pixels + available != base_end)
                __builtin_trap();
            for (uint32_t k = 0; k < available; k += 61)
                sink = pixels[k];
        }
        (void)sink;
        for (size_t i = 0; i < count && i < SPRITES_DRAWN; ++i) {
            uint32_t k = static_cast<uint32_t>(i) * 2654435761u;
            for (size_t n = 0; n < 8 && n < size; ++n)
                k = (k ^ data[n]) * 16777619u;
            draw_all_ways(&first[i], k);
        }
        GaSpriteSheetReset(first, end, base);
    }
    GaDataFree(&tab);
    GaDataFree(&dat);
    return 0;
}
