// The high-score file on arbitrary bytes: the loader takes only a whole
// 720-byte file and leaves the tables as they were otherwise; every name it
// takes ends within its field, and the update then runs on what it read.
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "fuzz_files.h"
#include "game/ui/high_scores.h"
#include "platform/files.h"
#include "tools/datakit/high_score_file.h"

namespace {

const std::vector<uint8_t>& well_formed()
{
    static const std::vector<uint8_t> base = [] {
        std::vector<datakit::HighScoreEntry> rows;
        for (int i = 0; i < 20; ++i)
            rows.push_back({"Row " + std::to_string(i), 1000 * (20 - i)});
        return datakit::high_score_bytes(rows);
    }();
    return base;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool ready = (platform::set_files(platform::make_temp_files()), true);
    if (!ready || size > 4096)
        return 0;
    const std::vector<uint8_t> file = fuzz::file_from(well_formed(), data, size);
    static const bool folder =
        std::filesystem::create_directories(std::filesystem::path(platform::files().host_path("save/x")).parent_path());
    static_cast<void>(folder);
    fuzz::put_file("save/hiscore.dat", file);

    high_score_state_reset();
    const HighScoreState before = high_score_state();
    const int result = load_high_scores();
    const HighScoreState& s = high_score_state();
    if (file.size() != HIGH_SCORE_FILE_SIZE) {
        if (result != -1 || std::memcmp(&before, &s, sizeof before) != 0)
            __builtin_trap();
        return 0;
    }
    if (result != 0)
        __builtin_trap();
    for (const auto& table : s.tables)
        for (const HighScoreRow& row : table)
            if (!std::memchr(row.name, 0, sizeof row.name))
                __builtin_trap();
    HighScoreState copy = s;
    enter_high_score(copy, "Fuzz Hospital", 12345);
    return 0;
}
