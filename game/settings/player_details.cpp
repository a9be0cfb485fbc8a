/*
 * Keeps one PlayerDetails record and one NewGameState for the program, and moves the record to and
 * from the player-details file as raw bytes. Loading takes one of three paths: with no file, the
 * defaults are taken and applied; if the file cannot be opened, nothing changes; otherwise the
 * file is copied over the record, the speed is forced for replays, and the result is applied.
 * Applying pushes the music volume to the sound library and a matching speed preset to the
 * settings hooks. Every file name built here starts from the save base name in NewGameState, which
 * is checked before it goes into a path.
 */
#include "game/settings/player_details.h"

#include <cstdio>
#include <cstring>

#include "game/core/path_names.h"
#include "game/settings/diagnostics.h"
#include "game/settings/install_settings.h"
#include "game/settings/options.h"
#include "game/settings/save_folder.h"
#include "game/settings/settings_hooks.h"
#include "game/settings/text.h"
#include "game/ui/menus.h"
#include "game/ui/screens/save_slots.h"
#include "library/files.h"
#include "library/sound.h"

PlayerDetails& player_details()
{
    // Static storage, so the record starts zero-filled on first use and is shared by every caller.
    static PlayerDetails details;
    return details;
}

// A plain memset is enough because the record is a packed block of bytes and integers with no
// pointers.
void player_details_reset() { std::memset(&player_details(), 0, sizeof(PlayerDetails)); }

void default_player_details()
{
    PlayerDetails& d = player_details();
    // The level-start count is reset with the defaults, so a player who takes defaults starts
    // counting again from 0.
    d.level_start_count = 0;
    d.announcer_option = 0;
    d.music_volume = 127;
    d.second_volume = 127;
    d.third_volume = 127;
    d.sound_on = 1;
    d.announcements_on = 1;
    d.music_on = 1;
    std::memset(d.music_tracks, 0, sizeof d.music_tracks);
    d.interface_option = 1;
    // 25 is SPEED_DEFAULT and one of the presets, so apply_player_details turns it into preset
    // code 40.
    d.game_speed = 25;
    d.menu_option = 2;
    d.autosave_on = 1;
    std::memset(d.room_intro_shown, 0, sizeof d.room_intro_shown);
    std::memset(d.advisor_hints, 0, sizeof d.advisor_hints);
    d.advisor_on = 1;
}

namespace {

// Ramp time handed to GaSoundSetMusicVolume each time the details are applied.
constexpr uint16_t MUSIC_RAMP_MS = 1000;

// The speed presets and the menu codes that choose them.
struct SpeedPreset {
    int16_t speed;
    int code;
};
// Pairs a stored speed with its hook code, e.g. speed 22 gives code 30 and SPEED_MAX gives 50. The
// speeds are all different, so at most one preset matches.
constexpr SpeedPreset SPEED_PRESETS[] = {{1, 10}, {5, 20}, {22, 30}, {25, 40}, {SPEED_MAX, 50}};

} // namespace

bool player_details_path(char* out, int size) { return save_base_path(out, static_cast<size_t>(size), "dt"); }

void apply_player_details()
{
    const PlayerDetails& d = player_details();
    GaSoundSetMusicVolume(MUSIC_RAMP_MS, d.music_volume);
    // All marks are cleared first. When the stored speed matches no preset, they stay clear and
    // the hook is never called.
    for (uint8_t& mark : menu_state().speed_marks)
        mark = 0;
    for (const SpeedPreset& preset : SPEED_PRESETS)
        if (d.game_speed == preset.speed)
            settings_hooks().change_game_speed(preset.code);
}

bool save_player_details()
{
    // Starts empty, so the failure messages print an empty path when no name could be built.
    char path[PLAYER_DETAILS_PATH_SIZE] = "";
    const bool named = player_details_path(path, sizeof path);
    // The folder is made before opening, so a fresh save folder does not make the create fail. Its
    // result is not checked here; the open reports any failure.
    if (named)
        make_folder_for_file(path);
    // An unnamed path takes -1 and so joins the open-failure branch below.
    const int handle = named ? GaFileOpen(path, GA_FILE_CREATE) : -1;
    if (handle < 0) {
        show_screen_message("Cannot open player details file for writing - %s\n", path);
        console_print("Cannot open player details file for writing - %s\n", path);
        return false;
    }
    const int written = GaFileWrite(handle, &player_details(), sizeof(PlayerDetails));
    const bool closed = GaFileClose(handle) == 1;
    // Both the full write and a clean close are needed for true. A short write leaves a partial
    // file behind and returns false.
    return written == static_cast<int>(sizeof(PlayerDetails)) && closed;
}

