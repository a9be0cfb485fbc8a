/*
 * Reads the two text sources of the fonts: the font table, one line per font naming a face, a
 * pixel size and palette shades, and the hand-drawn glyph file. The glyph file's drawings are
 * attached to the table's entries by stem, so the table must be parsed first. Both return false on
 * failure, with the line number and the reason in the optional error string.
 */
#include "tools/datakit/font_set.h"

#include <algorithm>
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
    // Text before the first colon is the ramp name and the rest is its shade number, e.g.
    // "grey:13"; a word with no colon is refused.
    const size_t colon = word.find(':');
    if (colon == std::string::npos)
        return false;
    // A std::exception thrown by std::stoi or palette.shade is caught and reported as false.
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
    // The output is cleared first; after a failing line it holds the entries of the lines before
    // it.
    fonts.clear();
    std::istringstream lines{std::string(text)};
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        // Everything from '#' on is a comment, so a line that is all comment has no stem and is
        // skipped.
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
        // Five words must follow the stem, e.g. "qdata/font00v sans 12 grey:13 ink:0 -"; any words
        // after them are read as options.
        if (!(in >> face >> f.style.pixel_size >> colour >> shadow >> outline))
            return fail("STEM FACE SIZE COLOUR SHADOW OUTLINE");
        // face_file is assigned only for a name in FACES; the next test rejects the line when it
        // was not assigned.
        for (const auto& known : FACES)
            if (face == known.name)
                f.style.face_file = dejavu_folder() + known.file;
        if (f.style.face_file.empty())
            return fail("unknown face " + face);
        if (f.style.pixel_size < 5 || f.style.pixel_size > 64)
            return fail("size out of range");
        // The text colour must be a real shade: "-" gives -1 and fails c < 0, while shadow and
        // outline may be "-" for none.
        int c = -1;
        if (!read_shade(colour, palette, c) || c < 0 || !read_shade(shadow, palette, f.style.shadow) ||
            !read_shade(outline, palette, f.style.outline))
            return fail("a colour is not RAMP:SHADE of the palette");
        f.style.colour = static_cast<uint8_t>(c);
        std::string option;
        // "arrows" sets the flag, and "spacing=N" sets the letter spacing to N through std::stoi;
        // any other word fails the line.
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

bool parse_drawn_glyphs(std::string_view text, std::vector<FontEntry>& fonts, std::string* error)
{
    constexpr size_t MAX_SIDE = 32;
    std::istringstream lines{std::string(text)};
    std::string line;
    int number = 0;
    // Points into the drawn glyphs of the font named by the current header; it is null between
    // drawings, and open_line keeps the header's line for faults found at close.
    DrawnGlyph* open = nullptr; // the drawing whose rows are being read
    int open_line = 0;
    auto fail = [&](int at, const std::string& why) {
        if (error)
            *error = "line " + std::to_string(at) + ": " + why;
        return false;
    };
    // Ends the open drawing, if there is one, clearing open before the checks. Example: 7 rows
    // with ABOVE 5 passes, while ABOVE 0 or 8 fails.
    auto close = [&]() {
        if (!open)
            return true;
        DrawnGlyph& d = *open;
        open = nullptr;
        if (d.rows.empty())
            return fail(open_line, "a glyph without rows");
        if (d.above < 1 || d.above > static_cast<int>(d.rows.size()))
            return fail(open_line, "ABOVE must be 1 to the number of rows");
        return true;
    };
    while (std::getline(lines, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty()) {
            if (!close())
                return false;
            continue;
        }
        // '#' starts a comment only outside a drawing; inside one it is a lit pixel of a row.
        if (!open && line[0] == '#')
            continue; // a comment between the drawings
        if (line.rfind("glyph ", 0) == 0) {
            if (!close())
                return false;
            std::istringstream in(line.substr(6));
            std::string stem, character;
            int above = 0;
            if (!(in >> stem >> character >> above) || character.size() != 1)
                return fail(number, "glyph STEM CHARACTER ABOVE");
            const auto font =
                std::find_if(fonts.begin(), fonts.end(), [&](const FontEntry& f) { return f.stem == stem; });
            if (font == fonts.end())
                return fail(number, "no font " + stem);
            // The character is taken as unsigned, so bytes above 127 become keys 128 to 255.
            const auto c = static_cast<unsigned char>(character[0]);
            // emplace leaves an existing drawing in place and reports that, which is how a second
            // drawing of the same character is caught.
            if (!font->style.drawn.emplace(c, DrawnGlyph{{}, above}).second)
                return fail(number, "character " + character + " drawn twice for " + stem);
            open = &font->style.drawn[c];
            open_line = number;
            continue;
        }
        if (!open)
            return fail(number, "a row outside a glyph");
        if (line.size() > MAX_SIDE || line.find_first_not_of("#.") != std::string::npos)
            return fail(number, "a row of '#' and '.', at most 32");
        if (!open->rows.empty() && line.size() != open->rows[0].size())
            return fail(number, "rows of different widths");
        if (open->rows.size() >= MAX_SIDE)
            return fail(number, "more than 32 rows");
        open->rows.push_back(line);
    }
    // The end of the text closes the last drawing, so the file need not end with a blank line.
    return close();
}

int GlyphSet::width(std::string_view text) const
{
    int w = 0;
    // glyph returns null below 32, so control characters add no width.
    for (const char ch : text)
        if (const IndexedImage* g = glyph(static_cast<unsigned char>(ch)))
            w += g->width;
    return w;
}

} // namespace datakit
