/*
 * Gives each version row its file name, finds a row by name prefix and computes the checksum that
 * tells file versions apart. NAMES fixes the row order that both version tables share, and the
 * static_assert ties its length to VERSION_ROWS.
 */
#include "upgrader/version_table.h"

#include <cstring>
#include <iterator>

#include "platform/byte_order.h"

namespace {

// The index of each name is its row in both tables, so inserting or reordering names would put
// them out of step with the table records.
const char* const NAMES[] = {
    "winmain.exe",         "rodadezi.exe",

    "data\\lang-0.dat",    "data\\lang-1.dat",    "data\\lang-2.dat",    "data\\lang-3.dat",
    "data\\lang-4.dat",    "data\\lang-5.dat",

    "data\\vele-1.ani",    "data\\vfra-1.ani",    "data\\vlist-1.ani",   "data\\vstart-1.ani",
    "datam\\mele-1.ani",   "datam\\mfra-1.ani",   "datam\\mlist-1.ani",  "datam\\mstart-1.ani",

    "levels\\hard00.sam",  "levels\\hard01.sam",  "levels\\hard02.sam",  "levels\\hard03.sam",
    "levels\\hard04.sam",  "levels\\hard05.sam",  "levels\\hard06.sam",  "levels\\hard07.sam",
    "levels\\hard08.sam",  "levels\\hard09.sam",  "levels\\hard10.sam",  "levels\\hard11.sam",
    "levels\\hard12.sam",

    "levels\\easy00.sam",  "levels\\easy01.sam",  "levels\\easy02.sam",  "levels\\easy03.sam",
    "levels\\easy04.sam",  "levels\\easy05.sam",  "levels\\easy06.sam",  "levels\\easy07.sam",
    "levels\\easy08.sam",  "levels\\easy09.sam",  "levels\\easy10.sam",  "levels\\easy11.sam",
    "levels\\easy12.sam",

    "levels\\net00.sam",
    "levels\\net20.sam",   "levels\\net21.sam",   "levels\\net22.sam",   "levels\\net23.sam",
    "levels\\net24.sam",
    "levels\\net30.sam",   "levels\\net31.sam",   "levels\\net32.sam",   "levels\\net33.sam",
    "levels\\net34.sam",
    "levels\\net40.sam",   "levels\\net41.sam",   "levels\\net42.sam",   "levels\\net43.sam",
    "levels\\net44.sam",

    "levels\\level.l20",   "levels\\level.l21",   "levels\\level.l22",   "levels\\level.l23",
    "levels\\level.l30",   "levels\\level.l31",   "levels\\level.l32",   "levels\\level.l33",
    "levels\\level.l34",
    "levels\\level.l41",   "levels\\level.l42",   "levels\\level.l44",

    "qdata\\ver00v.dat",   "qdata\\ver00v.tab",

    "levels\\full02.sam",  "levels\\full03.sam",  "levels\\full04.sam",
};
static_assert(std::size(NAMES) == VERSION_ROWS);

} // namespace

// A row outside 0 to 74 gives null rather than reading past the array.
const char* release_file_name(int row) { return row >= 0 && row < VERSION_ROWS ? NAMES[row] : nullptr; }

int find_version_record(const VersionTable& table, const char* name)
{
    const size_t n = std::strlen(name);
    // The search runs from the last row down, so when several names begin with `name` the highest
    // row wins: "levels\\net2" matches net20 to net24 and gives net24's row.
    for (int row = VERSION_ROWS - 1; row >= 0; --row) {
        // A name longer than the 144-byte field can match no row; the length test keeps memcmp
        // inside the record.
        if (n <= VERSION_NAME_SIZE && std::memcmp(table[row].name, name, n) == 0)
            return row;
    }
    return -1;
}

uint32_t checksum(const uint8_t* buffer, uint32_t n)
{
    uint32_t x = 0;
    // The test stops before a partial word: for n = 10 the words at 0 and 4 count and bytes 8 and
    // 9 do not; any n below 4 gives 0.
    for (uint32_t i = 0; i + 4 <= n; i += 4)
        x ^= read_le32(buffer + i);
    return x;
}
