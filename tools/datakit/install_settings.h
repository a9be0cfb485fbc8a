// Writer of the installation settings file, rodadezi.cfg.
#pragma once
#include <string>

namespace datakit {

struct InstallSettingsFile {
    std::string install_path;  // root of the full data set, ending in a separator
    std::string install_type;  // "MAXIMUM", "MEDIUM" or "MINIMUM"
    std::string language;      // "ENGLISH", ...
    std::string save_override; // empty: not written
};

// The file's bytes: KEY=VALUE lines, each closed by CR LF.
std::string format_rodadezi_cfg(const InstallSettingsFile& s);
bool write_rodadezi_cfg(const std::string& host_path, const InstallSettingsFile& s);

} // namespace datakit
