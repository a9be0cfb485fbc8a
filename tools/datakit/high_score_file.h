// A writer of the high-score file for tests and fixtures: two tables of
// ten rows, each row a name in a 32-byte zero-filled field and a signed
// 32-bit little-endian score; the first table's rows, then the second's.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace datakit {

struct HighScoreEntry {
    std::string name; // cut to 31 characters
    int32_t score;
};

// The file's bytes: 20 rows (missing rows are empty names with score 0;
// rows past 20 are left out).
std::vector<uint8_t> high_score_bytes(const std::vector<HighScoreEntry>& rows);
bool write_high_score_file(const std::string& host_path, const std::vector<HighScoreEntry>& rows);

} // namespace datakit
