// What the upgrader's tests share: the releases the build generated, the
// rows the old release lacks, and a text's bytes.
#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

inline const std::filesystem::path RELEASES = std::filesystem::path(HOSPITAL_BUILD_DIR) / "releases";

inline bool new_in_new_release(int row) { return (row >= 16 && row <= 41) || row == 70 || row == 71; }

inline std::vector<uint8_t> bytes_of(const std::string& s) { return {s.begin(), s.end()}; }
