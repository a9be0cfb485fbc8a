// The patch blocks' LZW encoder, the installer's preparation tool: the
// header (magic, size) and then, over and over, the code of the longest
// string already in the dictionary at the current input position, written
// at the current width, with that string and the byte after it added as
// the next code. The width grows after the code whose addition passes the
// limit (2^w, 4095 at width 12); passing it at width 12 resets the
// dictionary to the single bytes at width 9. The last byte is padded with
// zero bits.
#pragma once
#include <cstdint>
#include <span>
#include <vector>

namespace datakit {

std::vector<uint8_t> lzw_pack(std::span<const uint8_t> data);

} // namespace datakit
