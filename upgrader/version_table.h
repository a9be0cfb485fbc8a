// Version tables: the name, checksum and size of each of the 75 files of a
// release, the old release and the new in the same row order, and the
// checksum that tells one version of a file from another.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

constexpr int VERSION_ROWS = 75;
constexpr uint32_t VERSION_NAME_SIZE = 144;
constexpr int32_t VERSION_OLD = 100;
constexpr int32_t VERSION_NEW = 101;
constexpr int32_t VERSION_ABSENT = -1; // in the old table: a file the old release lacks

// Rows with a meaning of their own: the two builds' executables. The Windows
// 95 build's row is named for the file it comes from, winmain.exe, but it
// is installed as rodadezi.exe, like the DOS build's.
constexpr int ROW_WINDOWS_EXECUTABLE = 0;
constexpr int ROW_DOS_EXECUTABLE = 1;
// The data files: the rows from the last down to this one.
constexpr int FIRST_DATA_ROW = 2;

#pragma pack(push, 1)
struct VersionRecord {
    char name[VERSION_NAME_SIZE]; // relative path, `\` between folders, NUL-padded
    uint32_t checksum;            // of the file as loaded (unpacked when RNC-packed)
    uint32_t size;                // of the file on disk
    int32_t version_id;
};
#pragma pack(pop)
static_assert(sizeof(VersionRecord) == 156);
static_assert(offsetof(VersionRecord, name) == 0);
static_assert(offsetof(VersionRecord, checksum) == 144);
static_assert(offsetof(VersionRecord, size) == 148);
static_assert(offsetof(VersionRecord, version_id) == 152);

using VersionTable = std::array<VersionRecord, VERSION_ROWS>;

// The name of each row, as both tables hold it.
const char* release_file_name(int row);

// The first row, from the last down to 0, whose name begins with `name`; -1
// when there is none.
int find_version_record(const VersionTable& table, const char* name);

// XOR of the whole little-endian 32-bit words of the first n bytes; bytes
// after the last whole word do not count.
uint32_t checksum(const uint8_t* buffer, uint32_t n);
