// Files on DOS paths: numbered handles, whole-file load and save, search
// with a fixed information record, directories, and packed-aware loading
// (an RNC-packed file loads as its unpacked bytes).
#pragma once
#include <cstdint>

#include "library/clock.h"

#pragma pack(push, 1)
// What the DOS find-first and find-next services keep between calls.
struct GaDosSearchBlock {
    uint8_t reserved[21];
    uint8_t attribute;
    uint16_t time;
    uint16_t date;
    uint32_t size;
    char name[13];
};
#pragma pack(pop)
static_assert(sizeof(GaDosSearchBlock) == 43);

struct GaFileInfo {
    char name[144];
    char short_name[14];
    int32_t attributes;
    uint32_t size;
    GaDate creation_date; // always zero
    GaTime creation_time; // always zero
    GaDate modification_date;
    GaTime modification_time;
    GaDosSearchBlock dos;
};

// The attribute mask the game searches with: read-only and archive, which
// finds ordinary files.
constexpr int GA_FIND_ORDINARY_FILES = 0x21;

// GaFileOpen's modes. A file that does not exist is created by the first
// two.
constexpr int GA_FILE_CREATE = 0;     // created or truncated, read and write
constexpr int GA_FILE_READ_WRITE = 1; // kept, read and write
constexpr int GA_FILE_READ_ONLY = 2;

int GaFileOpen(const char* name, int mode);
int GaFileClose(int handle);
int GaFileRead(int handle, void* buffer, uint32_t n);
int GaFileWrite(int handle, const void* buffer, uint32_t n);
int GaFileSeek(int handle, int32_t offset, int origin);
int GaFilePosition(int handle);
int GaFileLength(const char* name);
int GaFileExists(const char* name);
int GaFileRename(const char* old_name, const char* new_name);
int GaFileDelete(const char* name);
int GaFileCopy(const char* source, const char* destination);
int GaFileSaveAt(const char* name, const void* buffer, uint32_t n);
int GaFileLengthRnc(const char* name);
// Loads the whole file, unpacked when RNC-packed; the loaded length or -1.
// The buffer must hold the file's unpacked size plus its leeway (at most
// 255 bytes): GaFileLengthRnc(name) + 255 always suffices.
int GaFileLoadAt(const char* name, void* buffer);
// The same into a buffer of `buffer_size` bytes: a file that does not fit
// (for a packed file, its unpacked size plus leeway) is refused with -1.
int GaFileLoadAt(const char* name, void* buffer, uint32_t buffer_size);
int GaFileFindFirst(const char* pattern, GaFileInfo* info, int attribute_mask);
int GaFileFindNext(GaFileInfo* info);
int GaFileFindString(int handle, const char* text, void* work, uint32_t size, int flags);
int GaFileMakePath(int use_current_directory, const char* directory, const char* name, char* out, uint32_t size);

int GaDirChange(const char* name);
int GaDirCreate(const char* name);
int GaDirRemove(const char* name);
int GaDirGetCurrent(char* buffer, uint32_t size);
int GaDirExists(const char* name);

// Forgets every search in progress (tests).
void GaFileSearchReset();
