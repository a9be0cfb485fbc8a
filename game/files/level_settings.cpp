/*
 * Reads a level set's settings files ("<set><nn>.sam") into the level tables. rvf loads one file
 * and feeds each line to read_level_config_line, which splits "#key[index] values" into key names
 * for store_level_config_value. That function finds the key in level_config_keys, checks the
 * value's range and writes 1, 2 or 4 bytes into the key's section. read_level_config reads the
 * common file 00 and then the level's own file, so the level's values overwrite the common ones.
 * prepare_disease_lists then builds the disease list and the weight sums from the final tables.
 */
#include "game/files/level_settings.h"

#include <cstdio>
#include <cstring>

#include "game/core/rodadezi.h"
#include "game/files/level_file.h"
#include "game/settings/install_settings.h"
#include "game/settings/options.h"
#include "game/settings/text.h"
#include "game/sim/level_tables.h"
#include "game/world/object_types.h"
#include "library/files.h"
#include "library/memory.h"

namespace {

constexpr const char* WHITE_SPACE = " \t\r\n\v\f";
// Room behind a loaded file for unpacking an RNC file in place.
constexpr uint32_t RNC_LEEWAY_ROOM = 255;
constexpr int COMMON_FILE = 0; // the set's common file has level number 0

// The low three bits hold the width in bytes; store_level_config_value accepts only 1, 2 or 4.
int key_width(uint16_t type) { return type & 7; }

bool value_in_range(const LevelConfigKey& k, int32_t value)
{
    if (value < k.min)
        return false;
    // Unsigned keys compare the value with max as unsigned, so a max above the largest int32 still
    // works; a value of -1 that passes min reads as 4294967295 and fails any smaller max.
    if (k.type & KEY_SIGNED)
        return value <= static_cast<int32_t>(k.max);
    return static_cast<uint32_t>(value) <= k.max;
}

// The values of a setting line, one token at a time; a missing value reads
// as 0.
struct ValueReader {
    const char* p;

    // Skips white space, measures the token and parses it, then steps past it; at the end of the
    // line the token is empty and 0 is returned.
    int32_t next()
    {
        p += std::strspn(p, WHITE_SPACE);
        const size_t n = std::strcspn(p, WHITE_SPACE);
        const int32_t value = n ? parse_decimal(p) : 0;
        p += n;
        return value;
    }
};

// Running sums of the weights, held at the largest 16-bit value so that
// they never fall.
void running_sums(const uint16_t* weights, uint16_t* sums, int count)
{
    // A 32-bit total keeps the sum from wrapping before the clamp: weights 40000 and 30000 give
    // sums 40000 and 65535.
    uint32_t total = 0;
    for (int i = 0; i < count; ++i) {
        total += weights[i];
        sums[i] = static_cast<uint16_t>(total > 0xFFFF ? 0xFFFF : total);
    }
}

void prepare_disease_lists()
{
    LevelTables& t = level_tables();
    int count = 0;
    for (int j = 0; j < VISUAL_DISEASES; ++j) {
        // Only visual diseases with a non-zero weight are listed, and each one's machine kind is
        // marked available for the level unless that kind lies outside the object table.
        if (t.visuals[j] == 0)
            continue;
        const int disease = FIRST_VISUAL_DISEASE + j;
        t.disease_list[count++] = static_cast<uint16_t>(disease);
        const uint8_t machine = t.expertise[disease].object_kind;
        if (machine < OBJECT_KIND_COUNT)
            object_types()[machine].AvailableForLevel = 1;
    }
    running_sums(t.visuals, t.visual_sums, VISUAL_DISEASES);

    bool any = false;
    for (uint16_t w : t.non_visuals)
        any = any || w != 0;
    // When every non-visual weight is 0, each becomes 1, so their running sums are not all zero.
    if (!any) {
        for (uint16_t& w : t.non_visuals)
            w = 1;
    }
    // Every non-visual disease is listed, whatever its weight, after the listed visual ones.
    for (int k = 0; k < NON_VISUAL_DISEASES; ++k)
        t.disease_list[count++] = static_cast<uint16_t>(FIRST_NON_VISUAL_DISEASE + k);
    running_sums(t.non_visuals, t.non_visual_sums, NON_VISUAL_DISEASES);

    t.expertise[1].Known = 1;
    t.disease_count = static_cast<uint16_t>(count);
}

} // namespace

