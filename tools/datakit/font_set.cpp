#include "tools/datakit/font_set.h"

#include <sstream>
#include <stdexcept>

namespace datakit {

namespace {

const struct {
    const char* name;
    const char* file;
} FACES[] = {
    {"sans", "DejaVuSans.ttf"},           {"sans-bold", "DejaVuSans-Bold.ttf"},
    {"serif", "DejaVuSerif.ttf"},         {"serif-bold", "DejaVuSerif-Bold.ttf"},
    {"mono", "DejaVuSansMono.ttf"},
};

// "-" is none (-1); otherwise RAMP:SHADE.
bool read_shade(const std::string& word, const GamePalette& palette, int& out)
{
    if (word == "-") {
        out = -1;
        return true;
    }
    const size_t colon = word.find(':');
    if (colon == std::string::npos)
        return false;
    try {
        out = palette.shade(word.substr(0, colon), std::stoi(word.substr(colon + 1)));
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

} // namespace

std::string dejavu_folder() { return "/usr/share/fonts/truetype/dejavu/"; }

bool parse_font_table(std::string_view text, const GamePalette& palette, std::vector<FontEntry>& fonts,
                      std::string* error)
{
    fonts.clear();
    std::istringstream lines{std::string(text)};
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        if (const size_t hash = line.find('#'); hash != std::string::npos)
            line.resize(hash);
        std::istringstream in(line);
        FontEntry f;
        std::string face, colour, shadow, outline;
        if (!(in >> f.stem))
            continue;
        auto fail = [&](const std::string& why) {
            if (error)
                *error = "line " + std::to_string(number) + ": " + why;
            return false;
        };
        if (!(in >> face >> f.style.pixel_size >> colour >> shadow >> outline))
            return fail("STEM FACE SIZE COLOUR SHADOW OUTLINE");
        for (const auto& known : FACES)
            if (face == known.name)
                f.style.face_file = dejavu_folder() + known.file;
        if (f.style.face_file.empty())
            return fail("unknown face " + face);
        if (f.style.pixel_size < 5 || f.style.pixel_size > 64)
            return fail("size out of range");
        int c = -1;
        if (!read_shade(colour, palette, c) || c < 0 || !read_shade(shadow, palette, f.style.shadow) ||
            !read_shade(outline, palette, f.style.outline))
            return fail("a colour is not RAMP:SHADE of the palette");
        f.style.colour = static_cast<uint8_t>(c);
        std::string option;
        while (in >> option) {
            if (option == "arrows")
                f.style.arrows = true;
            else if (option.rfind("spacing=", 0) == 0)
                f.style.letter_spacing = std::stoi(option.substr(8));
            else
                return fail("unknown option " + option);
        }
        fonts.push_back(std::move(f));
    }
    return true;
}

int GlyphSet::width(std::string_view text) const
{
    int w = 0;
    for (const char ch : text)
        if (const IndexedImage* g = glyph(static_cast<unsigned char>(ch)))
            w += g->width;
    return w;
}

} // namespace datakit
