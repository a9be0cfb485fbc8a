// The language files of the data set, "data/lang-0.dat" to
// "data/lang-5.dat", from the text sources in data-src/text/: one folder
// per language, one file per section (or run of sections), read in name
// order as one source. A language without a folder of its own carries the
// English texts until it is translated.
#pragma once
#include <string>

#include "tools/datakit/data_set.h"
#include "tools/datakit/language_file.h"

namespace datakit {

constexpr int LANGUAGE_COUNT = 6;
// The folder of each language number under data-src/text/.
extern const char* const LANGUAGE_FOLDERS[LANGUAGE_COUNT];

// The sections of a language folder; throws std::runtime_error with the
// file and line when a source does not parse.
LanguageSections read_language_sources(const DataSet& set, const std::string& folder);

// Writes the six files; which are RNC-packed is fixed here, so that both
// kinds are in the set.
void write_language_files(const DataSet& set);

} // namespace datakit
