// The developer log: notes about data the program had to correct as it ran
// (an animation lookup a table lacks, ...). A note is kept as the line
// "NOTE: <text>\n"; the log holds the latest line and counts them, in
// memory only (nothing of it is saved or decides the world).
#pragma once
#include <cstdint>

constexpr int DEV_NOTE_SIZE = 256;

struct DevLog {
    char last[DEV_NOTE_SIZE]; // the latest line, cut to fit
    uint32_t notes;           // lines written since the reset
};

DevLog& dev_log();
void dev_log_reset();

void dev_note(const char* text);
