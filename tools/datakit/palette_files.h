// The palette files of the data set and the translucency tables made from
// them. Every screen of the set uses the one game palette, so the tables
// the program keeps by file name alone agree whichever screen built them.
#pragma once
#include "tools/datakit/data_set.h"

namespace datakit {

// The panel pictures whose palette (".pal") the set holds.
extern const char* const PANEL_PALETTES[];

// "data/mpalette.dat" and each picture's ".pal".
void write_palette_files(const DataSet& set);
// "qdata/ghost66.dat" (66 %, packed), "qdata/ghost1.dat" (30 %) and
// "qdata/ghost2.dat" (25 %), as the program would build them.
void write_translucency_tables(const DataSet& set);

} // namespace datakit
