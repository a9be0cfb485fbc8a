// What the installer prints, built from its message table, for tests that
// compare a run's whole output.
#pragma once
#include <cstring>
#include <initializer_list>
#include <string>

#include "upgrader/code_pages.h"
#include "upgrader/console_messages.h"

namespace transcript {

inline std::string message(int language, int row, const char* argument = nullptr)
{
    const char* text = console_message(language, row);
    std::string out = code_page_to_utf8(text, std::strlen(text), CodePage::dos_850);
    if (argument)
        out.replace(out.find("%s"), 2, argument);
    return out;
}

inline std::string rule() { return std::string(40, '=') + "\n"; }

// A file's line: the name, dots to column 25, and each word after the first
// written over the line (CR, 60 blanks, CR, then CR and the line again).
inline std::string file_line(const std::string& name, std::initializer_list<int> rows, int language = 0,
                             bool newline = true)
{
    const std::string start = name + std::string(name.size() < 25 ? 25 - name.size() : 0, '.');
    std::string out;
    bool first = true;
    for (int row : rows) {
        if (!first)
            out += "\r" + std::string(60, ' ') + "\r\r";
        out += start + message(language, row);
        first = false;
    }
    return newline ? out + "\n" : out;
}

inline std::string title(int language) { return rule() + message(language, 2, "Beta 5") + "\n" + rule(); }

inline std::string success(int language) { return rule() + message(language, 15, "Beta 5") + "\n" + rule(); }

inline std::string failure(int language)
{
    return "\n" + message(language, 5) + "\n" + message(language, 4) + "\n" + message(language, 1) + "\n\a";
}

inline std::string no_configuration()
{
    std::string out;
    for (int language = 5; language >= 0; --language)
        out += message(language, 0) + message(language, 1) + "\n";
    return out;
}

inline std::string not_full_installation(int language)
{
    return rule() + message(language, 3) + "\n" + message(language, 4) + "\n" + message(language, 1) + "\n\a" +
           rule();
}

} // namespace transcript
