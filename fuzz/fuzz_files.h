// What the harnesses that read files share: the input as a file of its own
// or as changes to a well-formed one, and writing it where the loader looks.
#pragma once
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <vector>

#include "platform/files.h"

namespace fuzz {

// The input's first byte chooses: even, the input is the file; odd, the
// rest is a list of {u16 offset, byte} changes to the well-formed `base`.
inline std::vector<uint8_t> file_from(const std::vector<uint8_t>& base, const uint8_t* data, size_t size)
{
    if (size == 0 || !(data[0] & 1))
        return std::vector<uint8_t>(data, data + size);
    std::vector<uint8_t> file = base;
    for (size_t i = 1; i + 2 < size; i += 3) {
        const size_t at = (size_t{data[i]} | size_t{data[i + 1]} << 8) % file.size();
        file[at] = data[i + 2];
    }
    return file;
}

// Writes the bytes at a DOS path of the current file system.
inline void put_file(const char* name, const std::vector<uint8_t>& bytes)
{
    std::ofstream(platform::files().host_path(name), std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

} // namespace fuzz
