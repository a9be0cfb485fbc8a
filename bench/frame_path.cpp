// The frame's way to the window: the work buffer swapped into video memory
// bank by bank and presented by the SDL display (under SDL's dummy video
// driver), beside a plain copy of the same 640 x 480 frame in the same run,
// the least that showing a frame can cost.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "library/screen.h"
#include "library/vesa.h"
#include "platform/clock.h"
#include "platform/display.h"
#include "platform/dosmem.h"

namespace {

constexpr int WIDTH = 640;
constexpr int HEIGHT = 480;
constexpr uint32_t FRAME_MS = 40;

struct Window640 {
    std::vector<uint8_t> work = std::vector<uint8_t>(WIDTH * HEIGHT);
    std::vector<uint8_t> palette = std::vector<uint8_t>(768);
    bool open = false;

    Window640()
    {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        platform::set_clock(std::make_unique<platform::VirtualClock>(platform::virtual_clock_start()));
        std::string error;
        std::unique_ptr<platform::Display> d = platform::make_sdl_display(&error);
        if (!d)
            return;
        platform::set_display(std::move(d));
        platform::dos_memory_reset();
        GaScreenStateReset();
        GaVesaStateReset();
        ga_vesa_state().buffer = platform::dos_address(platform::dos_allocate(32)->segment);
        ga_screen().work_buffer = work.data();
        for (size_t i = 0; i < palette.size(); ++i)
            palette[i] = static_cast<uint8_t>(i % 64);
        GaScreenSetup(MODE_640_480_8, WIDTH, HEIGHT, palette.data());
        for (size_t i = 0; i < work.size(); ++i)
            work[i] = static_cast<uint8_t>(i * 7 + i / WIDTH);
        open = true;
    }
    ~Window640()
    {
        GaScreenStateReset();
        platform::set_display(nullptr);
        platform::set_clock(nullptr);
    }
};

// One shown frame as the main loop makes it: the swap, the frame's wait on
// the clock, and the display's main-thread work, which presents. A function
// of its own so that a profiler can count it alone
// (valgrind --tool=callgrind --toggle-collect='*show_one_frame*').
[[gnu::noinline]] void show_one_frame()
{
    GaScreenSwap();
    platform::clock().sleep_ms(FRAME_MS);
    platform::display().pump();
}

void BM_SwapAndPresent640x480(benchmark::State& state)
{
    Window640 window;
    if (!window.open) {
        state.SkipWithError("SDL's dummy video driver did not start");
        return;
    }
    for (auto _ : state)
        show_one_frame();
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * WIDTH * HEIGHT);
}
BENCHMARK(BM_SwapAndPresent640x480)->Unit(benchmark::kMicrosecond);

void BM_PlainCopy640x480(benchmark::State& state)
{
    std::vector<uint8_t> from(WIDTH * HEIGHT, 7);
    std::vector<uint8_t> to(WIDTH * HEIGHT);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), to.size());
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * WIDTH * HEIGHT);
}
BENCHMARK(BM_PlainCopy640x480)->Unit(benchmark::kMicrosecond);

} // namespace
