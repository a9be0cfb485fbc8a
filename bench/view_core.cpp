// The world view's per-frame copies: the dirty-cell frame copy with every
// cell dirty and with a few scattered cells (a still picture with some
// people walking), and the wave copy of a patient out of the pixel buffer.
#include <benchmark/benchmark.h>

#include "screen640.h"
#include "game/core/memory_areas.h"
#include "game/view/dirty_cells.h"
#include "game/view/pixel_buffer.h"
#include "game/view/wave.h"
#include "library/memory.h"

namespace {

void BM_CopyDirtyCellsFull(benchmark::State& state)
{
    Screen640 screen;
    for (auto _ : state) {
        mark_screen_dirty(0, 0, 640, 480, 1);
        copy_dirty_cells();
        benchmark::DoNotOptimize(platform::display().video_memory()[0]);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 640 * 480);
}
BENCHMARK(BM_CopyDirtyCellsFull);

void BM_CopyDirtyCellsSparse(benchmark::State& state)
{
    Screen640 screen;
    for (auto _ : state) {
        // Twelve people-sized marks across the view, two cells each.
        for (int k = 0; k < 12; ++k)
            mark_screen_dirty(40 + k * 47, 30 + k * 31, 70 + k * 47, 60 + k * 31, 1);
        copy_dirty_cells();
        benchmark::DoNotOptimize(platform::display().video_memory()[0]);
    }
}
BENCHMARK(BM_CopyDirtyCellsSparse);

void BM_WavyRowCopy(benchmark::State& state)
{
    Screen640 screen;
    GaMemorySetup();
    allocate_memory_areas();
    setup_pixel_buffer(0, 0, 180, 180, 7, true);
    fill_pixel_buffer_rect(PIXEL_TRANSPARENT, 0, 0, 180, 20);
    WaveState& w = wave_state();
    build_wave_tables(w.column_steps, w.row_shifts, WAVE_ENTRIES, WAVE_ENTRIES, WAVE_PITCH, WAVE_DIVISOR,
                      WAVE_AMPLITUDE);
    int phase = 0;
    for (auto _ : state) {
        // A patient's box of about 60 x 100 pixels.
        wavy_row_copy(300, 200, pixel_buffer_data() + 40 * 180 + 60, 60, 100, phase);
        phase = (phase + 1) % WAVE_DIVISOR;
        benchmark::DoNotOptimize(screen.work[200 * 640 + 300]);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * 60 * 100);
    free_memory_areas();
    memory_areas_reset();
    GaMemoryReset();
}
BENCHMARK(BM_WavyRowCopy);

} // namespace
