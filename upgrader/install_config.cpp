/*
 * Loads rodadezi.cfg into a zero-filled static buffer and scans its first four lines for LANGUAGE.
 * read_install_config checks both lengths and loads the file, then parse_install_config fills the
 * caller's config. Parsing only sets state to 2 or 1, so a usable result relies on the config's
 * starting state.
 */
#include "upgrader/install_config.h"

#include <cctype>
#include <cstring>
#include <string_view>

#include "library/files.h"
#include "library/install_language.h"

namespace {

// The cast keeps bytes above 127 from reaching tolower as negative values, which it does not
// accept.
int lower(char c) { return std::tolower(static_cast<unsigned char>(c)); }

// The language a LANGUAGE value names, by its first letters.
int32_t language_of(std::string_view value)
{
    // Missing letters are passed as '\0': "E" gives 'E' and '\0'.
    return install_language_from_letters(value.empty() ? '\0' : value[0], value.size() > 1 ? value[1] : '\0');
}

} // namespace

int parse_install_config(const uint8_t* text, uint32_t length, InstallConfig& config)
{
    const std::string_view all(reinterpret_cast<const char*>(text), length);
    size_t at = 0;
    // A last remainder of a single byte is not read as a line.
    for (int line = 0; line < INSTALL_CONFIG_LINES && at + 1 < all.size(); ++line) {
        size_t end = all.find('\n', at);
        if (end == std::string_view::npos)
            end = all.size();
        // The line feed and the byte before it go.
        const std::string_view content = all.substr(at, end > at ? end - at - 1 : 0);
        at = end + 1;

        const size_t equals = content.find('=');
        if (equals == std::string_view::npos)
            break;
        const std::string_view key = content.substr(0, equals);
        const std::string_view value = content.substr(equals + 1);
        if (key == "INSTALL_PATH")
            continue;
        if (key == "INSTALL_TYPE") {
            // Only the value's second byte counts, in any case: "xE" and "xi" mark a smaller
            // installation, while "FULL" ('u') leaves state alone.
            const int kind = value.size() > 1 ? lower(value[1]) : 0;
            if (kind == 'e' || kind == 'i')
                config.state = INSTALL_CONFIG_NOT_FULL;
            continue;
        }
        if (key == "LANGUAGE") {
            config.language = language_of(value);
            // The scan ends here, so lines after LANGUAGE are never read.
            return 1;
        }
        break; // any other key
    }
    config.state = INSTALL_CONFIG_UNUSABLE;
    return -1;
}

int read_install_config(InstallConfig& config)
{
    // Room for the unpacking of a packed file in place.
    static uint8_t buffer[INSTALL_CONFIG_BUFFER_SIZE + 256];
    const int on_disk = GaFileLength(INSTALL_CONFIG_FILE);
    const int loaded_size = GaFileLengthRnc(INSTALL_CONFIG_FILE);
    int loaded = -1;
    if (on_disk > 0 && loaded_size > 0 && static_cast<uint32_t>(on_disk) <= INSTALL_CONFIG_BUFFER_SIZE &&
        static_cast<uint32_t>(loaded_size) <= INSTALL_CONFIG_BUFFER_SIZE) {
        std::memset(buffer, 0, sizeof buffer);
        loaded = GaFileLoadAt(INSTALL_CONFIG_FILE, buffer, sizeof buffer);
    }
    // An empty load fails like a missing file.
    if (loaded <= 0) {
        config.state = INSTALL_CONFIG_UNUSABLE;
        return -1;
    }
    return parse_install_config(buffer, static_cast<uint32_t>(loaded), config);
}
