// The command-line options: "-" or "/", the letter in either case, and its
// value attached. Unknown letters are skipped and the next character of the
// same argument is read as a further option.
#pragma once
#include <cstdint>

#include "game/core/path_names.h" // is_safe_path_name

constexpr int LEVEL_SET_NAME_SIZE = 10;

struct ShellOptions {
    char level_set_name[LEVEL_SET_NAME_SIZE]; // -B; read as "FULL" when empty
    uint8_t quick_slot;                       // -G
    uint8_t level_number;                     // -L, 1 by -S
    uint8_t start_at_level;                   // -L
    uint8_t direct_start;                     // -L, -S
    uint8_t replay_number;                    // -P, -R (shared)
    uint8_t record_flag;                      // -R
    uint8_t playback_flag;                    // -P
    uint8_t no_banner;                        // -Q
    uint8_t refused;                          // an option named nothing the game has: it ends at once
};

ShellOptions& shell_options();
void shell_options_reset();

// Reads every argument from the second on. The player name (-N) and the
// language (-C) go into the player details. A value that cannot be used is
// told on the console: one the game can do without is ignored (-C, -N),
// one that names nothing to play sets `refused` (-B, -L).
void parse_options(int argc, const char* const* argv);

// Signed decimal from the leading characters (blanks, a sign, digits); 0
// without digits; held within the 32-bit range.
int32_t parse_decimal(const char* text);
