// A 640 x 480 VESA screen on the null display with a work buffer holding a
// pattern and a translucency table, for the benchmarks that draw or copy.
#pragma once
#include <memory>
#include <vector>

#include "library/screen.h"
#include "library/vesa.h"
#include "platform/clock.h"
#include "platform/display.h"
#include "platform/dosmem.h"

struct Screen640 {
    std::vector<uint8_t> work = std::vector<uint8_t>(640 * 480);
    std::vector<uint8_t> table = std::vector<uint8_t>(65536);

    Screen640()
    {
        platform::set_clock(std::make_unique<platform::VirtualClock>(platform::virtual_clock_start()));
        platform::set_display(platform::make_null_display());
        platform::dos_memory_reset();
        GaScreenStateReset();
        GaVesaStateReset();
        ga_vesa_state().buffer = platform::dos_address(platform::dos_allocate(32)->segment);
        ga_screen().work_buffer = work.data();
        GaScreenSetup(MODE_640_480_8, 640, 480, nullptr);
        for (size_t i = 0; i < work.size(); ++i)
            work[i] = static_cast<uint8_t>(i * 7);
        for (int a = 0; a < 256; ++a)
            for (int b = 0; b < 256; ++b)
                table[a * 256 + b] = static_cast<uint8_t>((a + 2 * b) / 3);
        ga_screen().translucency_table = table.data();
    }
    ~Screen640()
    {
        platform::set_display(nullptr);
        platform::set_clock(nullptr);
    }
};
