// Data tables: zero-ended arrays of rows, each naming a file (or, with a
// leading "*", a block of memory only) and the pointer variable that
// receives its buffer. GaDataLoadAll frees and reloads a whole table; every
// file name passes through a replaceable file-name hook.
#pragma once
#include <cstdint>

struct GaDataTable {
    char name[28];     // file name, or "*" and a label for a memory-only block
    void** buffer_cell; // receives the buffer; null ends the table
    void** end_cell;    // receives the address just past the data, or null
    uint32_t size;      // memory rows: bytes to allocate; file rows: the loaded length (0 after a failure)
    uint16_t flags;     // GA_DATA_CONVENTIONAL: allocate in DOS conventional memory
    uint16_t install_level; // read only by the file-name hook
};

constexpr uint16_t GA_DATA_CONVENTIONAL = 0x1;

// GaDataLoad's failures.
constexpr int GA_DATA_ALLOCATION_FAILED = -100;
constexpr int GA_DATA_FILE_FAILED = -101; // missing, empty, short or corrupt

// The buffer cell of a row for a pointer variable of any type.
template <class T>
void** ga_data_cell(T*& pointer)
{
    return reinterpret_cast<void**>(&pointer);
}

// A row: the name (cut to 27 characters), its cells, and for a memory row
// its size and flags.
GaDataTable ga_data_row(const char* name, void** buffer_cell, void** end_cell = nullptr, uint32_t size = 0,
                        uint16_t flags = 0);

// The file-name hook: the name to open for a row.
using GaDataFilenameFunction = const char* (*)(const GaDataTable* row);

// The default hook: the row's own name.
const char* GaDataDefaultFilename(const GaDataTable* row);

struct GaDataState {
    GaDataFilenameFunction filename_hook;
};
GaDataState& ga_data_state();
void GaDataStateReset();

// Installs the hook for all later loads (null puts the default back);
// returns it.
GaDataFilenameFunction GaDataLoadSetModifyFilenameFunction(GaDataFilenameFunction hook);

// 1 loaded, GA_DATA_ALLOCATION_FAILED or GA_DATA_FILE_FAILED. A file row gets
// a buffer of its loaded size + 512 bytes, room for unpacking in place.
int GaDataLoad(GaDataTable* row);
// Frees and reloads every row; the number of rows that failed. Each failure
// is printed and raises the library assertion; when the user continues,
// loading goes on with the next row.
uint16_t GaDataLoadAll(GaDataTable* table);
// A file that loaded but whose own header or format gives a size or count
// that its length cannot hold: "ERROR: File NAME: WHAT.\n" is printed and
// the library assertion raised, as for a file that cannot be loaded. Back
// only when the user continues; the caller then goes on without the file.
[[gnu::format(printf, 2, 3)]] void GaDataFileRefused(const char* name, const char* what, ...);
// Releases the row's buffer and clears its buffer cell; always 1.
int GaDataFree(GaDataTable* row);
int GaDataFreeAll(GaDataTable* table);