bool load_player_details()
{
    char path[PLAYER_DETAILS_PATH_SIZE];
    const bool named = player_details_path(path, sizeof path);
    // No usable path or no file: the defaults are written and applied, and false is returned
    // without touching the disk.
    if (!named || GaFileExists(path) != 1) {
        default_player_details();
        apply_player_details();
        return false;
    }
    const int handle = GaFileOpen(path, GA_FILE_READ_ONLY);
    // On an open failure the record keeps its current values, nothing is applied and the save
    // slots are not rescanned.
    if (handle < 0) {
        show_screen_message("Cannot open an existing player details file - %s\n", path);
        return false;
    }
    // A short file fills the record as far as it goes.
    PlayerDetails read = player_details();
    // Example: a 60-byte file replaces bytes 0 to 59 and leaves the other 32 bytes as they were. A
    // read of 0 or less copies nothing.
    const int got = GaFileRead(handle, &read, sizeof read);
    if (got > 0)
        std::memcpy(&player_details(), &read, static_cast<size_t>(got));
    // The name is used as a string: it ends within its field.
    player_details().name[sizeof(PlayerDetails::name) - 1] = '\0';
    // When the close fails, the record already holds the file's bytes but they are not applied and
    // the slots are not rescanned.
    if (GaFileClose(handle) != 1) {
        show_screen_message("Error closing file after reading from it\n");
        return false;
    }
    // A replay's recording and its playback start at one speed: the speed
    // decides how many ticks a frame runs, and the file's speed may have
    // been written by the recording itself (a save, or the save on leaving
    // the level), after it started.
    const ShellOptions& o = shell_options();
    if (o.record_flag || o.playback_flag)
        player_details().game_speed = SPEED_DEFAULT;
    apply_player_details();
    // The menus tick the slots of this player's saved games.
    scan_save_slots();
    return true;
}

bool walls_cut_away() { return player_details().interface_option != 0; }

bool take_room_intro(int room_kind)
{
    uint8_t* marks = player_details().room_intro_shown;
    // Kinds 1 to 30 map to marks 0 to 29, e.g. kind 30 uses mark 29. Kind 0, kind 31 and an
    // already marked kind all return false without writing.
    if (room_kind < 1 || room_kind > static_cast<int>(sizeof player_details().room_intro_shown) || marks[room_kind - 1])
        return false;
    marks[room_kind - 1] = 1;
    return true;
}

NewGameState& new_game_state()
{
    static NewGameState state;
    return state;
}

// Assigning a value-initialised state empties the save base name, which save_base_name_safe then
// refuses.
void new_game_state_reset() { new_game_state() = NewGameState{}; }

namespace {

constexpr char SAVE_FOLDER[] = "save/";
constexpr char SAVE_SUFFIX[] = ".h";

// "save/<name>.h" with a name that cannot leave the save folder.
bool save_base_name_safe(const char* base)
{
    // sizeof counts the terminator, hence the minus one: 5 for the folder and 2 for the suffix.
    const size_t folder = sizeof SAVE_FOLDER - 1;
    const size_t suffix = sizeof SAVE_SUFFIX - 1;
    const size_t length = strnlen(base, SAVE_BASE_NAME_SIZE);
    // A length of 16 means no terminator within the field. A length of 7 or less leaves no room
    // for a name between "save/" and ".h".
    if (length == SAVE_BASE_NAME_SIZE || length <= folder + suffix)
        return false;
    if (std::strncmp(base, SAVE_FOLDER, folder) != 0 || std::strcmp(base + length - suffix, SAVE_SUFFIX) != 0)
        return false;
    char name[SAVE_BASE_NAME_SIZE];
    // Copies only the part between prefix and suffix: "save/AB.h" has length 9, so 9 - 5 - 2 = 2
    // characters from offset 5, giving "AB".
    std::snprintf(name, sizeof name, "%.*s", static_cast<int>(length - folder - suffix), base + folder);
    return is_safe_path_name(name);
}

} // namespace

bool save_base_path(char* out, size_t size, const char* ending)
{
    const char* base = new_game_state().save_base_name;
    if (!save_base_name_safe(base))
        return false;
    const int n = std::snprintf(out, size, "%s%s%s", install_settings().save_path, base, ending);
    // snprintf returns the length it wanted, so a result of size or more means the path was cut,
    // and is refused like an error.
    return n > 0 && static_cast<size_t>(n) < size;
}
