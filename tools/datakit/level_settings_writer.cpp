/*
 * Produces the text of level settings files. level_setting formats one "#section[index].Field
 * value" line. parse_level_settings_source splits a source into lines and refuses any line the
 * game's reader would mis-read. make_level_settings joins lines into CR LF bytes, and
 * write_level_settings passes those bytes to the writer that packs them only on request.
 */
#include "tools/datakit/level_settings_writer.h"

#include <stdexcept>

#include "tools/datakit/rnc_pack.h"

namespace datakit {

namespace {

// The reader takes 256 characters a line, the CR among them.
constexpr size_t LONGEST_LINE = 255;

} // namespace

// For example, section "rates", index 2, fields {"A","B"} and values {5,-1} give "#rates[2].A.B 5
// -1"; index -1 with no fields gives "#rates 5 -1".
std::string level_setting(std::string_view section, int index, const std::vector<std::string>& fields,
                          const std::vector<int64_t>& values)
{
    std::string line = "#";
    line += section;
    // Piece by piece: GCC 12 warns falsely of "text" + string at -O2.
    if (index >= 0) {
        line += '[';
        line += std::to_string(index);
        line += ']';
    }
    for (const std::string& f : fields) {
        line += '.';
        line += f;
    }
    for (int64_t v : values) {
        line += ' ';
        line += std::to_string(v);
    }
    return line;
}

std::vector<uint8_t> make_level_settings(const std::vector<std::string>& lines)
{
    std::vector<uint8_t> bytes;
    for (const std::string& line : lines) {
        bytes.insert(bytes.end(), line.begin(), line.end());
        bytes.push_back('\r');
        bytes.push_back('\n');
    }
    return bytes;
}

std::vector<std::string> parse_level_settings_source(std::string_view text)
{
    std::vector<std::string> lines;
    size_t number = 0;
    while (!text.empty()) {
        // Every line is counted, blank ones included, so an error names the line as it stands in
        // the source.
        ++number;
        const size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // With no newline left, the rest is the last line and the loop ends; a trailing newline
        // leaves nothing behind, so "a\nb\n" and "a\nb" both give two lines and no empty third
        // one.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        // The CR is dropped before the length check, so LF and CR LF sources are measured alike;
        // make_level_settings adds the CR back.
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (line.size() > LONGEST_LINE)
            throw std::invalid_argument("line " + std::to_string(number) + " is longer than " +
                                        std::to_string(LONGEST_LINE) + " characters");
        if (line.find('\xFF') != std::string_view::npos)
            throw std::invalid_argument("line " + std::to_string(number) + " holds the byte 0xFF");
        lines.emplace_back(line);
    }
    return lines;
}

bool write_level_settings(const std::string& host_path, const std::vector<std::string>& lines, bool packed)
{
    return write_file_maybe_packed(host_path, make_level_settings(lines), packed);
}

} // namespace datakit
