/*
 * Splits the text at newlines with getline, numbers the lines from 1, and cuts each at its first
 * '#'. Empty text gives no lines, and a final line without a newline is still kept.
 */
#include "tools/datakit/source_lines.h"

#include <sstream>

namespace datakit {

std::vector<SourceLine> source_lines(std::string_view text)
{
    std::vector<SourceLine> lines;
    std::istringstream in{std::string(text)};
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        if (const size_t hash = line.find('#'); hash != std::string::npos)
            line.erase(hash);
        lines.push_back(SourceLine{number, line});
    }
    return lines;
}

} // namespace datakit
