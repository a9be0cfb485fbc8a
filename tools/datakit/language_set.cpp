#include "tools/datakit/language_set.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <vector>

namespace datakit {

const char* const LANGUAGE_FOLDERS[LANGUAGE_COUNT] = {"english", "french", "german", "italian", "spanish", "swedish"};

LanguageSections read_language_sources(const DataSet& set, const std::string& folder)
{
    namespace fs = std::filesystem;
    std::vector<std::string> files;
    for (const auto& entry : fs::directory_iterator(set.src / "text" / folder))
        if (entry.is_regular_file() && entry.path().extension() == ".txt")
            files.push_back(entry.path().filename().string());
    std::sort(files.begin(), files.end());
    // Parsed file by file for the messages, then as one source, since the
    // headings must rise across files.
    std::string all;
    for (const std::string& f : files) {
        const std::string text = set.source_text("text/" + folder + "/" + f);
        LanguageSections one;
        std::string why;
        if (!parse_language_source(text, one, &why))
            throw std::runtime_error("text/" + folder + "/" + f + ": " + why);
        all += text;
        if (!all.empty() && all.back() != '\n')
            all += '\n';
    }
    LanguageSections sections;
    std::string why;
    if (!parse_language_source(all, sections, &why))
        throw std::runtime_error("text/" + folder + ": the sections must rise from file to file: " + why);
    return sections;
}

void write_language_files(const DataSet& set)
{
    const LanguageSections english = read_language_sources(set, LANGUAGE_FOLDERS[0]);
    for (int i = 0; i < LANGUAGE_COUNT; ++i) {
        const bool own = std::filesystem::is_directory(set.src / "text" / LANGUAGE_FOLDERS[i]);
        const LanguageSections sections = own ? read_language_sources(set, LANGUAGE_FOLDERS[i]) : english;
        // The even numbers are packed (English among them, so every default
        // start unpacks one), the odd ones plain.
        set.write("data/lang-" + std::to_string(i) + ".dat", make_language_file(sections), i % 2 == 0);
    }
}

} // namespace datakit
