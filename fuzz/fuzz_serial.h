// What the harnesses of the serial line share: a virtual clock, the port
// handler as at start-up, and COM1 on an in-memory pair whose far end the
// harness writes its input into.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "net/serial_handler.h"
#include "platform/clock.h"
#include "platform/dosmem.h"
#include "platform/serial_line.h"
#include "platform/transports.h"

namespace fuzz {

inline std::unique_ptr<platform::SerialLine>& far_end()
{
    static std::unique_ptr<platform::SerialLine> line;
    return line;
}

// Every COM index opens the near end of a new pair.
inline void serial_reset()
{
    platform::set_clock(std::make_unique<platform::VirtualClock>(platform::virtual_clock_start()));
    serial_handler_reset();
    platform::transports_reset();
    platform::dos_memory_reset();
    platform::set_serial_opener([](int, std::string&) {
        auto pair = platform::make_memory_line_pair();
        far_end() = std::move(pair.b);
        return std::move(pair.a);
    });
}

// The bytes on the line towards the near end, as far as the line holds them.
inline void send_from_far_end(const uint8_t* data, size_t size)
{
    for (size_t at = 0; at < size;) {
        const int n = far_end()->write(data + at, static_cast<int>(size - at));
        if (n <= 0)
            break;
        at += static_cast<size_t>(n);
    }
}

} // namespace fuzz
