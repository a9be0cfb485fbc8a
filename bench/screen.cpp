// The per-frame costs of the screen: a full 640 x 480 copy to video memory
// bank by bank, and a translucent fill of the whole work buffer.
#include <benchmark/benchmark.h>

#include "screen640.h"
#include "library/boxes.h"

namespace {

void BM_ScreenSwap640x480(benchmark::State& state)
{
    Screen640 screen;
    for (auto _ : state) {
        GaScreenSwap();
        benchmark::DoNotOptimize(platform::display().video_memory()[0]);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 640 * 480);
}
BENCHMARK(BM_ScreenSwap640x480);

void BM_TranslucentFill640x480(benchmark::State& state)
{
    Screen640 screen;
    ga_screen().draw_flags = GA_DRAW_TRANSLUCENT;
    for (auto _ : state) {
        GaFillBox(0, 0, 640, 480, 123);
        benchmark::DoNotOptimize(screen.work[0]);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 640 * 480);
}
BENCHMARK(BM_TranslucentFill640x480);

void BM_PlainFill640x480(benchmark::State& state)
{
    Screen640 screen;
    for (auto _ : state) {
        GaFillBox(0, 0, 640, 480, 123);
        benchmark::DoNotOptimize(screen.work[0]);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 640 * 480);
}
BENCHMARK(BM_PlainFill640x480);

} // namespace
