// Writer of the sound kit's driver records, DIG.INI and MDI.INI (format in
// platform/soundkit.h).
#pragma once
#include <string>

namespace datakit {

struct DriverRecordFile {
    std::string device_name;
    std::string driver_name; // e.g. MIXER.DIG, or "None" for no driver
    int io = -1;             // -1: the line is left out (the reader's default)
    int irq = -1;
    int dma_8_bit = -1;
    int dma_16_bit = -1;
};

// The record's text: a comment, then KEY value lines closed by CR LF.
std::string format_driver_ini(const DriverRecordFile& r);
bool write_driver_ini(const std::string& host_path, const DriverRecordFile& r);

} // namespace datakit
