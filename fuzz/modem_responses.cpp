// A modem's response lines are outside input: whatever is on the line may
// say anything. The input is what the modem sends, byte by byte, while the
// handler waits for a response; the first byte picks the wait (initialise,
// dial or answer) and the second the time-out in tenths of a second.
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "library/dos_memory.h"
#include "net/comm_handler.h"
#include "net/serial_handler.h"
#include "platform/clock.h"
#include "platform/dosmem.h"
#include "platform/serial_line.h"
#include "platform/transports.h"

namespace {

std::unique_ptr<platform::SerialLine> modem_end;

std::unique_ptr<platform::SerialLine> fuzz_opener(int, std::string&)
{
    auto pair = platform::make_memory_line_pair();
    modem_end = std::move(pair.b);
    return std::move(pair.a);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    platform::set_clock(std::make_unique<platform::VirtualClock>(platform::virtual_clock_start()));
    serial_handler_reset();
    platform::transports_reset();
    platform::dos_memory_reset();
    platform::set_serial_opener(fuzz_opener);
    {
        CommHandler comm;
        comm.command_timeout = comm.connect_timeout = 10u * data[1] + 1;
        if (comm.Init(0) == 0)
            __builtin_trap();
        // The line holds the whole input at once; the ring takes what fits.
        size_t at = 2;
        while (at < size) {
            const int n = modem_end->write(data + at, static_cast<int>(size - at));
            if (n <= 0)
                break;
            at += static_cast<size_t>(n);
        }
        int result;
        switch (data[0] % 3) {
        case 0:
            result = comm.InitModem();
            break;
        case 1:
            result = comm.Dial("5550001");
            break;
        default:
            result = comm.AutoAnswer();
            break;
        }
        if (result < -1 || result > 7 || result == 0 || std::strlen(comm.response) > 79)
            __builtin_trap();
        comm.Close();
    }
    modem_end.reset();
    return 0;
}
