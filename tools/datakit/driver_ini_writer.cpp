/*
 * Builds the text of a sound driver record in INI style and writes it to a host file. Every line
 * ends in CRLF. A negative io, IRQ or DMA value leaves that key out, and the values all start at
 * column 14, like the two name lines.
 */
#include "tools/datakit/driver_ini_writer.h"

#include <cstdio>
#include <span>

#include "tools/datakit/binary_file.h"

namespace datakit {

std::string format_driver_ini(const DriverRecordFile& r)
{
    std::string text = "; Sound driver record\r\n";
    text += "DEVICE_NAME   " + r.device_name + "\r\n";
    text += "DRIVER_NAME   " + r.driver_name + "\r\n";
    char line[64];
    if (r.io >= 0) {
        // The I/O address is written in hex, so io 0x220 becomes "IO_ADDR       220".
        std::snprintf(line, sizeof line, "IO_ADDR       %X\r\n", static_cast<unsigned>(r.io));
        text += line;
    }
    const struct {
        const char* key;
        int value;
    } numbers[] = {{"IRQ", r.irq}, {"DMA_8_BIT", r.dma_8_bit}, {"DMA_16_BIT", r.dma_16_bit}};
    for (const auto& n : numbers)
        if (n.value >= 0) {
            // The key is padded to 13 characters plus one space, so irq 5 gives "IRQ           5".
            std::snprintf(line, sizeof line, "%-13s %d\r\n", n.key, n.value);
            text += line;
        }
    return text;
}

bool write_driver_ini(const std::string& host_path, const DriverRecordFile& r)
{
    const std::string text = format_driver_ini(r);
    // The string's bytes are written as they are, and the result is the write's success.
    return write_binary_file(host_path, std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

} // namespace datakit
