// The network level list on arbitrary files, read as the set-up reads
// "levels/net2.dat": at most six levels, each name and caption ended within
// its field, and a count that is the number read, none, or the list as it
// was (empty) when the file is empty.
#include <cstdint>
#include <cstring>
#include <vector>

#include "fuzz_files.h"
#include "game/session/net_levels.h"
#include "game/settings/install_settings.h"
#include "game/settings/player_details.h"
#include "game/settings/text.h"
#include "library/files.h"
#include "library/memory.h"
#include "platform/files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool ready = [] {
        platform::set_files(platform::make_temp_files());
        GaMemoryStateReset();
        GaDirCreate("levels");
        return GaMemorySetup() == 1;
    }();
    if (!ready || size > (1u << 16))
        return 0;
    install_settings_reset();
    install_settings().install_type = 3; // the current folder
    text_reader_state_reset();
    net_level_state_reset();
    player_details().language = size ? data[0] % 6 : 0;
    fuzz::put_file("levels/net2.dat", std::vector<uint8_t>(data, data + size));
    read_net_levels(2);
    const NetLevelState& s = net_level_state();
    // 0 stays when the file is empty (it is not read).
    if (s.count != NET_LEVELS_NONE && s.count > NET_LEVELS)
        __builtin_trap();
    for (int i = 0; i < shown_net_levels(); ++i) {
        if (!std::memchr(s.entries[i].name, 0, sizeof s.entries[i].name) ||
            !std::memchr(s.entries[i].caption, 0, sizeof s.entries[i].caption) || s.entries[i].level > 99)
            __builtin_trap();
    }
    return 0;
}
