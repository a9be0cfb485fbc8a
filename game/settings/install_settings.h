// The installation settings read from rodadezi.cfg: where the full data set
// lies, how much of it was installed, the language and where saves go.
#pragma once
#include <cstdint>

#include "library/datatable.h"

constexpr int INSTALL_PATH_SIZE = 128;
constexpr int SAVE_PATH_SIZE = 128;

struct InstallSettings {
    char install_path[INSTALL_PATH_SIZE]; // root of the full data set; empty by default
    uint8_t install_type;                 // 1 minimum, 2 medium, 3 full; 0 when not given
    uint8_t language;                     // 0 English .. 5 Swedish
    char save_path[SAVE_PATH_SIZE];       // prefix of every save path; empty = current folder
    uint8_t data_path_hook_installed;     // INSTALL_PATH asked for resolve_data_path
};

InstallSettings& install_settings();
void install_settings_reset();

// Reads "rodadezi.cfg" from the current folder: 1 when read to its end or to
// its fourth line, -1 when missing, unreadable, a line without "=" or an
// unknown key (what was read before stays).
int read_rodadezi_cfg();

// Installs resolve_data_path as the data-table loader's file-name hook.
void install_data_path_hook();

// The path to open for a data-table row: install path + name when the row's
// install level (the upper 16 bits of its flags) is above the install type,
// else the name. A static buffer, also passed to the error log.
const char* resolve_data_path(const char* name, uint32_t flags);
// The same for a data-table row: the data-table loader's file-name hook.
const char* resolve_data_path(const GaDataTable* row);

// What level files and level settings paths begin with: nothing at a full
// install (they lie under the current folder), else the install path.
const char* level_path_prefix();
