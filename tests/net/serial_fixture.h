// The serial tests' common state: a virtual clock, and the port handler,
// the transports, DOS memory and the line openers as at start-up.
#pragma once
#include <memory>

#include "net/serial_handler.h"
#include "platform/clock.h"
#include "platform/dosmem.h"
#include "platform/serial_line.h"
#include "platform/transports.h"

// Returns the clock it installed.
inline platform::VirtualClock* serial_state_reset(platform::SerialOpener opener)
{
    auto c = std::make_unique<platform::VirtualClock>(platform::virtual_clock_start());
    platform::VirtualClock* clock = c.get();
    platform::set_clock(std::move(c));
    serial_handler_reset();
    platform::transports_reset();
    platform::dos_memory_reset();
    platform::set_serial_opener(opener);
    return clock;
}

inline void serial_state_clear()
{
    serial_handler_reset();
    platform::serial_lines_reset();
    platform::transports_reset();
}
