/*
 * Builds the settings text as KEY=VALUE lines and writes it unchanged to a host file.
 */
#include "tools/datakit/install_settings.h"

#include <fstream>

namespace datakit {

std::string format_rodadezi_cfg(const InstallSettingsFile& s)
{
    std::string out;
    auto line = [&out](const char* key, const std::string& value) { out += std::string(key) + "=" + value + "\r\n"; };
    line("INSTALL_PATH", s.install_path);
    line("INSTALL_TYPE", s.install_type);
    line("LANGUAGE", s.language);
    if (!s.save_override.empty())
        line("SAVE_OVERRIDE", s.save_override);
    return out;
}

bool write_rodadezi_cfg(const std::string& host_path, const InstallSettingsFile& s)
{
    // Binary mode keeps each CR LF as written, and trunc drops any older content.
    std::ofstream f(host_path, std::ios::binary | std::ios::trunc);
    f << format_rodadezi_cfg(s);
    // Returns true only if opening and writing left the stream good.
    return static_cast<bool>(f);
}

} // namespace datakit