void level_settings_path(char* out, size_t size, const char* set, int level)
{
    // "%2.2d" pads to two digits: set "full" and level 3 give "<prefix>levels/full03.sam", and
    // level 0 gives the common file "full00.sam".
    std::snprintf(out, size, "%slevels/%s%2.2d.sam", level_path_prefix(), set, level);
}

bool chosen_level_files_present()
{
    const ShellOptions& o = shell_options();
    const char* set = o.level_set_name[0] ? o.level_set_name : DEFAULT_LEVEL_SET;
    char path[INSTALL_PATH_SIZE + 64];
    // Without a set name the default set is assumed and its common file is not checked.
    if (o.level_set_name[0]) {
        level_settings_path(path, sizeof path, set, COMMON_FILE);
        if (!GaFileExists(path)) {
            console_print("-B%s: there is no level set %s: %s is missing\n", set, set, path);
            return false;
        }
    }
    if (!o.start_at_level)
        return true;
    // Level 0 would read the set's common file as its own: there is none.
    level_map_path(o.level_number, path, sizeof path);
    // Both the map file and the settings file must exist; the message shows the last path checked,
    // the map's when it is the one missing.
    bool present = o.level_number != COMMON_FILE && GaFileExists(path);
    if (present) {
        level_settings_path(path, sizeof path, set, o.level_number);
        present = GaFileExists(path);
    }
    if (!present) {
        console_print("-L%d: level set %s has no level %d: %s is missing\n", o.level_number, set, o.level_number,
                      path);
        return false;
    }
    return true;
}

int find_level_config_key(const char* key)
{
    const LevelConfigKey* keys = level_config_keys();
    // A linear, case-sensitive search for an exact match; -1 when no key matches.
    for (int i = 0; i < LEVEL_CONFIG_KEY_COUNT; ++i) {
        if (std::strcmp(keys[i].name, key) == 0)
            return i;
    }
    return -1;
}

int store_level_config_value(const char* key, int32_t value, int32_t index)
{
    const int row = find_level_config_key(key);
    if (row < 0)
        return LEVEL_CONFIG_REFUSED;
    const LevelConfigKey& k = level_config_keys()[row];
    // A negative index is refused as well: it would write before the table.
    if (index < 0 || index >= k.elements || !value_in_range(k, value))
        return LEVEL_CONFIG_REFUSED;
    const int width = key_width(k.type);
    const bool is_signed = (k.type & KEY_SIGNED) != 0;
    // Besides the width, exactly one of KEY_SIGNED and KEY_UNSIGNED must be set.
    if ((width != 1 && width != 2 && width != 4) || is_signed == ((k.type & KEY_UNSIGNED) != 0))
        return LEVEL_CONFIG_REFUSED;
    // A range that reaches past the field (expertise.StartPrice) holds the
    // value at the field's largest rather than keeping its low bytes.
    uint32_t bits = static_cast<uint32_t>(value);
    // With width 1 a value of 300 is stored as 255; signed values are not clamped, since their
    // range check already bounds them.
    if (!is_signed && width < 4 && bits > (1u << (8 * width)) - 1)
        bits = (1u << (8 * width)) - 1;
    uint32_t size = 0;
    uint8_t* base = level_config_section(k.section, &size);
    const uint32_t at = k.offset + static_cast<uint32_t>(index) * k.stride;
    // The element's place is offset plus index times stride, and all of its bytes must lie within
    // the section.
    if (!base || at + static_cast<uint32_t>(width) > size)
        return LEVEL_CONFIG_REFUSED;
    std::memcpy(base + at, &bits, static_cast<size_t>(width)); // little-endian host
    return 1;
}

