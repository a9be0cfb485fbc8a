// The settings room (game/settings/) holds the settings and texts: the player
// details, the command-line options, the install settings, the language file,
// text services and the message line. It may call the view, the interface and
// every room below them; it calls the session through settings_hooks.h.
//
// The player's preferences record: name, volumes, sound and music switches,
// game speed, language, autosave and the interface's first-time flags. It is
// also the player-details file, written and read whole.
#pragma once
#include <cstddef>
#include <cstdint>

constexpr int PLAYER_DETAILS_PATH_SIZE = 256;

#pragma pack(push, 1)
// The game speed in ticks a second: its highest value and the default.
constexpr int16_t SPEED_MAX = 32000;
constexpr int16_t SPEED_DEFAULT = 25;

struct PlayerDetails {
    char name[9];               // zero-ended, capitals when given by -N
    uint16_t level_start_count; // grows at each level start
    uint8_t announcer_option;
    uint8_t music_volume; // 0..127
    uint8_t second_volume;
    uint8_t third_volume;
    uint8_t sound_on;
    uint8_t announcements_on;
    uint8_t music_on;
    uint8_t music_tracks[11];
    uint8_t interface_option; // the Display menu's view option: walls cut away
    int16_t game_speed; // ticks a second, 1..32000
    uint8_t menu_option;
    uint8_t language; // 0 English .. 5 Swedish
    uint8_t autosave_on;
    uint8_t room_intro_shown[30];
    uint8_t advisor_hints[20];
    uint8_t advisor_on;
    // The network set-up's serial settings: each port's interrupt line, the
    // chosen port as a bit (1 << port index) and the chosen baud-rate index.
    uint8_t serial_irq[4];
    uint8_t serial_port_bit;
    uint8_t baud_index;
};
#pragma pack(pop)
static_assert(sizeof(PlayerDetails) == 92);
static_assert(offsetof(PlayerDetails, level_start_count) == 9);
static_assert(offsetof(PlayerDetails, music_volume) == 12);
static_assert(offsetof(PlayerDetails, sound_on) == 15);
static_assert(offsetof(PlayerDetails, music_tracks) == 18);
static_assert(offsetof(PlayerDetails, interface_option) == 29);
static_assert(offsetof(PlayerDetails, game_speed) == 30);
static_assert(offsetof(PlayerDetails, language) == 33);
static_assert(offsetof(PlayerDetails, room_intro_shown) == 35);
static_assert(offsetof(PlayerDetails, advisor_hints) == 65);
static_assert(offsetof(PlayerDetails, advisor_on) == 85);
static_assert(offsetof(PlayerDetails, serial_irq) == 86);
static_assert(offsetof(PlayerDetails, serial_port_bit) == 90);
static_assert(offsetof(PlayerDetails, baud_index) == 91);

PlayerDetails& player_details();
// Zeroes the whole record (start-up clears it before taking the defaults).
void player_details_reset();

// Writes the defaults; the name, the language and the serial settings are
// kept.
void default_player_details();

// The player-details file: save path + save base name + "dt". False when
// the save base name is not safe in a path.
bool player_details_path(char* out, int size);
// The music volume with a 1000 ms ramp, the menu marks cleared, and the
// stored speed when it is one of the presets (1, 5, 22, 25, 32000); any
// other speed is kept as it is.
void apply_player_details();
// True when all 92 bytes were written.
bool save_player_details();
// True when an existing file was read and applied; false when the defaults
// were taken (no file) or the file could not be read.
bool load_player_details();

// The view option of the Display menu (interface_option, on by default):
// walls drawn shortened, so that what stands behind them shows.
bool walls_cut_away();
// True the first time it is asked for a room kind (1 to 30, mark kind - 1
// of room_intro_shown), which is then marked: the kind's introduction shows
// once for the player, across levels and runs. False for a kind outside.
bool take_room_intro(int room_kind);

// The base of the player's save files, "save/<player name>.h", set when a
// game starts.
constexpr int SAVE_BASE_NAME_SIZE = 16; // "save/" + an 8-letter name + ".h"

struct NewGameState {
    char save_base_name[SAVE_BASE_NAME_SIZE]; // "save/<player name>.h"
};

NewGameState& new_game_state();
void new_game_state_reset();

// Save path + save base name + `ending`. False when the save base name is
// not "save/<name>.h" with a name that is safe in a path, or the path does
// not fit.
bool save_base_path(char* out, size_t size, const char* ending);
