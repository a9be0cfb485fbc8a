// Multi-byte values in byte buffers: the one reader and writer of the byte
// orders that files, records and messages use. Little-endian is the game's
// own (the host is little-endian too, and packed records are read in
// place); big-endian appears only in formats that store it (the packer's
// headers, IFF chunk sizes).
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

inline uint16_t read_le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
inline uint32_t read_le32(const uint8_t* p)
{
    return uint32_t{p[0]} | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) | (uint32_t{p[3]} << 24);
}
inline uint16_t read_be16(const uint8_t* p) { return static_cast<uint16_t>((p[0] << 8) | p[1]); }
inline uint32_t read_be32(const uint8_t* p)
{
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}

inline void write_le16(uint8_t* p, uint16_t v)
{
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}
inline void write_le32(uint8_t* p, uint32_t v)
{
    write_le16(p, static_cast<uint16_t>(v));
    write_le16(p + 2, static_cast<uint16_t>(v >> 16));
}
inline void write_be16(uint8_t* p, uint16_t v)
{
    p[0] = static_cast<uint8_t>(v >> 8);
    p[1] = static_cast<uint8_t>(v);
}
inline void write_be32(uint8_t* p, uint32_t v)
{
    write_be16(p, static_cast<uint16_t>(v >> 16));
    write_be16(p + 2, static_cast<uint16_t>(v));
}

// The same at the end of a growing buffer: append_bytes makes room for n
// bytes and returns where they start.
inline uint8_t* append_bytes(std::vector<uint8_t>& out, size_t n)
{
    out.resize(out.size() + n);
    return out.data() + out.size() - n;
}
inline void append_le16(std::vector<uint8_t>& out, uint16_t v) { write_le16(append_bytes(out, 2), v); }
inline void append_le32(std::vector<uint8_t>& out, uint32_t v) { write_le32(append_bytes(out, 4), v); }
inline void append_be16(std::vector<uint8_t>& out, uint16_t v) { write_be16(append_bytes(out, 2), v); }
inline void append_be32(std::vector<uint8_t>& out, uint32_t v) { write_be32(append_bytes(out, 4), v); }
