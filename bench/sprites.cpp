// Sprite drawing: 2,000 sprites of 64 x 64 per iteration over a 640 x 480
// work buffer, in the plain-run encoding (upright, mirrored, translucent,
// one in six across the window's edge) and in the fill-run encoding. Two
// kinds of art: speckled figures (the fill-run encoding's worst case, a
// colour change every few pixels) and interface panels (long runs of one
// colour).
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "library/screen.h"
#include "library/sprite_fill_runs.h"
#include "library/sprite_plain_runs.h"
#include "library/sprite_scaled.h"
#include "library/spritesheet.h"
#include "tools/datakit/sprite_runs.h"
#include "tools/datakit/sprite_sheet.h"

namespace {

// Sprites drawn per iteration by the plain-run and fill-run benchmarks, and the number of spots
// the scene makes; the scaled benchmark uses only the first quarter, 500 of them.
constexpr int SPRITES = 2000;
// Colour index that both encoders treat as transparent; each picture starts filled with it, so
// skipped pixels stay see-through.
constexpr uint8_t CLEAR = 0;

// A figure-like picture: a transparent border round an ellipse of bands of
// one colour with speckles, as room objects and panel pieces look.
datakit::IndexedImage picture(int variant)
{
    datakit::IndexedImage image(64, 64, CLEAR);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            const int dx = x - 32, dy = y - 32;
            // A pixel is kept inside the ellipse 4dx² + 3dy² ≤ 2883 + 40·variant. For variant 0
            // the middle row reaches |dx| ≤ 26, since 4·27² = 2916 is too far, and the middle
            // column reaches |dy| ≤ 31, since 3·31² = 2883 just fits.
            if (dx * dx * 4 + dy * dy * 3 > 31 * 31 * 3 + variant * 40)
                continue;
            // Bands six rows tall, the colour being ((y/6 + variant) % 12)·8 + 16, so the colours
            // run from 16 to 104. For example, y = 0 gives 16 and y = 6 gives 24 for variant 0.
            uint8_t c = static_cast<uint8_t>(16 + (y / 6 + variant) % 12 * 8);
            // Roughly one pixel in eleven becomes a speckle three colours up, which breaks the
            // runs of one colour.
            if ((x * 7 + y * 13 + variant) % 11 == 0)
                c = static_cast<uint8_t>(c + 3);
            image.at(x, y) = c;
        }
    return image;
}

// An interface panel piece: a flat face inside a light and a dark bevel,
// with a sunken button whose place depends on the variant and a notch of
// transparent pixels at one corner.
datakit::IndexedImage panel_picture(int variant)
{
    datakit::IndexedImage image(64, 64, CLEAR);
    // For variant 7 the face is colour 68 and the button spans x 29..58 and y 26..39, so it always
    // stays inside the bevels.
    const uint8_t face = static_cast<uint8_t>(40 + variant * 4);
    const int bx = 8 + variant * 3, by = 12 + variant * 2;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            // Top-left notch of the 21 pixels where x + y < 6, left transparent.
            if (x + y < 6)
                continue;
            uint8_t c = face;
            // The bevels are tested before the button, so they win on any overlap. The button's
            // top and left edges take the dark colour 8, which makes it look sunken.
            if (x < 2 || y < 2)
                c = 15;
            else if (x > 61 || y > 61)
                c = 8;
            else if (x >= bx && x < bx + 30 && y >= by && y < by + 14)
                c = (x == bx || y == by) ? 8 : static_cast<uint8_t>(face + 2);
            image.at(x, y) = c;
        }
    return image;
}

enum class Art { FIGURES, PANELS };

struct Scene {
    std::vector<uint8_t> work = std::vector<uint8_t>(640 * 480);
    std::vector<uint8_t> table = std::vector<uint8_t>(65536);
    // GaSprite records copied out of each sheet's tab bytes; their data vectors must not
    // reallocate after GaSpriteSheetSetup has been given pointers into them.
    std::vector<GaSprite> plain_records;
    std::vector<GaSprite> fill_records;
    std::vector<uint8_t> plain_data;
    std::vector<uint8_t> fill_data;
    struct Spot {
        int32_t x, y;
        int sprite;
    };
    std::vector<Spot> spots;

    static void set_up(const datakit::SheetFiles& files, std::vector<GaSprite>& records, std::vector<uint8_t>& data)
    {
        // The record count is the tab's byte size divided by the record size.
        records.resize(files.tab.size() / sizeof(GaSprite));
        std::memcpy(records.data(), files.tab.data(), files.tab.size());
        data = files.dat;
        GaSpriteSheetSetup(records.data(), records.data() + records.size(), data.data(), data.data() + data.size());
    }

