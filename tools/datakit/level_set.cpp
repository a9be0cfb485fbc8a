/*
 * Turns each level's drawn map and settings sources into the data set's level files, then copies
 * the network level lists. write_level_set handles the main set and then the network set. For each
 * set it writes the common "00.sam" settings first, then, for each listed level, the packed map
 * and that level's numbered settings file. Each map is parsed into a LevelMap, stored, and loaded
 * back through the library's loader for a byte-for-byte comparison. Any parse error or mismatch
 * throws std::runtime_error naming the file.
 */
#include "tools/datakit/level_set.h"

#include <cstdio>
#include <cstring>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/files/level_settings.h"
#include "game/world/level_map.h"
#include "library/files.h"
#include "tools/datakit/level_file_writer.h"
#include "tools/datakit/level_settings_writer.h"

namespace datakit {

namespace {

void write_level_map(const DataSet& set, int level)
{
    const std::string source = "levels/level" + std::to_string(level) + ".map";
    const std::string target = "levels/level.l" + std::to_string(level);
    // The parser fills an existing map, so it is given a fresh empty one for each level.
    auto map = make_empty_level_map();
    std::string why;
    if (!parse_level_source(set.source_text(source), *map, &why))
        throw std::runtime_error(source + ": " + why);
    set.write(target, level_file_stored_bytes(*map));
    // Read back through the library's loader, as the game loads it, into a
    // buffer of the unpacked size alone.
    std::vector<uint8_t> back(sizeof(LevelMap));
    const std::string path = (set.out / target).string();
    // The buffer holds exactly the unpacked size, so the load must both fit in place and return
    // sizeof(LevelMap) bytes that equal the parsed map, the same way the game will load it.
    if (GaFileLoadAt(path.c_str(), back.data(), static_cast<uint32_t>(back.size())) != int(sizeof(LevelMap)) ||
        std::memcmp(back.data(), map.get(), sizeof(LevelMap)) != 0)
        throw std::runtime_error(target + " does not load back as written");
}

void write_settings(const DataSet& set, const std::string& name)
{
    const std::string source = "levels/" + name;
    std::vector<std::string> lines;
    try {
        // The settings reader reports a bad line with std::invalid_argument, which is rethrown
        // here as runtime_error prefixed with the source path so the caller's single handler can
        // report it.
        lines = parse_level_settings_source(set.source_text(source));
    } catch (const std::invalid_argument& e) {
        throw std::runtime_error(source + ": " + e.what());
    }
    set.write(source, make_level_settings(lines));
}

} // namespace

void write_level_set(const DataSet& set)
{
    write_settings(set, std::string(DEFAULT_LEVEL_SET) + "00.sam");
    for (const int level : SAMPLE_LEVELS) {
        write_level_map(set, level);
        char name[32];
        // "%2.2d" pads the level to two digits, so level 3 becomes "<set>03.sam"; for the network
        // set, level 15 gives "NET15.sam".
        std::snprintf(name, sizeof name, "%s%2.2d.sam", DEFAULT_LEVEL_SET, level);
        write_settings(set, name);
    }
    write_settings(set, std::string(NETWORK_LEVEL_SET) + "00.sam");
    for (const int level : NETWORK_LEVELS) {
        write_level_map(set, level);
        char name[32];
        std::snprintf(name, sizeof name, "%s%2.2d.sam", NETWORK_LEVEL_SET, level);
        write_settings(set, name);
    }
    // The lists are the game's own text files, copied as they are.
    for (int players = 2; players <= 4; ++players) {
        const std::string name = "levels/net" + std::to_string(players) + ".dat";
        const std::string text = set.source_text(name);
        // Unlike the settings files, these lists are written byte for byte, with no change to
        // their line ends.
        set.write(name, std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
    }
}

} // namespace datakit
