// modem.ini on arbitrary files: each of the four modem strings stays ended
// within its 81 bytes, and a string the file does not replace keeps its
// default.
#include <cstdint>
#include <cstring>
#include <vector>

#include "fuzz_files.h"
#include "game/session/network_setup.h"
#include "game/settings/text.h"
#include "library/memory.h"
#include "platform/files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool ready = [] {
        platform::set_files(platform::make_temp_files());
        GaMemoryStateReset();
        return GaMemorySetup() == 1;
    }();
    if (!ready || size > (1u << 16))
        return 0;
    text_reader_state_reset();
    network_setup_state_reset();
    fuzz::put_file("modem.ini", std::vector<uint8_t>(data, data + size));
    read_modem_ini();
    for (const auto& s : network_setup_state().modem_strings)
        if (!std::memchr(s, 0, sizeof s) || std::strlen(s) > MODEM_STRING_CHARS)
            __builtin_trap();
    // Without any "=" nothing changes.
    if (!std::memchr(data, '=', size) && std::strcmp(network_setup_state().modem_strings[MODEM_INIT], "ATZ") != 0)
        __builtin_trap();
    return 0;
}
