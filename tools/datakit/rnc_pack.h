// The data kit's RNC method-1 packer: LZ77 over a 32 KB window, coded per
// chunk with three canonical Huffman tables, in the layout the library's
// unpacker (and any other method-1 unpacker) reads.
#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace datakit {

// The packed file's bytes: header (with both check values and the leeway
// that unpacking in place needs) and stream. Empty when the data cannot be
// packed in this format (more than 255 chunks, or a leeway above 255 bytes,
// as very large incompressible data needs) or not with a leeway of at most
// `max_leeway` (what the loader's buffer has beyond the unpacked size);
// `error` then says why.
std::optional<std::vector<uint8_t>> rnc_pack(std::span<const uint8_t> data, std::string* error = nullptr,
                                             int max_leeway = 255);

// Writes the bytes to a host file, RNC-packed when asked; false when they
// cannot be packed or written.
bool write_file_maybe_packed(const std::string& host_path, std::span<const uint8_t> bytes, bool packed);

} // namespace datakit
