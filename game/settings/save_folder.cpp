/*
 * Creates, left to right, each missing folder along a file's path in a local copy, then checks
 * that the folder holding the file exists.
 */
#include "game/settings/save_folder.h"

#include <cstring>

#include "library/files.h"

namespace {

constexpr size_t FOLDER_PATH_SIZE = 512;

bool is_separator(char c) { return c == '\\' || c == '/'; }

} // namespace

bool make_folder_for_file(const char* path)
{
    if (!path)
        return false;
    const size_t length = std::strlen(path);
    // A path of 512 characters or more fails at once, and nothing is created.
    if (length >= FOLDER_PATH_SIZE)
        return false;
    char folder[FOLDER_PATH_SIZE];
    std::memcpy(folder, path, length + 1);
    size_t last = 0;
    for (size_t i = 0; i < length; ++i) {
        if (!is_separator(folder[i]))
            continue;
        last = i;
        // The root and a drive ("C:") are there already.
        if (i == 0 || folder[i - 1] == ':' || is_separator(folder[i - 1]))
            continue;
        // The path is cut at this separator to name the folder so far, then restored, so later
        // folders see the full path.
        folder[i] = '\0';
        if (GaDirExists(folder) != 1)
            GaDirCreate(folder);
        folder[i] = path[i];
    }
    // No separator after the first character, e.g. "file.dt" or "/file": there is no folder to
    // check.
    if (last == 0)
        return true;
    folder[last] = '\0';
    return GaDirExists(folder) == 1;
}
