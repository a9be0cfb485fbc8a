// The installer's reading of rodadezi.cfg on arbitrary text: it reads only
// the bytes it is given, and its answer is always one the installer can
// act on (a language of the six, and a usable state only with a language).
// The same bytes as the file in the current folder take the loader's
// length checks too.
#include <cstdint>
#include <vector>

#include "fuzz_files.h"
#include "platform/files.h"
#include "upgrader/install_config.h"

namespace {

void check(int result, const InstallConfig& c)
{
    if (c.language < 0 || c.language > 5)
        __builtin_trap();
    if (result == 1 && c.state == INSTALL_CONFIG_UNUSABLE)
        __builtin_trap();
    if (result != 1 && (result != -1 || c.state != INSTALL_CONFIG_UNUSABLE))
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool ready = (platform::set_files(platform::make_temp_files()), true);
    if (!ready || size > 4096)
        return 0;
    // An exact-size copy, so reading past the end is caught.
    const std::vector<uint8_t> text(data, data + size);
    InstallConfig parsed;
    check(parse_install_config(text.data(), static_cast<uint32_t>(size), parsed), parsed);

    fuzz::put_file(INSTALL_CONFIG_FILE, text);
    InstallConfig read;
    check(read_install_config(read), read);
    return 0;
}
