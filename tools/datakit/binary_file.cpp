/*
 * Reads and writes whole files as byte vectors; a read yields nothing when the file cannot be
 * opened or reading fails.
 */
#include "tools/datakit/binary_file.h"

#include <fstream>
#include <iterator>

namespace datakit {

std::optional<std::vector<uint8_t>> read_binary_file(const std::string& host_path)
{
    std::ifstream f(host_path, std::ios::binary);
    if (!f)
        return std::nullopt;
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    if (f.bad())
        return std::nullopt;
    return bytes;
}

bool write_binary_file(const std::string& host_path, std::span<const uint8_t> bytes)
{
    // Truncates any existing file, so an empty span leaves an empty file; false when opening or
    // writing fails.
    std::ofstream f(host_path, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(f);
}

} // namespace datakit
