// The installation settings file, rodadezi.cfg, as the upgrade installer
// reads it: KEY=VALUE lines, of which it wants LANGUAGE within the first
// four, and heeds INSTALL_TYPE only before it.
#pragma once
#include <cstdint>

constexpr uint32_t INSTALL_CONFIG_BUFFER_SIZE = 1024;
constexpr int INSTALL_CONFIG_LINES = 4;
constexpr char INSTALL_CONFIG_FILE[] = "rodadezi.cfg";

// InstallConfigState.
enum InstallConfigState : int32_t {
    INSTALL_CONFIG_USABLE = 0,
    INSTALL_CONFIG_UNUSABLE = 1, // missing, unreadable, too long or incomplete
    INSTALL_CONFIG_NOT_FULL = 2, // not a full installation
};

struct InstallConfig {
    int32_t language = 0;
    int32_t state = INSTALL_CONFIG_USABLE;
};

// Reads the text of the file: 1 when LANGUAGE was read (state 0, or 2 when
// an INSTALL_TYPE before it named a smaller installation), else -1 with
// state 1. Each line loses its line feed and the byte before it (the
// carriage return of a CR LF line); the text may hold any bytes.
int parse_install_config(const uint8_t* text, uint32_t length, InstallConfig& config);

// Loads rodadezi.cfg from the current folder and reads it. A file that is
// missing, unreadable, empty or longer than the 1024-byte buffer (on disk
// or once unpacked) leaves state 1 and -1.
int read_install_config(InstallConfig& config);
