// The window under SDL's dummy video driver, frame by frame: it presents a
// frame once for each run of changes that leaves the picture different,
// never for a clock read or an unchanged copy alone, and a
// run of frames allocates nothing once it is going.
#include <gtest/gtest.h>

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "library/mouse.h"
#include "library/palette.h"
#include "library/screen.h"
#include "library/spritesheet.h"
#include "library/vesa.h"
#include "platform/clock.h"
#include "platform/display.h"
#include "platform/dosmem.h"
#include "platform/input.h"
#include "tools/datakit/sprite_runs.h"
#include "tools/datakit/sprite_sheet.h"

namespace {

// Every allocation of the process, counted (SDL's and the C++ library's
// among them): with AddressSanitizer through its allocator's hooks,
// otherwise by standing in for the C library's allocation functions.
std::atomic<uint64_t> heap_allocations{0};

} // namespace

#if defined(__SANITIZE_ADDRESS__)
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void*, size_t),
                                                         void (*free_hook)(const volatile void*));
namespace {
void count_allocation(const volatile void*, size_t) { ++heap_allocations; }
void pass_free(const volatile void*) {}
const int heap_hooks = __sanitizer_install_malloc_and_free_hooks(count_allocation, pass_free);
} // namespace
#else
extern "C" {
void* __libc_malloc(size_t n);
void* __libc_calloc(size_t n, size_t size);
void* __libc_realloc(void* p, size_t n);
void* malloc(size_t n) noexcept
{
    ++heap_allocations;
    return __libc_malloc(n);
}
void* calloc(size_t n, size_t size) noexcept
{
    ++heap_allocations;
    return __libc_calloc(n, size);
}
void* realloc(void* p, size_t n) noexcept
{
    ++heap_allocations;
    return __libc_realloc(p, n);
}
}
#endif

namespace {

// A busy frame reads the clock often: each read here moves it on a
// millisecond, so reads cross the display's refreshes as they would.
class BusyClock : public platform::VirtualClock {
public:
    BusyClock() : VirtualClock(platform::virtual_clock_start()) {}
    uint64_t milliseconds() override
    {
        advance_ms(1);
        return VirtualClock::milliseconds();
    }
};

// The clock's pump as the program sets it, less the sound: the window,
// then the input (neither reads the clock here, so neither pumps again).
void pump_window_and_input()
{
    platform::pump_display();
    platform::pump_input();
}

constexpr int WIDTH = 640;
constexpr int HEIGHT = 480;
constexpr uint32_t FRAME_MS = 40;

struct WindowedRun : ::testing::Test {
    std::vector<uint8_t> work = std::vector<uint8_t>(WIDTH * HEIGHT);
    // A pixel of the work buffer's corner that differs from before.
    void change_work() { work[0] = static_cast<uint8_t>(work[0] + 1); }
    std::vector<uint8_t> tab;
    std::vector<uint8_t> dat;
    uint8_t palettes[2][768] = {};

    void SetUp() override
    {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        platform::set_clock(std::make_unique<BusyClock>());
        std::string error;
        std::unique_ptr<platform::Display> d = platform::make_sdl_display(&error);
        ASSERT_TRUE(d) << error;
        platform::set_display(std::move(d));
        platform::set_input(platform::make_null_input());
        platform::set_pump_hook(pump_window_and_input);
        platform::dos_memory_reset();
        GaScreenStateReset();
        GaVesaStateReset();
        GaPaletteStateReset();
        GaMouseStateReset();
        GaSpriteSheetStateReset();
        ga_vesa_state().buffer = platform::dos_address(platform::dos_allocate(32)->segment);
        ga_screen().work_buffer = work.data();
        for (int i = 0; i < 768; ++i) {
            palettes[0][i] = static_cast<uint8_t>(i % 64);
            palettes[1][i] = static_cast<uint8_t>(63 - i % 64);
        }
        ASSERT_EQ(GaScreenSetup(MODE_640_480_8, WIDTH, HEIGHT, palettes[0]), 1);

        // A pointer, drawn into video memory by every copy to the screen
        // and when the mouse moves.
        datakit::SheetFiles files = datakit::make_sprite_sheet({datakit::plain_run_sprite(
            datakit::IndexedImage(12, 16, 200), 254)});
        tab = std::move(files.tab);
        dat = std::move(files.dat);
        auto* sprite = reinterpret_cast<GaSprite*>(tab.data());
        ASSERT_EQ(GaSpriteSheetSetup(sprite, tab.data() + tab.size(), dat.data(), dat.data() + dat.size()), 1);
        ASSERT_EQ(GaMouseSetup(sprite), 1);
    }

    void TearDown() override
    {
        platform::set_pump_hook(nullptr);
        GaMouseStateReset();
        GaSpriteSheetStateReset();
        GaScreenStateReset();
        platform::set_input(nullptr);
        platform::set_display(nullptr);
        platform::set_clock(nullptr);
        platform::dos_memory_reset();
    }

