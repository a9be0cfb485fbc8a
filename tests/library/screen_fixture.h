// A fresh emulated display, virtual clock and screen state for each test,
// with the VESA buffer in conventional memory and a work buffer of the
// mode's size.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "library/palette.h"
#include "library/screen.h"
#include "library/translucency.h"
#include "library/vesa.h"
#include "platform/clock.h"
#include "platform/display.h"
#include "platform/dosmem.h"

struct ScreenTest : ::testing::Test {
    std::vector<uint8_t> work;
    platform::VirtualClock* clock = nullptr;

    void SetUp() override { use_display(platform::DisplayConfig{}); }

    void use_display(const platform::DisplayConfig& config)
    {
        auto c = std::make_unique<platform::VirtualClock>(platform::virtual_clock_start());
        clock = c.get();
        platform::set_clock(std::move(c));
        platform::set_display(platform::make_null_display(config));
        platform::dos_memory_reset();
        GaScreenStateReset();
        GaVesaStateReset();
        GaPaletteStateReset();
        auto block = platform::dos_allocate(512 / 16);
        ASSERT_TRUE(block.has_value());
        ga_vesa_state().buffer = platform::dos_address(block->segment);
    }

    void TearDown() override
    {
        // The work buffer belongs to this fixture: nothing may keep drawing
        // into it after the test.
        GaScreenStateReset();
        platform::set_display(nullptr);
        platform::set_clock(nullptr);
        platform::dos_memory_reset();
    }

    platform::Display& display() { return platform::display(); }

    // The null display with what a window's pump does: it takes the
    // pending change of the frame.
    struct WatchedDisplay : platform::Display {
        using platform::Display::take_frame_change;
    };
    // Puts a watched display in place of the null one (before a mode is set).
    WatchedDisplay& watch_display()
    {
        auto d = std::make_unique<WatchedDisplay>();
        WatchedDisplay& watched = *d;
        platform::set_display(std::move(d));
        return watched;
    }

    // Sets a mode with a work buffer of exactly the screen's size.
    int setup(int mode, int width, int height, const uint8_t* palette = nullptr)
    {
        work.assign(static_cast<size_t>(width) * height, 0);
        ga_screen().work_buffer = work.data();
        return GaScreenSetup(mode, width, height, palette);
    }

    // Replaces the work buffer's contents, keeping its address.
    void fill_work(const std::vector<uint8_t>& bytes)
    {
        ASSERT_EQ(bytes.size(), work.size());
        std::copy(bytes.begin(), bytes.end(), work.begin());
    }

    static std::vector<uint8_t> pattern(size_t n)
    {
        std::vector<uint8_t> p(n);
        for (size_t i = 0; i < n; ++i)
            p[i] = static_cast<uint8_t>((i * 7 + i / 640 * 13) ^ (i >> 16));
        return p;
    }
};

// A small work buffer and graphics window for the drawing primitives, with
// a translucency table whose entries tell their order apart:
// [a][b] = a + 2b (mod 256).
struct DrawTest : ::testing::Test {
    static constexpr int W = 32;
    static constexpr int H = 24;
    std::vector<uint8_t> buffer = std::vector<uint8_t>(W * H, 0);
    std::vector<uint8_t> table = std::vector<uint8_t>(65536);

    void SetUp() override
    {
        GaScreenStateReset();
        GaScreen& s = ga_screen();
        s.work_buffer = buffer.data();
        s.buffer_width = W;
        s.buffer_height = H;
        GaScreenSetGraphicsWindow(0, 0, W, H);
        for (int a = 0; a < 256; ++a)
            for (int b = 0; b < 256; ++b)
                table[a * 256 + b] = static_cast<uint8_t>(a + 2 * b);
        s.translucency_table = table.data();
    }

    uint8_t at(int x, int y) const { return buffer[y * W + x]; }

    // Every pixel that differs from `background`, as (x, y) pairs in
    // buffer coordinates, row by row.
    std::vector<std::pair<int, int>> changed(uint8_t background = 0) const
    {
        std::vector<std::pair<int, int>> out;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x)
                if (at(x, y) != background)
                    out.emplace_back(x, y);
        return out;
    }
};
