/*
 * Builds a LevelMap from a text source and writes that map's bytes as a level file. The source
 * holds settings lines, a legend for each map character and the map rows after a "map" line.
 * parse_lines reads all of this into a Source. build then checks the Source and fills each cell
 * from its character's legend, adding walls where inside meets outside and recording each player's
 * special cells. Errors travel as thrown Failure values, gaining their line number in parse_lines,
 * and parse_level_source turns them into a false result with the text. make_empty_level_map and
 * make_one_player_level_map give ready maps without a source.
 */
#include "tools/datakit/level_file_writer.h"

#include <array>
#include <cstring>
#include <optional>
#include <sstream>

#include "game/core/rodadezi.h"
#include "game/world/parcels.h"
#include "game/world/tile_tables.h"
#include "tools/datakit/binary_file.h"
#include "tools/datakit/rnc_pack.h"

namespace datakit {

namespace {

constexpr uint8_t OUTSIDE_BIT = 0x10;

// What one map character stands for; `defined` tells a real entry from an unused slot, and -1
// means none.
struct Legend {
    bool defined = false;
    uint8_t floor = 0;
    uint16_t parcel = 0;
    bool outside = false;
    bool doorway = false;
    int entrance = -1; // player
    int start = -1;
    int helipad = -1;
    // Copied into the cell's first_thing. For example, kind 3 with orientation 2 gives 0x0302.
    int16_t object = 0; // kind << 8 | orientation
    int north = -1;     // an edge code of its own (a fence, a tree), in place of a wall
    int west = -1;
};

// Everything read before the map is built. The legend is indexed by the character's byte value,
// and scroll stays -1 until a scroll line sets all four coordinates.
struct Source {
    int players = 0;
    std::array<int, 4> scroll{-1, -1, -1, -1};
    uint8_t wall_north = 0;
    uint8_t wall_west = 0;
    std::array<Legend, 256> legend{};
    std::vector<std::string> rows;
};

struct Failure {
    std::string text;
};

// The next word of the line as a whole number in lo..hi.
int number(std::istringstream& in, int lo, int hi, const char* what)
{
    // std::stoi must use the whole word, so "12x" fails. A word it cannot read, or one out of int
    // range, lands in the catch with used 0 and fails the same way.
    std::string word;
    if (!(in >> word))
        throw Failure{std::string("missing ") + what};
    size_t used = 0;
    int value = 0;
    try {
        value = std::stoi(word, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    if (used != word.size() || value < lo || value > hi)
        throw Failure{std::string(what) + " \"" + word + "\" is not a number from " + std::to_string(lo) + " to " +
                      std::to_string(hi)};
    return value;
}

void parse_legend(std::istringstream& in, Source& s)
{
    std::string symbol;
    if (!(in >> symbol) || symbol.size() != 1)
        throw Failure{"a legend names one character"};
    Legend l;
    l.defined = true;
    std::string word;
    // Words run to the end of the line or to a word starting with "#", which begins a comment. A
    // later word overrides an earlier one for the same field.
    while (in >> word && word[0] != '#') {
        if (word == "floor")
            l.floor = static_cast<uint8_t>(number(in, 0, BLOCK_TYPES - 1, "floor code"));
        else if (word == "parcel")
            l.parcel = static_cast<uint16_t>(number(in, 0, PARCEL_COUNT - 1, "parcel"));
        else if (word == "outside")
            l.outside = true;
        else if (word == "doorway")
            l.doorway = true;
        else if (word == "entrance")
            l.entrance = number(in, 0, LEVEL_MAP_PLAYERS - 1, "player");
        else if (word == "start")
            l.start = number(in, 0, LEVEL_MAP_PLAYERS - 1, "player");
        else if (word == "helipad")
            l.helipad = number(in, 0, LEVEL_MAP_PLAYERS - 1, "player");
        else if (word == "object") {
            const int kind = number(in, 1, OBJECT_KIND_COUNT - 1, "object kind");
            const int orientation = number(in, 0, 3, "orientation");
            l.object = static_cast<int16_t>(kind << 8 | orientation);
        } else if (word == "north")
            l.north = number(in, 0, BLOCK_TYPES - 1, "edge code");
        else if (word == "west")
            l.west = number(in, 0, BLOCK_TYPES - 1, "edge code");
        else
            throw Failure{"unknown legend word \"" + word + "\""};
    }
    // A second legend for the same character replaces the first wholly.
    s.legend[static_cast<uint8_t>(symbol[0])] = l;
}

void parse_lines(std::string_view text, Source& s)
{
    bool in_map = false;
    size_t number_of_line = 0;
    while (!text.empty()) {
        ++number_of_line;
        const size_t end = text.find('\n');
        std::string line(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        try {
            // After the "map" line every line is a map row taken as it stands, blank lines and "#"
            // lines included.
            if (in_map) {
                s.rows.push_back(line);
                continue;
            }
            std::istringstream in(line);
            std::string word;
            // Skips lines with no word and lines whose first word starts with "#".
            if (!(in >> word) || word[0] == '#')
                continue;
            if (word == "players")
                s.players = number(in, 1, LEVEL_MAP_PLAYERS, "player count");
            else if (word == "scroll")
                for (int& v : s.scroll)
                    v = number(in, 0, MAP_SIZE - 1, "scroll coordinate");
            else if (word == "walls") {
                s.wall_north = static_cast<uint8_t>(number(in, 0, BLOCK_TYPES - 1, "wall code"));
                s.wall_west = static_cast<uint8_t>(number(in, 0, BLOCK_TYPES - 1, "wall code"));
            } else if (word == "legend")
                parse_legend(in, s);
            else if (word == "map")
                in_map = true;
            else
                throw Failure{"unknown word \"" + word + "\""};
        } catch (const Failure& f) {
            // Adds the line number; only failures thrown while reading this line are wrapped.
            throw Failure{"line " + std::to_string(number_of_line) + ": " + f.text};
        }
    }
    // Trailing blank lines after the map do not count.
    while (!s.rows.empty() && s.rows.back().empty())
        s.rows.pop_back();
}

bool inside(const Legend& l) { return !l.outside; }

void build(const Source& s, LevelMap& m)
{
    // Zero means no players line was read, since its range starts at 1. Likewise, scroll[0] stays
    // -1 without a scroll line.
    if (s.players == 0)
        throw Failure{"no \"players\" line"};
    if (s.scroll[0] < 0)
        throw Failure{"no \"scroll\" line"};
    if (s.rows.size() != MAP_SIZE)
        throw Failure{"the map has " + std::to_string(s.rows.size()) + " rows, not 128"};
    // Cleared first so every field the source does not set is zero.
    std::memset(&m, 0, sizeof m);
    m.player_count = static_cast<uint16_t>(s.players);
    m.scroll_low_cell = static_cast<uint16_t>(cell_index(s.scroll[0], s.scroll[1]));
    m.scroll_high_cell = static_cast<uint16_t>(cell_index(s.scroll[2], s.scroll[3]));
    // Per-player counts of entrance, start and helipad cells, checked once the whole map has been
    // read.
    std::array<int, LEVEL_MAP_PLAYERS> entrances{}, starts{}, helipads{};
    for (int y = 0; y < MAP_SIZE; ++y) {
        const std::string& row = s.rows[y];
        // Each row's length is checked on its own turn, so the north neighbour read below, from
        // row y - 1, is already known to be full length.
        if (row.size() != MAP_SIZE)
            throw Failure{"map row " + std::to_string(y) + " has " + std::to_string(row.size()) + " characters, not 128"};
        for (int x = 0; x < MAP_SIZE; ++x) {
            const Legend& l = s.legend[static_cast<uint8_t>(row[x])];
            if (!l.defined)
                throw Failure{"map row " + std::to_string(y) + ": no legend for '" + std::string(1, row[x]) + "'"};
            const int cell = cell_index(x, y);
            MapCell& c = m.cells[cell];
            c.floor = l.floor;
            c.first_thing = l.object;
            c.owner_bits = l.outside ? OUTSIDE_BIT : 0;
            m.parcels[cell] = l.parcel;
            if (l.entrance >= 0) {
                // At most LEVEL_ENTRANCES entrances per player, each stored in the next free slot
                // in map order.
                if (entrances[l.entrance] == LEVEL_ENTRANCES)
                    throw Failure{"player " + std::to_string(l.entrance) + " has more than four entrances"};
                m.entrances[l.entrance][entrances[l.entrance]++] = static_cast<uint16_t>(cell);
            }
            if (l.start >= 0) {
                // A later start or helipad cell overwrites an earlier one, but the counts make the
                // final check refuse any number but one.
                m.start_cells[l.start] = static_cast<uint16_t>(cell);
                ++starts[l.start];
            }
            if (l.helipad >= 0) {
                m.helipad_cells[l.helipad] = static_cast<uint16_t>(cell);
                ++helipads[l.helipad];
            }
            // Walls between inside and outside, but not at a doorway.
            auto wall = [&](int nx, int ny) {
                const Legend& n = s.legend[static_cast<uint8_t>(s.rows[ny][nx])];
                return inside(l) != inside(n) && !l.doorway && !n.doorway;
            };
            // Row 0 and column 0 have no neighbour on that side, so this rule gives them no wall.
            if (y > 0 && wall(x, y - 1))
                c.north_edge = s.wall_north;
            if (x > 0 && wall(x - 1, y))
                c.west_edge = s.wall_west;
            // A legend's own edge code replaces the computed wall and sets the edge even where no
            // wall would be.
            if (l.north >= 0)
                c.north_edge = static_cast<uint8_t>(l.north);
            if (l.west >= 0)
                c.west_edge = static_cast<uint8_t>(l.west);
        }
    }
    // Only players below the player count are checked; each needs exactly one start, one helipad
    // and LEVEL_ENTRANCES entrances.
    for (int p = 0; p < s.players; ++p) {
        if (starts[p] != 1 || helipads[p] != 1 || entrances[p] != LEVEL_ENTRANCES)
            throw Failure{"player " + std::to_string(p) + " needs one start cell, one helipad and four entrances"};
    }
}

} // namespace

std::unique_ptr<LevelMap> make_empty_level_map()
{
    auto m = std::make_unique<LevelMap>();
    // Every byte is zero, so there are no players and no cells are set.
    std::memset(m.get(), 0, sizeof(LevelMap));
    return m;
}

std::unique_ptr<LevelMap> make_one_player_level_map()
{
    // Fills a one-player map with fixed cell indices for the entrances, start, helipad and scroll
    // bounds. Every cell gets floor 1 and parcel 1.
    auto m = make_empty_level_map();
    m->player_count = 1;
    for (int e = 0; e < LEVEL_ENTRANCES; ++e)
        m->entrances[0][e] = static_cast<uint16_t>(1000 + e);
    m->start_cells[0] = 2000;
    m->helipad_cells[0] = 3000;
    m->scroll_low_cell = 129;
    m->scroll_high_cell = 16254;
    for (int i = 0; i < MAP_CELLS; ++i) {
        m->cells[i].floor = 1;
        m->parcels[i] = 1;
    }
    return m;
}

std::vector<uint8_t> level_file_bytes(const LevelMap& map)
{
    // The file is the struct's bytes as they lie in memory, so LevelMap's layout is the file's
    // layout.
    const uint8_t* p = reinterpret_cast<const uint8_t*>(&map);
    return std::vector<uint8_t>(p, p + sizeof map);
}

bool parse_level_source(std::string_view text, LevelMap& map, std::string* error)
{
    try {
        auto s = std::make_unique<Source>();
        parse_lines(text, *s);
        // build clears and fills `map` as it goes, so after a failure `map` may hold a partly
        // built level.
        build(*s, map);
        return true;
    } catch (const Failure& f) {
        if (error)
            *error = f.text;
        return false;
    }
}

std::vector<uint8_t> level_file_stored_bytes(const LevelMap& map)
{
    std::vector<uint8_t> bytes = level_file_bytes(map);
    // When packing gives no result, the plain bytes are returned instead of failing.
    if (auto packed = rnc_pack(bytes, nullptr, 0))
        return std::move(*packed);
    return bytes;
}

bool write_level_file(const std::string& host_path, const LevelMap& map, bool packed)
{
    return write_binary_file(host_path, packed ? level_file_stored_bytes(map) : level_file_bytes(map));
}

} // namespace datakit
