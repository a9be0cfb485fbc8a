// Where a person may step from each cell: bit d of a cell's entry is set when
// wall_blocked(column, row, d) is 0. The table follows the map through the
// writers' change log (game/core/map_changes.h): the cells named there and
// their neighbours are worked out again, and the whole table when the map
// was written whole, before the table is read.
#pragma once
#include <cstdint>

// The table brought up to date with the map; null while the map area is not
// taken.
const uint8_t* open_directions();
// One cell's entry worked out from the map itself, as the table holds it.
uint8_t open_directions_of(int cell);
