// The font cache: selecting a font already in the arena, as every screen
// does many times a frame, and selecting three large fonts in turn, so
// that each selection drops the oldest, packs the arena and loads again.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "game/display/font_cache.h"
#include "game/shell/main_loop.h"
#include "game/view/screen_layout.h"
#include "library/files.h"
#include "library/spritesheet.h"
#include "library/text.h"
#include "platform/files.h"
#include "tools/datakit/binary_file.h"
#include "tools/datakit/font.h"

namespace {

// Font `n` of the 640 x 480 list with 59 glyphs, its .dat padded to `total`
// bytes for the pair.
void write_font(int n, int total)
{
    std::vector<datakit::IndexedImage> glyphs(59, datakit::IndexedImage(8, 12, 15));
    const datakit::SheetFiles f = datakit::make_sprite_sheet(datakit::make_font_sprites(glyphs, 0));
    std::vector<uint8_t> dat = f.dat;
    dat.resize(static_cast<size_t>(total) - f.tab.size(), 0);
    const std::string stem = font_name_list(13)[n];
    datakit::write_binary_file(platform::files().host_path(stem + ".tab"), f.tab);
    datakit::write_binary_file(platform::files().host_path(stem + ".dat"), dat);
}

struct Fonts {
    Fonts()
    {
        platform::set_files(platform::make_temp_files());
        GaDirCreate("qdata");
        GaSpriteSheetStateReset();
        GaTextStateReset();
        font_cache_state_reset();
        screen_layout_reset();
        for (int n = 0; n < 3; ++n)
            write_font(n, 35000);
    }
    ~Fonts()
    {
        font_cache_state_reset();
        platform::set_files(nullptr);
    }
};

void BM_SelectLoadedFont(benchmark::State& state)
{
    Fonts fonts;
    select_font(0);
    for (auto _ : state) {
        ++main_loop_state().frame_time;
        select_font(0);
        benchmark::DoNotOptimize(ga_text_state().font);
    }
}
BENCHMARK(BM_SelectLoadedFont);

void BM_SelectFontsThatDoNotFitTogether(benchmark::State& state)
{
    Fonts fonts;
    int n = 0;
    for (auto _ : state) {
        main_loop_state().frame_time += 40;
        select_font(n);
        n = (n + 1) % 3;
        benchmark::DoNotOptimize(ga_text_state().font);
    }
}
BENCHMARK(BM_SelectFontsThatDoNotFitTogether);

} // namespace
