// The developer log: notes about data the program had to correct as it ran
// (an animation lookup a table lacks, ...). A note is the line
// "NOTE: <text>\n"; the log keeps the latest line and counts them, and
// appends every line to "log\<USERID>.txt" when the environment names a
// developer and that folder exists. Nothing of it is saved or decides the
// world.
#pragma once
#include <cstdint>

constexpr int DEV_NOTE_SIZE = 256;

struct DevLog {
    char last[DEV_NOTE_SIZE]; // the latest line, cut to fit
    uint32_t notes;           // lines noted since the reset
};

DevLog& dev_log_state();
void dev_log_reset();

// Notes "NOTE: <text>\n" and appends it to the log file.
void dev_note(const char* text);
// Appends the text to the log file; 1 when written, -1 when USERID is not
// set or not a safe file name, or the file cannot be opened.
int dev_log(const char* text);
// Returns its argument and prints nothing.
const char* debug_print(const char* text);
