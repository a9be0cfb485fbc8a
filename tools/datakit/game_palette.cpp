/*
 * Parses the palette's ramp source and answers lookups by ramp name. parse_game_palette fills the
 * 768-byte RGB table line by line from fix and ramp lines, and records the ramp ranges that shade,
 * along and ramp_size later read. A per-entry counter makes sure each of the 256 entries is set
 * exactly once.
 */
#include "tools/datakit/game_palette.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace datakit {

namespace {

struct Rgb {
    int r = 0, g = 0, b = 0;
};

bool read_rgb(std::istringstream& in, Rgb& c)
{
    std::string word;
    if (!(in >> word))
        return false;
    char comma1 = 0, comma2 = 0;
    std::istringstream w(word);
    if (!(w >> c.r >> comma1 >> c.g >> comma2 >> c.b) || comma1 != ',' || comma2 != ',')
        return false;
    // Reads one word such as "10,20,30"; each component must lie in the 6-bit range 0 to 63.
    return c.r >= 0 && c.r <= 63 && c.g >= 0 && c.g <= 63 && c.b >= 0 && c.b <= 63;
}

// Linear blend rounded to the nearest integer: mix(10, 30, 0.25) is 15.
int mix(int a, int b, double t) { return static_cast<int>(std::lround(a + (b - a) * t)); }

} // namespace

uint8_t GamePalette::shade(std::string_view ramp, int shade) const
{
    const auto it = ramps.find(ramp);
    if (it == ramps.end())
        throw std::invalid_argument("palette: no ramp " + std::string(ramp));
    // For a ramp with first 16 and count 8, shade 10 clamps to 7 and gives entry 23, while shade
    // -3 gives 16.
    return static_cast<uint8_t>(it->second.first + std::clamp(shade, 0, it->second.count - 1));
}

uint8_t GamePalette::along(std::string_view ramp, double f) const
{
    const int n = ramp_size(ramp);
    // The fraction picks among count - 1 steps: with count 8, f = 0.5 gives lround(3.5) = 4, the
    // fifth shade.
    return shade(ramp, static_cast<int>(std::lround(std::clamp(f, 0.0, 1.0) * (n - 1))));
}

int GamePalette::ramp_size(std::string_view ramp) const
{
    const auto it = ramps.find(ramp);
    if (it == ramps.end())
        throw std::invalid_argument("palette: no ramp " + std::string(ramp));
    return it->second.count;
}

bool parse_game_palette(std::string_view text, GamePalette& palette, std::string* error)
{
    // Resets first, so a reused palette keeps no ramps or colours from an earlier parse.
    palette = GamePalette{};
    std::vector<int> given(256, 0);
    std::istringstream lines{std::string(text)};
    std::string line;
    int number = 0;
    auto fail = [&](const std::string& why) {
        if (error)
            *error = "line " + std::to_string(number) + ": " + why;
        return false;
    };
    auto set = [&](int index, const Rgb& c) {
        palette.rgb[3 * index] = static_cast<uint8_t>(c.r);
        palette.rgb[3 * index + 1] = static_cast<uint8_t>(c.g);
        palette.rgb[3 * index + 2] = static_cast<uint8_t>(c.b);
        // Returns false on the second write to an entry, which the callers report as given twice.
        return ++given[index] == 1;
    };
    while (std::getline(lines, line)) {
        ++number;
        std::istringstream in(line);
        std::string word;
        // Skips blank lines and lines whose first word begins with #.
        if (!(in >> word) || word[0] == '#')
            continue;
        if (word == "fix") {
            int index = -1;
            Rgb c;
            if (!(in >> index) || index < 0 || index > 255 || !read_rgb(in, c))
                return fail("fix INDEX R,G,B");
            if (!set(index, c))
                return fail("entry " + std::to_string(index) + " given twice");
        } else if (word == "ramp") {
            std::string name;
            int first = -1, count = 0;
            Rgb a, m, b;
            if (!(in >> name >> first >> count) || first < 0 || count < 2 || first + count > 256 ||
                !read_rgb(in, a) || !read_rgb(in, m) || !read_rgb(in, b))
                return fail("ramp NAME FIRST COUNT R,G,B R,G,B R,G,B");
            // The name is registered before the entries are checked, so a ramp overlapping earlier
            // entries fails on the first shared index.
            if (!palette.ramps.emplace(name, PaletteRamp{first, count}).second)
                return fail("ramp " + name + " given twice");
            for (int i = 0; i < count; ++i) {
                // The first half of the ramp blends the first anchor into the middle one, the
                // second half the middle into the last. With count 5 the steps are t = 0, 0.25,
                // 0.5, 0.75 and 1, so entry 2 is exactly the middle anchor.
                const double t = static_cast<double>(i) / (count - 1);
                const Rgb& from = t < 0.5 ? a : m;
                const Rgb& to = t < 0.5 ? m : b;
                const double u = t < 0.5 ? t * 2 : (t - 0.5) * 2;
                if (!set(first + i, Rgb{mix(from.r, to.r, u), mix(from.g, to.g, u), mix(from.b, to.b, u)}))
                    return fail("entry " + std::to_string(first + i) + " given twice");
            }
        } else {
            return fail("unknown word " + word);
        }
    }
    for (int i = 0; i < 256; ++i)
        if (!given[i]) {
            number = 0;
            return fail("entry " + std::to_string(i) + " is not given");
        }
    return true;
}

} // namespace datakit
