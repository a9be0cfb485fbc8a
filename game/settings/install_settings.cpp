#include "game/settings/install_settings.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "game/settings/player_details.h"
#include "library/errorlog.h"
#include "library/files.h"
#include "library/install_language.h"
#include "library/memory.h"

InstallSettings& install_settings()
{
    static InstallSettings settings;
    return settings;
}

void install_settings_reset() { install_settings() = InstallSettings{}; }

namespace {

// Copies a value into a fixed field, cut to fit.
void copy_field(char* field, int size, const char* value)
{
    std::snprintf(field, static_cast<size_t>(size), "%s", value);
}

int lower(char c) { return std::tolower(static_cast<unsigned char>(c)); }

uint8_t language_from_value(const char* value)
{
    return static_cast<uint8_t>(install_language_from_letters(value[0], value[0] ? value[1] : '\0'));
}

// One KEY=VALUE line; false ends the reading with -1.
bool apply_line(char* line)
{
    char* equals = std::strchr(line, '=');
    if (!equals)
        return false;
    *equals = '\0';
    const char* key = line;
    const char* value = equals + 1;
    InstallSettings& s = install_settings();
    if (std::strcmp(key, "INSTALL_PATH") == 0) {
        copy_field(s.install_path, INSTALL_PATH_SIZE, value);
        install_data_path_hook();
    } else if (std::strcmp(key, "INSTALL_TYPE") == 0) {
        // MAXIMUM, MEDIUM, MINIMUM differ in their second letter. A value of
        // one character has its terminator there, which matches none.
        switch (lower(value[0] ? value[1] : '\0')) {
        case 'a':
            s.install_type = 3;
            break;
        case 'e':
            s.install_type = 2;
            break;
        case 'i':
            s.install_type = 1;
            break;
        default:
            break;
        }
    } else if (std::strcmp(key, "LANGUAGE") == 0) {
        s.language = language_from_value(value);
        player_details().language = s.language;
    } else if (std::strcmp(key, "SAVE_OVERRIDE") == 0) {
        copy_field(s.save_path, SAVE_PATH_SIZE, value);
    } else {
        return false;
    }
    return true;
}

} // namespace

int read_rodadezi_cfg()
{
    const char* name = "rodadezi.cfg";
    const int length = GaFileLength(name);
    if (length < 0)
        return -1;
    // One byte more than the file, so that a last line without LF still ends
    // inside the buffer.
    auto* buffer = static_cast<char*>(GaMemoryAlloc(static_cast<uint32_t>(length) + 1));
    if (!buffer)
        return -1;
    // Sized: a packed file whose unpacked bytes do not fit is refused.
    if (length > 0 && GaFileLoadAt(name, buffer, static_cast<uint32_t>(length) + 1) < 0) {
        GaMemoryFree(buffer);
        return -1;
    }
    buffer[length] = '\0';

    int result = 1;
    int position = 0;
    for (int lines = 0; lines < 4 && position < length - 1; ++lines) {
        char* line = buffer + position;
        int end = position;
        while (end < length && buffer[end] != '\n')
            ++end;
        if (end < length) {
            // The LF and the CR before it end the line; a line without CR
            // loses its last character.
            buffer[end] = '\0';
            if (end > position)
                buffer[end - 1] = '\0';
            position = end + 1;
        } else {
            position = length;
        }
        if (!apply_line(line)) {
            result = -1;
            break;
        }
    }
    GaMemoryFree(buffer);
    return result;
}

void install_data_path_hook()
{
    install_settings().data_path_hook_installed = 1;
    GaDataLoadSetModifyFilenameFunction(resolve_data_path);
}

const char* resolve_data_path(const char* name, uint32_t flags)
{
    static char path[INSTALL_PATH_SIZE + 256];
    const InstallSettings& s = install_settings();
    const uint32_t install_level = flags >> 16;
    if (install_level > s.install_type)
        std::snprintf(path, sizeof path, "%s%s", s.install_path, name);
    else
        std::snprintf(path, sizeof path, "%s", name);
    GaErrorLog("%s\n", path);
    return path;
}

const char* level_path_prefix()
{
    const InstallSettings& s = install_settings();
    return s.install_type == 3 ? "" : s.install_path;
}

const char* resolve_data_path(const GaDataTable* row)
{
    // The row's flags and install level are its 32-bit flags word: the
    // level is the upper half.
    char name[sizeof row->name + 1] = {};
    std::memcpy(name, row->name, sizeof row->name);
    return resolve_data_path(name, row->flags | (uint32_t(row->install_level) << 16));
}
