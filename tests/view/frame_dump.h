// Frames the program dumps (HOSPITAL_FRAME_DUMP): an 8-bit uncompressed
// BMP's colour indices, top row first.
#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

// Width, height and pixels are set only when every header check passes; otherwise width stays 0
// and pixels empty, while bytes still holds the file.
struct Dump {
    std::vector<uint8_t> bytes;
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;
    // Row-major, no padding, no bounds check.
    uint8_t at(int x, int y) const { return pixels[static_cast<size_t>(y * width + x)]; }
};

inline uint32_t le32(const std::vector<uint8_t>& b, size_t at)
{
    // Little-endian; the top byte is widened before its 24-bit shift.
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}

inline Dump read_dump(const std::filesystem::path& path)
{
    Dump d;
    std::ifstream in(path, std::ios::binary);
    d.bytes.assign(std::istreambuf_iterator<char>(in), {});
    // 54 bytes are the 14-byte file header plus the 40-byte info header read below.
    if (d.bytes.size() < 54 || d.bytes[0] != 'B' || d.bytes[1] != 'M')
        return d;
    const uint32_t offset = le32(d.bytes, 10);
    const auto w = static_cast<int32_t>(le32(d.bytes, 18));
    const auto h = static_cast<int32_t>(le32(d.bytes, 22));
    const int bits = d.bytes[28] | (d.bytes[29] << 8);
    if (bits != 8 || le32(d.bytes, 30) != 0 || w <= 0 || h == 0)
        return d;
    // A negative height marks rows stored top first.
    const int rows = h < 0 ? -h : h;
    // Stored rows are padded to 4 bytes: width 5 gives stride 8.
    const size_t stride = (static_cast<size_t>(w) + 3) & ~size_t{3};
    if (offset + stride * static_cast<size_t>(rows) > d.bytes.size())
        return d;
    d.width = w;
    d.height = rows;
    d.pixels.resize(static_cast<size_t>(w) * static_cast<size_t>(rows));
    for (int y = 0; y < rows; ++y) {
        // A positive height stores the bottom row first: with 3 rows, output row 0 reads stored
        // row 2.
        const int stored = h > 0 ? rows - 1 - y : y;
        std::copy_n(d.bytes.begin() + static_cast<std::ptrdiff_t>(offset + stride * static_cast<size_t>(stored)), w,
                    d.pixels.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(y) * static_cast<size_t>(w)));
    }
    return d;
}
