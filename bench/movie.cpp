// A movie frame's cost on the screen: the copies that double and interlace
// a 320 x 240 frame into the 640 x 480 work buffer, and the plain copy of a
// 320 x 200 one, each shown whole.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "library/movie.h"
#include "library/screen.h"
#include "library/vesa.h"
#include "platform/clock.h"
#include "platform/display.h"
#include "platform/dosmem.h"

namespace {

struct MovieScreen {
    std::vector<uint8_t> work = std::vector<uint8_t>(640 * 480);
    std::vector<uint8_t> frame = std::vector<uint8_t>(320 * 240);

    MovieScreen()
    {
        platform::set_clock(std::make_unique<platform::VirtualClock>(platform::virtual_clock_start()));
        platform::set_display(platform::make_null_display());
        platform::dos_memory_reset();
        GaScreenStateReset();
        GaVesaStateReset();
        GaMovieStateReset();
        ga_vesa_state().buffer = platform::dos_address(platform::dos_allocate(32)->segment);
        ga_screen().work_buffer = work.data();
        GaScreenSetup(MODE_640_480_8, 640, 480, nullptr);
        for (size_t i = 0; i < frame.size(); ++i)
            frame[i] = static_cast<uint8_t>(i * 13);
    }
    ~MovieScreen()
    {
        GaScreenStateReset();
        platform::set_display(nullptr);
        platform::set_clock(nullptr);
    }
};

void BM_MovieFrame(benchmark::State& state, uint32_t flags, int32_t height)
{
    MovieScreen screen;
    for (auto _ : state) {
        GaMovieBlitFrame(screen.frame.data(), 320, height, flags);
        benchmark::DoNotOptimize(screen.work[640 * 240]);
    }
}

BENCHMARK_CAPTURE(BM_MovieFrame, DoubleWidthInterlace, MOVIE_DOUBLE_WIDTH | MOVIE_INTERLACE, 240);
BENCHMARK_CAPTURE(BM_MovieFrame, DoubleBoth, MOVIE_DOUBLE | MOVIE_DOUBLE_WIDTH, 240);
BENCHMARK_CAPTURE(BM_MovieFrame, Plain, 0, 200);

} // namespace
