// Whole binary files on host paths, for the data kit's writers and tools.
#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace datakit {

std::optional<std::vector<uint8_t>> read_binary_file(const std::string& host_path);
bool write_binary_file(const std::string& host_path, std::span<const uint8_t> bytes);

} // namespace datakit
