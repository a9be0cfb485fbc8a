// Writer of language files ("data/lang-N.dat"): a u16 section count, a u16
// string count per section, then every string zero-ended, section after
// section; and a reader of their text source.
//
// Text source, one string per line under numbered section headings:
//
//     # a comment line
//     [0] Menu bar
//     File
//     Options
//     [2] Staff titles       (section 1 is empty)
//     Doctor\nin training
//
// A heading is "[N]" at the start of a line, any label after it ignored;
// headings rise strictly, and the numbers they skip are empty sections.
// Blank lines and lines starting with "#" are passed over. In a string:
// "\n" new line, "\t" tab, "\\" a backslash, "\xHH" any byte but 0 (the
// text codes of the drawer, code-page characters), "\#" and "\[" for those
// characters at the start of a line; a line holding only "\0" is the empty
// string. A CR at the end of a line is dropped.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace datakit {

using LanguageSections = std::vector<std::vector<std::string>>;

// The file's bytes; throws std::invalid_argument for more than 65,535
// sections or strings in a section, or a string holding a zero byte.
std::vector<uint8_t> make_language_file(const LanguageSections& sections);

// False, with the line and the reason in `error`, when the text does not parse.
bool parse_language_source(std::string_view text, LanguageSections& sections, std::string* error);

// Writes the file, RNC-packed when asked; false when it cannot be written.
bool write_language_file(const std::string& host_path, const LanguageSections& sections, bool packed = false);

} // namespace datakit
