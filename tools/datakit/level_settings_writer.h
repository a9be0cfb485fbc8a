// Writer of level settings files (".sam"): DOS text, one setting a line,
//     #section[row].Field.Field value value
// with comment lines (anything without a "#") in between. A source in the
// same form with plain line ends is turned into the file's CR LF lines.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace datakit {

// "#section[index].FieldA.FieldB a b"; no brackets when index is negative,
// no fields for a key that names a whole array.
std::string level_setting(std::string_view section, int index, const std::vector<std::string>& fields,
                          const std::vector<int64_t>& values);

// The file's bytes: every line ended with CR LF, the last one too.
std::vector<uint8_t> make_level_settings(const std::vector<std::string>& lines);

// The lines of a source text (LF or CR LF ends; a last line without an end
// counts). Throws std::invalid_argument for a line longer than the reader
// takes (255 characters) or a byte it would stop at (0xFF).
std::vector<std::string> parse_level_settings_source(std::string_view text);

bool write_level_settings(const std::string& host_path, const std::vector<std::string>& lines, bool packed = false);

} // namespace datakit
