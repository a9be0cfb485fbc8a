/*
 * Prints the installer's console output: every text is turned from code page 850 into UTF-8, and
 * standard output is flushed after each write.
 */
#include "upgrader/console_output.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "upgrader/code_pages.h"
#include "upgrader/console_messages.h"

namespace {

void write_utf8(const std::string& text)
{
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
}

} // namespace

void print_cp850(const char* text) { write_utf8(code_page_to_utf8(text, std::strlen(text), CodePage::dos_850)); }

void print_message(int language, int row) { print_cp850(console_message(language, row)); }

// Only the first "%s" is replaced, and the argument is inserted before the conversion, so it must
// itself be code page 850 or plain ASCII. A row without "%s" prints unchanged.
void print_message_with(int language, int row, const char* argument)
{
    std::string text = console_message(language, row);
    const size_t at = text.find("%s");
    if (at != std::string::npos)
        text.replace(at, 2, argument);
    print_cp850(text.c_str());
}

void print_rule_line() { write_utf8(std::string(40, '=') + "\n"); }

void print_bell() { write_utf8("\a"); }

void pad_to_column(size_t length)
{
    if (length < STATUS_COLUMN)
        write_utf8(std::string(STATUS_COLUMN - length, '.'));
}
