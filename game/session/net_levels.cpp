#include "game/session/net_levels.h"

#include <cstdio>
#include <cstring>

#include "game/core/path_names.h"
#include "game/core/players.h"
#include "game/core/session.h"
#include "game/files/level_sets.h"
#include "game/session/lobby.h"
#include "game/session/network_setup.h"
#include "game/settings/install_settings.h"
#include "game/settings/options.h"
#include "game/settings/player_details.h"
#include "game/settings/text.h"
#include "game/sound/sound.h"
#include "game/world/sounds.h"
#include "library/files.h"
#include "library/memory.h"
#include "net/network.h"

NetLevelState& net_level_state()
{
    static NetLevelState state;
    return state;
}

void net_level_state_reset() { net_level_state() = NetLevelState{}; }

namespace {

// From this install type on the levels lie in the current folder.
constexpr uint8_t INSTALL_TYPE_LOCAL_LEVELS = 3;
// A level list is a few hundred bytes; anything far larger is not one.
constexpr int MAX_NET_LEVEL_FILE = 1 << 16;
constexpr int COMMON_SETTINGS = 0;

const char* levels_root()
{
    const InstallSettings& install = install_settings();
    return install.install_type >= INSTALL_TYPE_LOCAL_LEVELS ? "" : install.install_path;
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The level number of a line that starts a level, or -1.
int level_of_line(const char* line)
{
    if (!std::strchr(line, '#') || !is_digit(line[1]) || !is_digit(line[2]))
        return -1;
    return (line[1] - '0') * 10 + (line[2] - '0');
}

// The text, cut to fit the field with its end.
void copy_cut(char* out, size_t size, const char* text)
{
    const size_t length = strnlen(text, size - 1);
    std::memcpy(out, text, length);
    out[length] = '\0';
}

} // namespace

void read_net_levels_text(const char* text)
{
    NetLevelState& s = net_level_state();
    const char digit = static_cast<char>('0' + player_details().language);
    char line[NET_LEVEL_LINE_CHARS + 1];
    int read = 0;
    read_text_line(nullptr, 0, text);
    while (read < NET_LEVELS && read_text_line(line, NET_LEVEL_LINE_CHARS, nullptr)) {
        const int level = level_of_line(line);
        if (level < 0)
            continue;
        NetLevelEntry& e = s.entries[read++];
        e = NetLevelEntry{};
        e.level = static_cast<uint8_t>(level);
        if (!read_text_line(line, NET_LEVEL_LINE_CHARS, nullptr))
            break;
        copy_cut(e.name, sizeof e.name, line);
        // The caption search ends at the first line of the language, or at
        // the first line without "&", which is passed over with it.
        while (read_text_line(line, NET_LEVEL_LINE_CHARS, nullptr) && line[0] == '&') {
            if (line[1] == digit) {
                copy_cut(e.caption, sizeof e.caption, line + 2);
                break;
            }
        }
    }
    s.count = read > 0 ? static_cast<uint8_t>(read) : NET_LEVELS_NONE;
}

void read_net_levels(int players)
{
    char path[INSTALL_PATH_SIZE + 32];
    std::snprintf(path, sizeof path, "%slevels/net%d.dat", levels_root(), players);
    char* text = load_text_file(path, MAX_NET_LEVEL_FILE);
    if (!text)
        return;
    read_net_levels_text(text);
    GaMemoryFree(text);
}

int shown_net_levels()
{
    const uint8_t count = net_level_state().count;
    return count == NET_LEVELS_NONE ? 0 : count;
}

void open_net_level_panel(int players)
{
    read_net_levels(players);
    net_level_state().players = static_cast<uint8_t>(players);
    show_setup_panels(PANEL_NET_LEVEL);
}

void relist_net_levels(int players)
{
    NetLevelState& s = net_level_state();
    if (s.players == players)
        return;
    // A missing list for the players left shows no level rather than the
    // levels of the larger game.
    s.count = NET_LEVELS_NONE;
    read_net_levels(players);
    s.players = static_cast<uint8_t>(players);
}

void net_level_button(int i)
{
    NetLevelState& s = net_level_state();
    if (i < 0 || i >= shown_net_levels())
        return;
    play_sound_effect(SOUND_GENERAL, Sound::CLICK, -1, -1);
    s.level = s.entries[i].level;
    local_lobby_record().code = LOBBY_START;
}

bool level_choice_playable(const LevelChoiceRecord& choice)
{
    const char* end = static_cast<const char*>(std::memchr(choice.level_set, 0, sizeof choice.level_set));
    if (!end || end == choice.level_set || !is_safe_path_name(choice.level_set))
        return false;
    char path[INSTALL_PATH_SIZE + 64];
    for (const int file : {COMMON_SETTINGS, static_cast<int>(choice.level)}) {
        std::snprintf(path, sizeof path, "%slevels/%s%2.2d.sam", level_path_prefix(), choice.level_set, file);
        if (GaFileLengthRnc(path) <= 0)
            return false;
    }
    std::snprintf(path, sizeof path, "%slevels/level.l%d", level_path_prefix(), choice.level);
    return GaFileLengthRnc(path) > 0;
}

bool exchange_level_choice()
{
    NetLevelState& s = net_level_state();
    if (count_network_players() < 2)
        return true;
    LevelChoiceRecord& own = s.choices[local_player() % MAX_PLAYERS];
    own.level = s.level;
    std::memset(own.level_set, 0, sizeof own.level_set);
    std::snprintf(own.level_set, sizeof own.level_set, "%s", shell_options().level_set_name);
    GaNetwork_ChangeExchangeBuffer(s.choices, sizeof(LevelChoiceRecord));
    GaNetwork_Exchange(&own);

    const LevelChoiceRecord host = s.choices[session_state().host_index % MAX_PLAYERS];
    if (!level_choice_playable(host)) {
        stop_network_service();
        network_setup_state().phase = NET_PHASE_IDLE;
        show_network_message(NET_TEXT_LEVEL_REFUSED);
        return false;
    }
    s.level = host.level;
    // The level number is the shell's as in any game: the town map and a
    // parcel's purchase load that level's map (a hospital's level byte
    // says 1 on a network level).
    shell_options().level_number = host.level;
    std::memcpy(shell_options().level_set_name, host.level_set, sizeof host.level_set);
    read_level_set_description(shell_options().level_set_name);
    return true;
}
