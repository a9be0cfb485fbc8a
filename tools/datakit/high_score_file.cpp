/*
 * Lays out the high-score file as 20 zero-filled rows of 36 bytes, fills one row per given entry
 * and passes the bytes to write_binary_file.
 */
#include "tools/datakit/high_score_file.h"

#include <algorithm>

#include "tools/datakit/binary_file.h"

namespace datakit {

namespace {

constexpr size_t ROWS = 20;
constexpr size_t NAME = 32;
constexpr size_t ROW = NAME + 4;

} // namespace

std::vector<uint8_t> high_score_bytes(const std::vector<HighScoreEntry>& rows)
{
    std::vector<uint8_t> bytes(ROWS * ROW, 0);
    for (size_t i = 0; i < std::min(ROWS, rows.size()); ++i) {
        uint8_t* row = bytes.data() + i * ROW;
        const std::string& name = rows[i].name;
        // At most 31 bytes are copied, so a zero always ends the name.
        std::copy_n(name.begin(), std::min(name.size(), NAME - 1), row);
        const auto score = static_cast<uint32_t>(rows[i].score);
        // Low byte first: a score of 1000 (0x3E8) gives E8 03 00 00.
        for (size_t b = 0; b < 4; ++b)
            row[NAME + b] = static_cast<uint8_t>(score >> (8 * b));
    }
    return bytes;
}

bool write_high_score_file(const std::string& host_path, const std::vector<HighScoreEntry>& rows)
{
    return write_binary_file(host_path, high_score_bytes(rows));
}

} // namespace datakit
