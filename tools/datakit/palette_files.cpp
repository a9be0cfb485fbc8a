/*
 * Writes the data set's palette files and translucency tables, all from its one game palette. The
 * main palette file comes first, then one ".pal" for each panel picture in a nullptr-terminated
 * list. Last come three ghost tables, built from that palette at fixed percentages.
 */
#include "tools/datakit/palette_files.h"

#include <vector>

#include "library/translucency.h"

namespace datakit {

const char* const PANEL_PALETTES[] = {
    "qdata/load01v", "qdata/title01v", "qdata/main01m",  "qdata/pref01v",  "qdata/cred01v",
    "qdata/stat01v", "qdata/pol01v",   "qdata/res01v",   "qdata/bank01v",  "qdata/drugn01v",
    "qdata/town01v", "qdata/bid01v",   "qdata/fame01v",  "qdata/award01v", "qdata/award02v",
    "qdata/rep01v",  "qdata/graph01v", "qdata/staff01v", "qdata/fax01v",   nullptr,
};

void write_palette_files(const DataSet& set)
{
    set.write("data/mpalette.dat", set.palette.rgb);
    // Walks the list up to its terminating nullptr; each entry gets the same RGB data as the main
    // palette file.
    for (const char* const* p = PANEL_PALETTES; *p; ++p)
        set.write(std::string(*p) + ".pal", set.palette.rgb);
}

void write_translucency_tables(const DataSet& set)
{
    const struct {
        const char* file;
        uint8_t percent;
        bool packed;
    } tables[] = {
        {"qdata/ghost66.dat", 66, true},
        {"qdata/ghost1.dat", 30, false},
        {"qdata/ghost2.dat", 25, false},
    };
    std::vector<uint8_t> table(GA_GHOST_TABLE_SIZE);
    for (const auto& t : tables) {
        GaGhostTableBuild(table.data(), set.palette.rgb.data(), t.percent);
        // Read into the table itself: no room beyond it.
        set.write(t.file, table, t.packed, 0);
    }
}

} // namespace datakit
