// The installer's console: its messages in a language, shown in UTF-8 (the
// table keeps them in code page 850), the rule line, the bell, and the
// dots that line up the status word after a file name. Everything goes to
// standard output at once, so the progress of a file shows while it works.
#pragma once
#include <cstddef>

// The status word after a file name starts in the column after this one.
constexpr size_t STATUS_COLUMN = 25;
// What clears a line that the status word is about to be written on anew.
constexpr int CLEARING_BLANKS = 60;

// Writes a code page 850 text.
void print_cp850(const char* text);
void print_message(int language, int row);
// The row with its "%s" replaced by `argument`.
void print_message_with(int language, int row, const char* argument);
// 40 "=" and a newline.
void print_rule_line();
// Character 7, no newline.
void print_bell();
// Dots from after a name of `length` characters up to the status column;
// none for a name that reaches it.
void pad_to_column(size_t length);
