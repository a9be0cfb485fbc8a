// The level settings reader on arbitrary text, line by line as it reads a
// file: every store lands inside a key's table, so the bytes around the
// tables (the month lengths, the derived values) never change.
#include <cstdint>
#include <cstring>
#include <vector>

#include "game/files/level_settings.h"
#include "game/settings/text.h"
#include "game/sim/level_tables.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 16))
        return 0;
    level_tables_reset();
    text_reader_state_reset();
    const LevelTables before = level_tables();
    std::vector<char> text(data, data + size);
    text.push_back(static_cast<char>(TEXT_END));
    read_text_line(nullptr, 0, text.data());
    char line[LEVEL_CONFIG_LINE_SIZE + 1];
    while (read_text_line(line, LEVEL_CONFIG_LINE_SIZE, nullptr))
        read_level_config_line(line);
    const LevelTables& after = level_tables();
    if (std::memcmp(before.month_lengths, after.month_lengths, sizeof before.month_lengths) != 0 ||
        std::memcmp(before.disease_list, after.disease_list, sizeof before.disease_list) != 0 ||
        before.start_cash != after.start_cash)
        __builtin_trap();
    return 0;
}
