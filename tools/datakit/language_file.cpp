/*
 * Turns language sections into the file's bytes, and reads the line-based text source into
 * sections. parse_language_source splits the text into lines. It uses heading to open numbered
 * sections and unescape to decode each string line. make_language_file writes every count before
 * any string text, and write_language_file stores the result, RNC-packing it first when asked.
 */
#include "tools/datakit/language_file.h"

#include <cctype>
#include <stdexcept>

#include "platform/byte_order.h"
#include "tools/datakit/binary_file.h"
#include "tools/datakit/rnc_pack.h"

namespace datakit {

namespace {

// The value of one hex digit in either case, or -1 for any other character.
int hex_digit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// Decodes one string line into `out`, copying every character but a backslash as it stands. On a
// bad escape it returns false with the reason in `why`.
bool unescape(std::string_view line, std::string& out, std::string& why)
{
    out.clear();
    // Only a line holding just "\0" means the empty string; anywhere else "\0" falls to the
    // unknown-escape case, since '0' has no case of its own.
    if (line == "\\0")
        return true;
    for (size_t i = 0; i < line.size(); ++i) {
        if (line[i] != '\\') {
            out.push_back(line[i]);
            continue;
        }
        // The index steps onto the escaped character first, so a lone backslash at the line end is
        // reported here rather than read past the end.
        if (++i == line.size()) {
            why = "a backslash ends the line";
            return false;
        }
        switch (line[i]) {
        case 'n':
            out.push_back('\n');
            break;
        case 't':
            out.push_back('\t');
            break;
        case '\\':
        case '#':
        case '[':
            out.push_back(line[i]);
            break;
        case 'x': {
            const int hi = i + 1 < line.size() ? hex_digit(line[i + 1]) : -1;
            const int lo = i + 2 < line.size() ? hex_digit(line[i + 2]) : -1;
            // A digit missing at the line end reads as -1. A zero byte is refused because the file
            // ends every string with one. Example: "\x41" gives hi 4 and lo 1, so the byte is
            // 0x41.
            if (hi < 0 || lo < 0 || hi * 16 + lo == 0) {
                why = "\\x needs two hex digits, not 00";
                return false;
            }
            out.push_back(static_cast<char>(hi * 16 + lo));
            // Skips both hex digits; the loop's own increment then steps past the second.
            i += 2;
            break;
        }
        default:
            why = std::string("unknown escape \\") + line[i];
            return false;
        }
    }
    return true;
}

// "[N]..." at the start of a line: true with the number.
bool heading(std::string_view line, long& number)
{
    // Needs "[", a digit and at least one more character. Digits are read up to the first
    // non-digit, which must be "]". A number above 65535 is not taken as a heading, so the caller
    // reports the line as a bad heading.
    if (line.size() < 3 || line[0] != '[' || !std::isdigit(static_cast<unsigned char>(line[1])))
        return false;
    number = 0;
    size_t i = 1;
    while (i < line.size() && std::isdigit(static_cast<unsigned char>(line[i]))) {
        number = number * 10 + (line[i] - '0');
        if (number > 65535)
            return false;
        ++i;
    }
    return i < line.size() && line[i] == ']';
}

} // namespace

std::vector<uint8_t> make_language_file(const LanguageSections& sections)
{
    if (sections.size() > 65535)
        throw std::invalid_argument("language file: more than 65535 sections");
    // The header holds the section count and then every section's string count, all before any
    // string text, which is why the sections are walked twice in this order.
    std::vector<uint8_t> out;
    append_le16(out, static_cast<uint16_t>(sections.size()));
    for (const auto& section : sections) {
        if (section.size() > 65535)
            throw std::invalid_argument("language file: more than 65535 strings in a section");
        append_le16(out, static_cast<uint16_t>(section.size()));
    }
    for (const auto& section : sections)
        for (const std::string& s : section) {
            // A zero inside a string would end it early in the file and shift every string after
            // it.
            if (s.find('\0') != std::string::npos)
                throw std::invalid_argument("language file: a string holds a zero byte");
            out.insert(out.end(), s.begin(), s.end());
            out.push_back(0);
        }
    return out;
}

bool parse_language_source(std::string_view text, LanguageSections& sections, std::string* error)
{
    sections.clear();
    bool in_section = false;
    int line_number = 0;
    auto fail = [&](const std::string& why) {
        if (error)
            *error = "line " + std::to_string(line_number) + ": " + why;
        return false;
    };
    while (!text.empty()) {
        ++line_number;
        const size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // When no newline is left, the rest of the text is the last line and the whole text is
        // removed, so the loop ends.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (line.empty() || line[0] == '#')
            continue;
        long number = 0;
        if (heading(line, number)) {
            // Headings must rise. After "[0]" the size is 1, so "[2]" passes and resize leaves
            // section 1 empty, while a second "[0]" fails. The first heading may be any number,
            // leaving the sections below it empty.
            if (in_section && static_cast<size_t>(number) < sections.size())
                return fail("section " + std::to_string(number) + " is not above the one before");
            sections.resize(static_cast<size_t>(number) + 1);
            in_section = true;
            continue;
        }
        // Any other line starting with "[" counts as a failed heading, so a string starting with
        // "[" must be written with "\[".
        if (line[0] == '[')
            return fail("bad heading");
        if (!in_section)
            return fail("a string before the first heading");
        std::string s;
        std::string why;
        if (!unescape(line, s, why))
            return fail(why);
        // Keeps to the writer's per-section limit, so an overlong section is reported with its
        // line.
        if (sections.back().size() == 65535)
            return fail("more than 65535 strings in a section");
        sections.back().push_back(std::move(s));
    }
    return true;
}

bool write_language_file(const std::string& host_path, const LanguageSections& sections, bool packed)
{
    const std::vector<uint8_t> bytes = make_language_file(sections);
    if (!packed)
        return write_binary_file(host_path, bytes);
    // When packing gives no result, nothing is written and false is returned.
    const auto p = rnc_pack(bytes);
    return p && write_binary_file(host_path, *p);
}

} // namespace datakit