bool read_level_config_line(const char* line)
{
    const char* hash = std::strchr(line, '#');
    // A line without "#" holds no setting and counts as stored; text before the "#" is ignored.
    if (!hash)
        return true;
    const char* start = hash + 1;
    const size_t length = std::strcspn(start, WHITE_SPACE);
    ValueReader values{start + length};
    bool stored = true;
    auto store = [&stored](const char* key, int32_t value, int32_t index) {
        if (store_level_config_value(key, value, index) != 1)
            stored = false;
    };
    // A key this long would leave no room for the terminator in the buffer.
    if (length >= static_cast<size_t>(LEVEL_CONFIG_KEY_SIZE)) {
        // Longer than any key can be: refused like an unknown key.
        stored = false;
    } else {
        char key[LEVEL_CONFIG_KEY_SIZE];
        std::memcpy(key, start, length);
        key[length] = '\0';
        // parse_key_index strips "[n]" from the key in place, so the bare name is looked up, and
        // every field of the line uses the same index.
        const int32_t index = parse_key_index(key);
        if (count_key_fields(key) == 0) {
            store(key, values.next(), index);
        } else {
            // "section.FieldA.FieldB": each field takes the next value.
            const char* dot = std::strchr(key, '.');
            // "#sec[2].A.B 10 20" stores 10 into sec.A[2] and 20 into sec.B[2].
            const int section_length = static_cast<int>(dot - key);
            for (const char* field = dot + 1; field;) {
                const char* end = std::strchr(field, '.');
                const int field_length =
                    static_cast<int>(end ? end - field : static_cast<ptrdiff_t>(std::strlen(field)));
                char name[LEVEL_CONFIG_KEY_SIZE];
                std::snprintf(name, sizeof name, "%.*s.%.*s", section_length, key, field_length, field);
                store(name, values.next(), index);
                field = end ? end + 1 : nullptr;
            }
        }
    }
    // One refused value makes the line return false, though the other values on it are still
    // stored.
    if (!stored)
        read_text_line(nullptr, 1, nullptr);
    return stored;
}

int32_t parse_key_index(char* key)
{
    // Without both brackets the index is 0 and the key is left as it was; "a[12]" becomes "a" with
    // index 12, and the memmove carries the terminator along.
    char* open = std::strchr(key, '[');
    if (!open)
        return 0;
    char* close = std::strchr(open, ']');
    if (!close)
        return 0;
    const int32_t index = parse_decimal(open + 1);
    std::memmove(open, close + 1, std::strlen(close + 1) + 1);
    return index;
}

int count_key_fields(const char* key)
{
    int dots = 0;
    for (const char* p = key; *p; ++p)
        dots += *p == '.';
    return dots;
}

void rvf(const char* path)
{
    const int length = GaFileLengthRnc(path);
    if (length < 0) {
        console_print("rvf failed to read %s\n", path);
        return;
    }
    // One byte is added for the TEXT_END terminator and RNC_LEEWAY_ROOM for unpacking in place;
    // loading at most room - 1 bytes keeps the terminator's byte free.
    const uint32_t room = static_cast<uint32_t>(length) + 1 + RNC_LEEWAY_ROOM;
    uint8_t* buffer = static_cast<uint8_t*>(GaMemoryAlloc(room));
    if (!buffer) {
        console_print("rvf failed to alloc %d\n", static_cast<int>(room));
        return;
    }
    const int loaded = GaFileLoadAt(path, buffer, room - 1);
    if (loaded < 0) {
        console_print("rvf failed to load %s\n", path);
        GaMemoryFree(buffer);
        return;
    }
    buffer[loaded] = TEXT_END;

    // Passing the text primes the line reader, which the following calls with null text read from.
    read_text_line(nullptr, 0, reinterpret_cast<const char*>(buffer));
    char line[LEVEL_CONFIG_LINE_SIZE + 1];
    while (read_text_line(line, LEVEL_CONFIG_LINE_SIZE, nullptr))
        read_level_config_line(line);
    GaMemoryFree(buffer);
}

void read_level_config(int level)
{
    // The set's name comes from the command line or a saved game; one that
    // could leave the levels folder is not used.
    const char* set = shell_options().level_set_name;
    if (!set[0] || !is_safe_path_name(set))
        set = DEFAULT_LEVEL_SET;
    char path[INSTALL_PATH_SIZE + 64];
    level_settings_path(path, sizeof path, set, COMMON_FILE);
    // A file that cannot be read only prints a message, and the other file is still read.
    rvf(path);
    level_settings_path(path, sizeof path, set, level);
    rvf(path);
    // The disease lists are built after both files, so they see the final weights.
    prepare_disease_lists();
}
