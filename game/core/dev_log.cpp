/*
 * Keeps the one developer-log record and writes lines to a per-developer file. dev_note formats
 * its text into the record's last line, counts it, then passes that line to dev_log. dev_log
 * builds the path from USERID, opens the file, seeks to its end and appends. dev_note ignores that
 * result, so the count and last line change even when no file is written.
 */
#include "game/core/dev_log.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "game/core/path_names.h"
#include "library/files.h"

namespace {

DevLog log_state;

constexpr int SEEK_FROM_END = 2;

} // namespace

DevLog& dev_log_state() { return log_state; }

void dev_log_reset() { log_state = DevLog{}; }

void dev_note(const char* text)
{
    std::snprintf(log_state.last, sizeof log_state.last, "NOTE: %s\n", text ? text : "");
    ++log_state.notes;
    dev_log(log_state.last);
}

int dev_log(const char* text)
{
    const char* user = std::getenv("USERID");
    if (!text || !is_safe_path_name(user))
        return -1;
    char path[DEV_NOTE_SIZE];
    // A path longer than the buffer returns -1 instead of writing to a truncated name.
    const int n = std::snprintf(path, sizeof path, "log\\%s.txt", user);
    if (n <= 0 || n >= static_cast<int>(sizeof path))
        return -1;
    // Kept and appended to, created when missing.
    const int handle = GaFileOpen(path, GA_FILE_READ_WRITE);
    if (handle < 0)
        return -1;
    GaFileSeek(handle, 0, SEEK_FROM_END);
    const uint32_t length = static_cast<uint32_t>(std::strlen(text));
    const int written = GaFileWrite(handle, text, length);
    GaFileClose(handle);
    return written == static_cast<int>(length) ? 1 : -1;
}

const char* debug_print(const char* text) { return text; }
