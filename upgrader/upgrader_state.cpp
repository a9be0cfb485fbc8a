/*
 * Keeps the one installer state in a function-local static, and sets each field back to its
 * starting value for a new run.
 */
#include "upgrader/upgrader_state.h"

#include <cstring>

UpgraderState& upgrader_state()
{
    static UpgraderState s;
    return s;
}

void upgrader_state_reset(const ReleaseData& release)
{
    UpgraderState& s = upgrader_state();
    s.config = InstallConfig{};
    s.installed_kind = INSTALLED_UNKNOWN;
    s.last_size = 0;
    s.workspace = nullptr;
    s.release = &release;
    std::memset(s.file_buffer, 0, sizeof s.file_buffer);
}
