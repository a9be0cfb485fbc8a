/*
 * Turns a list of code ranges into a map from block code to palette entry. Each line gives a first
 * and last code followed by ramp names; the shades of those ramps are joined in the order listed,
 * and the codes of the range take them one each from the start. The `used` set covers the whole
 * text, so a shade can serve only one code anywhere in the file, and each code can be given only
 * once.
 */
#include "tools/datakit/block_colours.h"

#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "tools/datakit/source_lines.h"

namespace datakit {

namespace {

constexpr int LAST_BLOCK_CODE = 231;

} // namespace

std::map<int, uint8_t> parse_block_colours(std::string_view text, const GamePalette& palette)
{
    std::map<int, uint8_t> colours;
    std::set<uint8_t> used;
    // Lines whose first field is not an integer, such as blank or comment lines, are skipped.
    for (const SourceLine& line : source_lines(text)) {
        std::istringstream fields(line.text);
        int first = 0, last = 0;
        if (!(fields >> first))
            continue;
        const auto fail = [&](const std::string& why) {
            return std::runtime_error("block colours, line " + std::to_string(line.number) + ": " + why);
        };
        std::vector<uint8_t> shades;
        std::string ramp;
        if (!(fields >> last) || first < 0 || last < first || last > LAST_BLOCK_CODE)
            throw fail("a range of codes from 0 to 231");
        while (fields >> ramp) {
            if (!palette.ramps.count(ramp))
                throw fail("no ramp " + ramp);
            for (int s = 0; s < palette.ramp_size(ramp); ++s)
                shades.push_back(palette.shade(ramp, s));
        }
        // Shades past the end of the range are ignored: "10 12 grey" with an 8-shade grey ramp
        // gives codes 10, 11 and 12 the grey shades 0, 1 and 2.
        if (shades.size() < static_cast<size_t>(last - first + 1))
            throw fail("the ramps have fewer shades than the range has codes");
        for (int code = first; code <= last; ++code) {
            const uint8_t c = shades[static_cast<size_t>(code - first)];
            if (colours.count(code) || !used.insert(c).second)
                throw fail("code " + std::to_string(code) + " or its shade is given twice");
            colours[code] = c;
        }
    }
    return colours;
}

} // namespace datakit
