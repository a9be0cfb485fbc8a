// A modem's response lines are outside input: whatever is on the line may
// say anything. The input is what the modem sends, byte by byte, while the
// handler waits for a response; the first byte picks the wait (initialise,
// dial or answer) and the second the time-out in tenths of a second.
#include <cstdint>
#include <cstring>

#include "fuzz_serial.h"
#include "net/comm_handler.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    fuzz::serial_reset();
    {
        CommHandler comm;
        comm.command_timeout = comm.connect_timeout = 10u * data[1] + 1;
        if (comm.Init(0) == 0)
            __builtin_trap();
        // The line holds the whole input at once; the ring takes what fits.
        fuzz::send_from_far_end(data + 2, size - 2);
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
    fuzz::far_end().reset();
    return 0;
}
