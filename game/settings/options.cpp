#include "game/settings/options.h"

#include <cctype>
#include <climits>
#include <cstdio>
#include <cstring>

#include "game/settings/install_settings.h"
#include "game/settings/player_details.h"
#include "game/settings/text.h"

ShellOptions& shell_options()
{
    static ShellOptions options;
    return options;
}

void shell_options_reset() { shell_options() = ShellOptions{}; }

int32_t parse_decimal(const char* text)
{
    while (*text == ' ' || *text == '\t')
        ++text;
    bool negative = false;
    if (*text == '-' || *text == '+')
        negative = *text++ == '-';
    int64_t value = 0;
    for (; std::isdigit(static_cast<unsigned char>(*text)); ++text) {
        value = value * 10 + (*text - '0');
        if (value > static_cast<int64_t>(INT32_MAX) + 1)
            value = static_cast<int64_t>(INT32_MAX) + 1;
    }
    if (negative)
        value = -value;
    if (value > INT32_MAX)
        value = INT32_MAX;
    return static_cast<int32_t>(value);
}

namespace {

constexpr int LANGUAGE_COUNT = 6;
// What is_safe_path_name asks of a name, for the messages.
constexpr const char* NAME_RULE = "a name is not empty and holds no /, \\, : or ..";

// Levels, saved-game slots and replays are numbered by a byte (of the saved
// game and the hospital records, and of the file names).
bool byte_number(const char* value, uint8_t& out)
{
    const int32_t n = parse_decimal(value);
    if (n < 0 || n > UINT8_MAX)
        return false;
    out = static_cast<uint8_t>(n);
    return true;
}

// -G, -P and -R with a number past a byte are told and ignored.
bool numbered(const char* arg, const char* value, const char* what, uint8_t& out)
{
    if (byte_number(value, out))
        return true;
    console_print("%s is ignored: %s are numbered 0 to %d\n", arg, what, UINT8_MAX);
    return false;
}

void parse_argument(const char* arg)
{
    ShellOptions& o = shell_options();
    const char* p = arg + 1;
    while (*p) {
        const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(*p)));
        const char* value = p + 1;
        switch (letter) {
        case 'B':
            // The level-set name becomes part of file names; the field holds
            // nine characters and a longer name is cut there.
            if (is_safe_path_name(value)) {
                std::snprintf(o.level_set_name, LEVEL_SET_NAME_SIZE, "%s", value);
            } else {
                console_print("%s: that is no level set's name (%s)\n", arg, NAME_RULE);
                o.refused = 1;
            }
            return;
        case 'C': {
            // The language indexes the language files and tables: refuse a
            // number outside them.
            const int32_t language = parse_decimal(value);
            if (language >= 0 && language < LANGUAGE_COUNT) {
                player_details().language = static_cast<uint8_t>(language);
                install_settings().language = static_cast<uint8_t>(language);
            } else {
                console_print("%s is ignored: the languages are 0 to %d\n", arg, LANGUAGE_COUNT - 1);
            }
            return;
        }
        case 'G':
            numbered(arg, value, "the saved games' slots", o.quick_slot);
            return;
        case 'L':
            // A number past a byte names no level; one within it is looked
            // for in the level set before anything starts.
            if (!byte_number(value, o.level_number)) {
                console_print("%s: there is no level %d\n", arg, static_cast<int>(parse_decimal(value)));
                o.refused = 1;
            }
            o.start_at_level = 1;
            o.direct_start = 1;
            return;
        case 'N':
            // The player name becomes part of the save file names.
            if (is_safe_path_name(value))
                copy_upper_case(player_details().name, value, 0, sizeof player_details().name);
            else
                console_print("%s is ignored: that name cannot name the saved games (%s)\n", arg, NAME_RULE);
            return;
        case 'P':
            if (numbered(arg, value, "replays", o.replay_number))
                o.playback_flag = 1;
            return;
        case 'Q':
            o.no_banner = 1;
            return;
        case 'R':
            if (numbered(arg, value, "replays", o.replay_number))
                o.record_flag = 1;
            return;
        case 'S':
            o.direct_start = 1;
            o.level_number = 1;
            return;
        default:
            ++p; // not an option: the next character may be one
            break;
        }
    }
}

} // namespace

void parse_options(int argc, const char* const* argv)
{
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        if (arg && (arg[0] == '-' || arg[0] == '/'))
            parse_argument(arg);
    }
}
