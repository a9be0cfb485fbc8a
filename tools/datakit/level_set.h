// The levels of the data set's level set "FULL": each level's map, drawn as
// a character grid in data-src/levels/level<n>.map, becomes the packed
// "levels/level.l<n>", and the settings files "levels/FULL00.sam" (the
// set's common settings) and "levels/FULL<nn>.sam" are written from their
// sources as DOS text; the network set likewise. The map is read back through the library's loader;
// the game's tests read the written files with the game's own readers.
#pragma once

#include "tools/datakit/data_set.h"

namespace datakit {

// The levels of set "FULL" that have a map in data-src/levels/: the
// campaign's twelve levels, and the rat-shooting bonus rounds 13 and 14, one
// of which a won level may lead to.
constexpr int SAMPLE_LEVELS[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14};
// The network set "NET": its common settings "levels/NET00.sam", its levels
// (each with its map and its "NET<nn>.sam"), and the level lists
// "levels/net<players>.dat" for two, three and four players.
constexpr const char* NETWORK_LEVEL_SET = "NET";
// Level 5 is a staff level and levels 13 and 14 are rat-shooting levels
// whatever their settings say, so the network level is 15.
constexpr int NETWORK_LEVELS[] = {15};

// Throws std::runtime_error naming the source and the reason when a map or
// a settings source does not parse.
void write_level_set(const DataSet& set);

} // namespace datakit
