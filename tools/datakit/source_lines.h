// The lines of a text source of data-src, each with its number and without
// its comment (from '#' to the line's end), for the parsers of tables
// written one row a line.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace datakit {

struct SourceLine {
    int number; // from 1
    std::string text;
};

std::vector<SourceLine> source_lines(std::string_view text);

} // namespace datakit
