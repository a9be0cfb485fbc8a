// The level settings reader. A settings file (.sam) is text in DOS lines; a
// line holding "#" is a setting: the key runs from the character after the
// "#" to the next white space, the values follow it. A key names a section,
// an optional row in square brackets and one or more fields joined by dots:
//   #towns[2].StartCash.IllRate 40000 5
// stores 40000 under towns.StartCash and 5 under towns.IllRate, row 2.
// Everything before the "#" and every line without one is a comment. Each
// key of the key table knows its target table, width, signedness, rows and
// allowed range; a value that a key refuses ends the file (the rest of its
// line is still stored). A level reads its set's common file, then its own.
#pragma once
#include <cstddef>
#include <cstdint>

constexpr int LEVEL_CONFIG_KEY_COUNT = 203;
constexpr int LEVEL_CONFIG_KEY_SIZE = 128;  // the longest key text, with its end
constexpr int LEVEL_CONFIG_LINE_SIZE = 256; // the longest line read
constexpr uint8_t LEVEL_CONFIG_REFUSED = 0xFF;
constexpr const char* DEFAULT_LEVEL_SET = "FULL";

// A key's element width (1, 2 or 4) plus its signedness.
enum LevelConfigType : uint16_t {
    KEY_SIGNED = 8,
    KEY_UNSIGNED = 16,
    KEY_U8 = 1 | KEY_UNSIGNED,
    KEY_S8 = 1 | KEY_SIGNED,
    KEY_U16 = 2 | KEY_UNSIGNED,
    KEY_S16 = 2 | KEY_SIGNED,
    KEY_U32 = 4 | KEY_UNSIGNED,
    KEY_S32 = 4 | KEY_SIGNED,
};

// The tables that keys write into.
enum LevelConfigSection : uint8_t {
    SECTION_EXPERTISE,
    SECTION_OBJECTS,
    SECTION_TOWNS,
    SECTION_ROOMS,
    SECTION_STAFF,
    SECTION_GBV,
    SECTION_WIN_CRITERIA,
    SECTION_LOSE_CRITERIA,
    SECTION_NET_CRITERIA,
    SECTION_POPN,
    SECTION_STAFF_LEVELS,
    SECTION_EMERGENCY_CONTROL,
    SECTION_QUAKE_CONTROL,
    SECTION_COMPUTER,
    SECTION_AWARDS_TROPHIES,
    SECTION_VISUALS,
    SECTION_NON_VISUALS,
    SECTION_VISUALS_AVAILABLE,
    SECTION_COUNT
};

struct LevelConfigKey {
    const char* name; // section, a dot and the field; or a whole array's name
    uint16_t type;    // LevelConfigType
    uint8_t section;  // LevelConfigSection
    uint16_t offset;  // of the field in the section's first row
    uint16_t stride;  // bytes from one element to the next
    uint16_t elements;
    int32_t min;
    uint32_t max; // compared unsigned for unsigned types
};

const LevelConfigKey* level_config_keys();
// The start and size in bytes of a section's table.
uint8_t* level_config_section(int section, uint32_t* size);

// The row number 0..202 of the key, or -1.
int find_level_config_key(const char* key);
// 1 when stored, LEVEL_CONFIG_REFUSED when the key is unknown, the index is
// outside its elements, the value outside its range. An unsigned value
// larger than its field can hold is held at the field's largest value.
int store_level_config_value(const char* key, int32_t value, int32_t index);
// Takes "[n]" out of the key in place and returns n; 0 without brackets.
int32_t parse_key_index(char* key);
// The number of dots in the key: the fields after the section name.
int count_key_fields(const char* key);

// Stores the settings of one line (a line without "#" is a comment); false
// when a value was refused, and the line reader is then asked to stop.
bool read_level_config_line(const char* line);
// Reads one settings file; failures are reported on the console.
void rvf(const char* path);

// The level's settings: the set's common file, then the level's own, then
// the level's disease lists.
void read_level_config(int level);
// "levels/<set><nn>.sam" (nn 00: the set's common file), under the install
// path unless fully installed.
void level_settings_path(char* out, size_t size, const char* set, int level);

// The files that -B and -L name, looked for before anything starts, so that
// a set or level the data does not have ends the program rather than start
// an empty map: the set's common file, and for -L the level's settings file
// and its map. The first one missing is told on the console; false then.
bool chosen_level_files_present();
