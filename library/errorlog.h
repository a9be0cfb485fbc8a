// The error log: an optional text sink for printf-style lines from the
// library and the game. Nothing opens it, and its writer writes nothing, so
// every line is dropped; the record and its rules are kept for callers.
#pragma once
#include <cstdint>

struct GaErrorLogFile {
    char name[145];
    char prefix[33];
    int32_t mode;
    int32_t set_up;
    int32_t state;
    int32_t on;
};

struct GaErrorLogState {
    GaErrorLogFile file;
    int32_t open;
};
GaErrorLogState& ga_error_log_state();
void GaErrorLogStateReset();

int GaErrorLogOpen(const char* directory, const char* file_name, int append);
int GaErrorLogClose();
int GaErrorLog(const char* format, ...);

int GaLogFileInit(GaErrorLogFile* record, const char* path, int open_word);
int GaLogFileWrite(GaErrorLogFile* record);
int GaLogFileClose(GaErrorLogFile* record);
int GaLogFileSetPrefix(GaErrorLogFile* record, const char* text);
int GaLogFileDelete(GaErrorLogFile* record);
int GaLogFileOn(GaErrorLogFile* record);
int GaLogFileOff(GaErrorLogFile* record);
