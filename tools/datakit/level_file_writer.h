// Writer of level files ("levels/level.l<n>": the LevelMap record, RNC-
// packed) and the reader of their source, a map drawn as a character grid:
//
//     # comments and blank lines are passed over
//     players 1
//     scroll 4 4 123 123          lowest and highest scroll cell, as x y x y
//     walls 82 83                 north-edge and west-edge wall codes
//     legend . floor 3 parcel 0 outside   # a comment to the line's end
//     legend # floor 17 parcel 1
//     legend D floor 17 parcel 1 doorway
//     legend E floor 3 parcel 0 outside entrance 0
//     legend S floor 17 parcel 1 start 0
//     legend H floor 5 parcel 1 outside helipad 0
//     legend b floor 17 parcel 1 object 2 0
//     legend T floor 1 parcel 1 outside north 160
//     map
//     ... 128 lines of 128 characters ...
//
// Each legend line gives a character a floor code, a parcel number and
// optionally: `outside` (owner bit 4), `doorway` (no wall on its edges),
// `entrance p` (one of player p's four entrances, taken in reading order),
// `start p`, `helipad p`, `object kind orientation`, and `north code` or
// `west code` (an edge piece of the cell's own: a fence, a tree). A wall
// (the codes of `walls`) stands on every edge between an inside and an
// outside cell unless one of the two is a doorway; a cell's own edge
// pieces take the place of walls.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/world/level_map.h"

namespace datakit {

// An empty map: every cell floor 0, parcel 0, no edges.
std::unique_ptr<LevelMap> make_empty_level_map();

// A plain one-player map for fixtures: entrances at cells 1000..1003,
// start cell 2000, helipad 3000, scroll cells 129 and 16254, every cell
// floor 1 on parcel 1.
std::unique_ptr<LevelMap> make_one_player_level_map();

// The record's bytes as the game reads them once unpacked.
std::vector<uint8_t> level_file_bytes(const LevelMap& map);

// False, with the line and the reason in `error`, when the source does not
// parse: an unknown word, a character without a legend, a map that is not
// 128 x 128, more than four entrances for a player, a player without a
// start cell, a value outside its field.
bool parse_level_source(std::string_view text, LevelMap& map, std::string* error);

// The file's bytes as stored: RNC-packed when they unpack in place within
// the level's block, which holds the unpacked size and nothing beyond it
// (leeway 0), else as they are.
std::vector<uint8_t> level_file_stored_bytes(const LevelMap& map);

// Writes the file, stored as above unless asked to leave it unpacked.
bool write_level_file(const std::string& host_path, const LevelMap& map, bool packed = true);

} // namespace datakit
