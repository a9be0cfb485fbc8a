/*
 * Keeps the error log's open flag and its log-file record in one static state. GaErrorLogOpen
 * builds the path and sets the record up. GaErrorLog formats each line, then calls GaLogFileWrite,
 * which returns -1 without writing, so GaErrorLog gives -1 whether or not the log is open. The
 * GaLogFile calls check set_up and otherwise only change fields.
 */
#include "library/errorlog.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "library/files.h"

GaErrorLogState& ga_error_log_state()
{
    static GaErrorLogState s{};
    return s;
}

void GaErrorLogStateReset() { ga_error_log_state() = GaErrorLogState{}; }

int GaLogFileInit(GaErrorLogFile* record, const char* path, int open_word)
{
    std::memset(record, 0, sizeof *record);
    // The record is zeroed first, so a refused call leaves it not set up. The low two bits must be
    // 1 or 2 (53 gives 1, 54 gives 2). A path over 144 characters would not fit the 145-byte name
    // with its terminator.
    const int kind = open_word & 3;
    if ((kind != 1 && kind != 2) || std::strlen(path) > 144)
        return -1;
    std::strcpy(record->name, path);
    record->mode = open_word;
    record->set_up = 1;
    record->state = 1;
    return 1;
}

int GaLogFileWrite(GaErrorLogFile*) { return -1; }

int GaLogFileClose(GaErrorLogFile* record)
{
    if (!record->set_up)
        return -1;
    std::memset(record, 0, sizeof *record);
    return 1;
}

int GaLogFileSetPrefix(GaErrorLogFile* record, const char* text)
{
    // Up to 32 characters fit the 33-byte prefix; null clears it.
    if (!record->set_up || (text && std::strlen(text) > 32))
        return -1;
    if (text)
        std::strcpy(record->prefix, text);
    else
        record->prefix[0] = '\0';
    return 1;
}

int GaLogFileDelete(GaErrorLogFile* record)
{
    if (!record->set_up || GaFileDelete(record->name) != 1)
        return -1;
    // Deleting the file clears state but leaves the record set up.
    record->state = 0;
    return 1;
}

int GaLogFileOn(GaErrorLogFile* record)
{
    if (!record->set_up)
        return -1;
    record->on = 1;
    return 1;
}

int GaLogFileOff(GaErrorLogFile* record)
{
    if (!record->set_up)
        return -1;
    record->on = 0;
    return 1;
}

int GaErrorLogOpen(const char* directory, const char* file_name, int append)
{
    GaErrorLogState& s = ga_error_log_state();
    if (s.open)
        return -1;
    // 144 bytes hold at most 143 characters, within GaLogFileInit's 144-character limit.
    char path[144];
    if (GaFileMakePath(1, directory, file_name ? file_name : "ERROR.LOG", path, sizeof path) != 1)
        return -1;
    if (GaLogFileInit(&s.file, path, append ? 53 : 54) != 1)
        return -1;
    GaLogFileSetPrefix(&s.file, "Error: ");
    s.open = 1;
    return 1;
}

int GaErrorLogClose()
{
    GaErrorLogState& s = ga_error_log_state();
    if (!s.open)
        return -1;
    std::memset(&s.file, 0, sizeof s.file);
    s.open = 0;
    return 1;
}

int GaErrorLog(const char* format, ...)
{
    GaErrorLogState& s = ga_error_log_state();
    if (!s.open)
        return -1;
    char line[514];
    va_list args;
    va_start(args, format);
    // At most 512 characters, so the newline and terminator still fit the 514-byte line.
    std::vsnprintf(line, 513, format, args);
    va_end(args);
    std::strcat(line, "\n");
    return GaLogFileWrite(&s.file);
}
