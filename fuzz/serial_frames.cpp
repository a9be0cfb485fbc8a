// What arrives on a serial line is outside input: any bytes, in any order.
// The input's first byte picks, bit by bit, reads or peeks; the second the
// room each call gives (a few bytes, or a whole message) and its low bit
// whether the provider hosts a session (it then answers add-player
// messages); the rest is the stream. Each call's buffer is a heap block of
// exactly its room, so a write past it is caught.
#include <cstdint>
#include <vector>

#include "fuzz_serial.h"
#include "net/serial_sp.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    fuzz::serial_reset();
    {
        SerialDev dev{0, 9600, -1, 0, nullptr, nullptr, nullptr, nullptr};
        SerialSP sp(&dev);
        if (sp.Init(NetAppId{{1, 2, 3, 4}}, 0, &nil_callback_table, 0) != 0)
            __builtin_trap();
        if (data[1] & 1)
            sp.Start("FUZZ", "HOST", 2, nullptr);
        fuzz::send_from_far_end(data + 2, size - 2);
        const uint32_t small_room = 1 + data[1] % 64;
        // Every call takes at least a byte or delivers a frame; a bound
        // keeps a frame that never fits from holding the loop.
        const size_t calls = 2 * size + 16;
        for (size_t i = 0; i < calls; ++i) {
            const uint32_t mode = (data[0] >> (i % 8)) & 1;
            const uint32_t room = (data[1] >> (i % 8)) & 2 ? MAX_MESSAGE_SIZE : small_room;
            std::vector<uint8_t> buffer(room);
            uint32_t got = room;
            const int delivered = sp.PrivateReceive(buffer.data(), &got, mode);
            if (delivered && (got > room || got < MESSAGE_STUB_SIZE))
                __builtin_trap();
            if (!delivered && got > MAX_MESSAGE_SIZE)
                __builtin_trap(); // such a frame is dropped, never kept
            if (!delivered && got == 0 && serial_handler().Received(0) == 0 &&
                serial_handler().Port(0).line->next_delivery() == platform::NO_DELIVERY)
                break;
        }
    }
    fuzz::far_end().reset();
    return 0;
}