    // One frame as the main loop makes it: the clock read at its start and
    // many more while it works, drawing into the work buffer, the wait for
    // the frame's end, then the frame shown: the whole buffer swapped, or
    // on some frames only the boxes that changed copied, and on others a
    // new palette. Each copy puts the pointer on the screen. The window
    // presents at the first clock read after.
    void frame(int n, uint32_t& frame_start)
    {
        frame_start = static_cast<uint32_t>(platform::clock().milliseconds());
        for (int row = 0; row < HEIGHT; ++row)
            work[static_cast<size_t>(row) * WIDTH + (n + row) % WIDTH] = static_cast<uint8_t>(1 + n % 255);
        for (int reads = 0; reads < 20; ++reads)
            platform::clock().milliseconds();
        while (platform::clock().milliseconds() - frame_start < FRAME_MS)
            platform::clock().sleep_ms(5);
        if (n % 3 == 2) {
            for (int box = 0; box < 8; ++box)
                GaScreenCopyBox(work.data(), box * 80, 0, box * 80, 0, 80, HEIGHT);
        } else {
            GaScreenSwap();
        }
        if (n % 50 == 49)
            GaPaletteSet(palettes[(n / 50) % 2]);
    }
};

TEST_F(WindowedRun, PresentsEachFrameOnceAndAllocatesNothingOnceRunning)
{
    constexpr int WARM_UP = 10;
    constexpr int FRAMES = 250;
    const platform::Display& d = platform::display();
    uint32_t frame_start = 0;
    for (int n = 0; n < WARM_UP; ++n)
        frame(n, frame_start);
    platform::clock().milliseconds(); // the last warm-up frame is presented
    const uint32_t presents_before = d.presents();
    const uint32_t clock_before = static_cast<uint32_t>(platform::clock().milliseconds());
    const uint64_t allocations_before = heap_allocations.load();
    for (int n = WARM_UP; n < WARM_UP + FRAMES; ++n)
        frame(n, frame_start);
    platform::clock().milliseconds();
    const uint64_t allocated = heap_allocations.load() - allocations_before;
    const uint32_t elapsed = static_cast<uint32_t>(platform::clock().milliseconds()) - clock_before;
    ASSERT_GE(elapsed, FRAMES * FRAME_MS) << "the frames took their time, so the clock crossed many refreshes";
    EXPECT_EQ(d.presents() - presents_before, static_cast<uint32_t>(FRAMES))
        << "one present for each frame shown, however many boxes and whatever palette it had";
    EXPECT_EQ(allocated, 0u);

    // The window shows the last frame, through the palette in force.
    std::vector<uint32_t> shown;
    int w = 0, h = 0;
    ASSERT_TRUE(platform::display().read_window(shown, w, h));
    ASSERT_EQ(w, WIDTH);
    ASSERT_EQ(h, HEIGHT);
    const uint8_t* dac = d.dac();
    for (int y : {0, 100, 479}) {
        const size_t at = static_cast<size_t>(y) * WIDTH + 300;
        const uint8_t index = work[at];
        auto wide = [](uint8_t c) { return uint32_t((c << 2) | (c >> 4)); };
        const uint32_t rgb = wide(dac[index * 3]) << 16 | wide(dac[index * 3 + 1]) << 8 | wide(dac[index * 3 + 2]);
        EXPECT_EQ(shown[at] & 0xFFFFFF, rgb) << "row " << y;
    }
}

// What the window presents at a pump: nothing unless the picture (pixels,
// palette, pixel mask) looks different from the one presented last, then
// once however many changes came; and again after the window was resized.
TEST_F(WindowedRun, PresentsOnlyAfterAChange)
{
    struct Case {
        const char* what;
        void (*change)(WindowedRun&);
        uint32_t presents;
    };
    const Case cases[] = {
        {"nothing", [](WindowedRun&) {}, 0},
        {"clock reads across refreshes",
         [](WindowedRun&) {
             for (int i = 0; i < 100; ++i)
                 platform::clock().milliseconds();
         },
         0},
        {"a wait for the retrace", [](WindowedRun&) { GaScreenWaitVbi(); }, 0},
        {"a swap of a changed picture", [](WindowedRun& t) { t.change_work(), GaScreenSwap(); }, 1},
        {"three swaps of changes",
         [](WindowedRun& t) { t.change_work(), GaScreenSwap(), t.change_work(), GaScreenSwap(), GaScreenSwap(); }, 1},
        {"a copied box of changed pixels",
         [](WindowedRun& t) { t.change_work(), GaScreenCopyBox(t.work.data(), 0, 0, 0, 0, 10, 10); }, 1},
        {"a swap of the picture shown", [](WindowedRun&) { GaScreenSwap(); }, 0},
        {"three swaps of the picture shown", [](WindowedRun&) { GaScreenSwap(), GaScreenSwap(), GaScreenSwap(); }, 0},
        {"a box copied where it is shown", [](WindowedRun& t) { GaScreenCopyBox(t.work.data(), 0, 0, 0, 0, 10, 10); },
         0},
        {"a change undone before the pump",
         [](WindowedRun& t) {
             t.work[0] = static_cast<uint8_t>(t.work[0] + 1);
             GaScreenSwap();
             t.work[0] = static_cast<uint8_t>(t.work[0] - 1);
             GaScreenSwap();
         },
         0},
        {"the pointer placed", [](WindowedRun&) { GaMouseSetPosition(100, 100); }, 1},
        {"the mouse moved",
         [](WindowedRun&) {
             platform::input().mouse_event(5, 5, 0);
             platform::pump_input();
         },
         1},
        {"another palette", [](WindowedRun& t) { GaPaletteSet(t.palettes[1]); }, 1},
        {"the same palette again", [](WindowedRun& t) { GaPaletteSet(t.palettes[0]); }, 0},
        {"another pixel mask", [](WindowedRun&) { platform::display().port_write(platform::VGA_DAC_PIXEL_MASK, 0x7F); },
         1},
        {"drawing in the work buffer only", [](WindowedRun&) { GaScreenClear(9); }, 0},
        {"the window resized", [](WindowedRun&) { platform::display().resize_window(800, 600); }, 1},
    };
    platform::Display& d = platform::display();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GaPaletteSet(palettes[0]);
        d.port_write(platform::VGA_DAC_PIXEL_MASK, 0xFF);
        d.pump();
        const uint32_t before = d.presents();
        c.change(*this);
        d.pump();
        d.pump();
        EXPECT_EQ(d.presents() - before, c.presents);
    }
}

} // namespace
