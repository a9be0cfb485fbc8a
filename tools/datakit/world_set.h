// makedata's "world" generator: every picture and animation of the world
// (people, objects, icons, markers, litter, highlights) put together and
// written at both screen sizes.
#pragma once
#include "tools/datakit/data_set.h"
#include "tools/datakit/world_art.h"

namespace datakit {

// Registers everything the world shows.
void add_world_animations(WorldArt& art, const DataSet& set);

void write_world_art(const DataSet& set);

} // namespace datakit