    explicit Scene(bool some_clipped, Art art = Art::FIGURES)
    {
        GaScreenStateReset();
        GaSpriteSheetStateReset();
        GaScreen& s = ga_screen();
        s.work_buffer = work.data();
        s.buffer_width = 640;
        s.buffer_height = 480;
        GaScreenSetGraphicsWindow(0, 0, 640, 480);
        // Translucency table indexed a·256 + b, blending to (a + 2b)/3. For example, a = 30 and b
        // = 90 gives 70.
        for (int a = 0; a < 256; ++a)
            for (int b = 0; b < 256; ++b)
                table[a * 256 + b] = static_cast<uint8_t>((a + 2 * b) / 3);
        s.translucency_table = table.data();

        std::vector<datakit::SheetSprite> plain;
        std::vector<datakit::SheetSprite> fill;
        // Both encodings are made from the same eight images, so the plain-run and fill-run
        // timings draw identical pictures.
        for (int v = 0; v < 8; ++v) {
            const datakit::IndexedImage image = art == Art::PANELS ? panel_picture(v) : picture(v);
            plain.push_back(datakit::plain_run_sprite(image, CLEAR));
            fill.push_back(datakit::fill_run_sprite(image, CLEAR));
        }
        set_up(datakit::make_sprite_sheet(plain), plain_records, plain_data);
        set_up(datakit::make_sprite_sheet(fill), fill_records, fill_data);

        uint32_t r = 12345;
        for (int i = 0; i < SPRITES; ++i) {
            r = r * 1103515245u + 12345u;
            // Linear congruential stream from a fixed seed, so every run places the spots alike.
            // Taking x modulo 576 and y modulo 416 keeps a 64 × 64 sprite wholly inside 640 × 480:
            // the largest x is 575, and 575 + 64 = 639.
            Spot spot{static_cast<int32_t>(r % (640 - 64)), static_cast<int32_t>((r >> 12) % (480 - 64)), i % 8};
            // Every sixth spot, 334 of the 2000, straddles an edge. Spots at multiples of 12 sit
            // at x = −32 and the others at 608, so half of each sprite is outside.
            if (some_clipped && i % 6 == 0)
                spot.x = i % 12 == 0 ? -32 : 640 - 32;
            spots.push_back(spot);
        }
    }
    ~Scene()
    {
        // Clears the global screen and sheet state that still point at this scene's vectors before
        // they are freed.
        GaSpriteSheetStateReset();
        GaScreenStateReset();
    }
};

void plain_runs(benchmark::State& state, uint16_t flags, bool some_clipped, Art art = Art::FIGURES)
{
    Scene scene(some_clipped, art);
    // Set only after the scene has reset the screen state.
    ga_screen().draw_flags = flags;
    for (auto _ : state) {
        for (const Scene::Spot& s : scene.spots)
            GaSpriteDraw(s.x, s.y, &scene.plain_records[s.sprite]);
        // These two calls keep the drawing into the work buffer from being optimised away.
        benchmark::DoNotOptimize(scene.work.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * SPRITES);
}

void BM_PlainRunsUpright(benchmark::State& state) { plain_runs(state, 0, false); }
void BM_PlainRunsMirrored(benchmark::State& state) { plain_runs(state, GA_DRAW_MIRROR, false); }
void BM_PlainRunsTranslucent(benchmark::State& state) { plain_runs(state, GA_DRAW_TRANSLUCENT, false); }
void BM_PlainRunsMirroredTranslucent(benchmark::State& state)
{
    plain_runs(state, GA_DRAW_MIRROR | GA_DRAW_TRANSLUCENT, false);
}
void BM_PlainRunsSomeClipped(benchmark::State& state) { plain_runs(state, 0, true); }
BENCHMARK(BM_PlainRunsUpright);
BENCHMARK(BM_PlainRunsMirrored);
BENCHMARK(BM_PlainRunsTranslucent);
BENCHMARK(BM_PlainRunsMirroredTranslucent);
BENCHMARK(BM_PlainRunsSomeClipped);

void BM_PlainRunsPanels(benchmark::State& state) { plain_runs(state, 0, false, Art::PANELS); }
BENCHMARK(BM_PlainRunsPanels);

// Fill runs are drawn without flags and never clipped.
void fill_runs(benchmark::State& state, Art art)
{
    Scene scene(false, art);
    for (auto _ : state) {
        for (const Scene::Spot& s : scene.spots)
            GaSpriteDrawFillRuns(s.x, s.y, &scene.fill_records[s.sprite]);
        benchmark::DoNotOptimize(scene.work.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * SPRITES);
}

void BM_FillRuns(benchmark::State& state) { fill_runs(state, Art::FIGURES); }
void BM_FillRunsPanels(benchmark::State& state) { fill_runs(state, Art::PANELS); }
BENCHMARK(BM_FillRuns);
BENCHMARK(BM_FillRunsPanels);

void BM_ScaledToDouble(benchmark::State& state)
{
    Scene scene(false);
    for (auto _ : state) {
        for (int i = 0; i < SPRITES / 4; ++i) {
            const Scene::Spot& s = scene.spots[i];
            // Halved positions and a 128 × 128 target keep each doubled sprite in the window: the
            // largest corner is 287 + 128 = 415 across and 207 + 128 = 335 down.
            GaSpriteDrawScaled(s.x / 2, s.y / 2, &scene.plain_records[s.sprite], 128, 128);
        }
        benchmark::DoNotOptimize(scene.work.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * (SPRITES / 4));
}
BENCHMARK(BM_ScaledToDouble);

} // namespace
