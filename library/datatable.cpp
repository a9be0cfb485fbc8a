/*
 * Loads and frees the buffers named by data-table rows, writing each buffer and end address into
 * the pointer variables the row points at. The shared state holds the file-name hook that
 * GaDataLoad calls for every row. GaDataLoadAll frees the whole table, then loads rows in order up
 * to the row with a null buffer cell, raising the library assertion for each failure. Freeing a
 * row also tells the sprite-sheet code to drop sheets set up over its buffer.
 */
#include "library/datatable.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "library/assert.h"
#include "library/errorlog.h"
#include "library/files.h"
#include "library/memory.h"
#include "library/spritesheet.h"

namespace {

// Room beyond a file's loaded length, for unpacking a packed file in place.
constexpr uint32_t UNPACK_ROOM = 512;

} // namespace

GaDataState& ga_data_state()
{
    // A function-local static, so the hook is the default until something sets another.
    static GaDataState s{GaDataDefaultFilename};
    return s;
}

void GaDataStateReset() { ga_data_state() = GaDataState{GaDataDefaultFilename}; }

const char* GaDataDefaultFilename(const GaDataTable* row) { return row->name; }

GaDataTable ga_data_row(const char* name, void** buffer_cell, void** end_cell, uint32_t size, uint16_t flags)
{
    GaDataTable row{};
    // A null name gives an empty name. The row is value-initialised, so a cut name stays
    // terminated: a 40-character name keeps its first 27.
    const size_t length = name ? std::strlen(name) : 0;
    std::memcpy(row.name, name, length < sizeof row.name ? length : sizeof row.name - 1);
    row.buffer_cell = buffer_cell;
    row.end_cell = end_cell;
    row.size = size;
    row.flags = flags;
    return row;
}

GaDataFilenameFunction GaDataLoadSetModifyFilenameFunction(GaDataFilenameFunction hook)
{
    // Null installs the default, but the argument is returned as given, so a null argument comes
    // back as null.
    ga_data_state().filename_hook = hook ? hook : GaDataDefaultFilename;
    return hook;
}

int GaDataFree(GaDataTable* row)
{
    // A row without a buffer cell, such as the table's end row, has nothing to free.
    if (!row->buffer_cell)
        return 1;
    if (void* buffer = *row->buffer_cell) {
        // Sheets set up over this buffer can no longer be drawn.
        ga_sprite_sheets_forget(buffer, row->size);
        GaMemoryFree(buffer);
    }
    *row->buffer_cell = nullptr;
    return 1;
}

int GaDataFreeAll(GaDataTable* table)
{
    for (GaDataTable* row = table; row->buffer_cell; ++row)
        GaDataFree(row);
    return 1;
}

int GaDataLoad(GaDataTable* row)
{
    // The allocator is chosen first. The row's old buffer is freed before the new one is
    // allocated.
    void* (*allocate)(uint32_t) = (row->flags & GA_DATA_CONVENTIONAL) ? GaMemoryAllocLow : GaMemoryAlloc;
    GaDataFree(row);
    const char* name = ga_data_state().filename_hook(row);

    void* buffer;
    // A leading '*' marks a memory-only block of row->size bytes; nothing is read into it.
    if (name[0] == '*') {
        buffer = allocate(row->size);
        *row->buffer_cell = buffer;
        if (!buffer) {
            if (row->end_cell)
                *row->end_cell = nullptr;
            return GA_DATA_ALLOCATION_FAILED;
        }
    } else {
        // For an RNC-packed file this length is the header's unpacked size, so the buffer holds
        // the unpacked data plus 512 spare bytes.
        const int length = GaFileLengthRnc(name);
        if (length < 1) {
            if (row->end_cell)
                *row->end_cell = nullptr;
            row->size = 0;
            return GA_DATA_FILE_FAILED;
        }
        row->size = static_cast<uint32_t>(length);
        buffer = allocate(row->size + UNPACK_ROOM);
        if (!buffer) {
            if (row->end_cell)
                *row->end_cell = nullptr;
            row->size = 0;
            return GA_DATA_ALLOCATION_FAILED;
        }
        // Anything but exactly that length frees the buffer, clears both cells and zeroes the
        // size. This covers a short read, a refused header or a failed unpack.
        if (GaFileLoadAt(name, buffer, row->size + UNPACK_ROOM) != length) {
            GaMemoryFree(buffer);
            *row->buffer_cell = nullptr;
            if (row->end_cell)
                *row->end_cell = nullptr;
            row->size = 0;
            return GA_DATA_FILE_FAILED;
        }
        *row->buffer_cell = buffer;
    }
    // Points just past the data: a 1000-byte file at B gives B + 1000, with the 512 spare bytes
    // beyond it.
    if (row->end_cell)
        *row->end_cell = static_cast<uint8_t*>(buffer) + row->size;
    return 1;
}

void GaDataFileRefused(const char* name, const char* what, ...)
{
    char why[200];
    va_list args;
    va_start(args, what);
    std::vsnprintf(why, sizeof why, what, args);
    va_end(args);
    std::printf("ERROR: File %s: %s.\n", name, why);
    char message[160];
    std::snprintf(message, sizeof message, "GaDataLoadAll() : Error loading file: %s", name);
    // Uses the same message and source line as a file that failed to load in GaDataLoadAll.
    GaAssert(message, "gdata", 110);
}

uint16_t GaDataLoadAll(GaDataTable* table)
{
    GaErrorLog("GaDataLoadAll");
    GaDataFreeAll(table);
    uint16_t failed = 0;
    char message[160];
    // The %.28s prints below keep each message within the 28-byte name field even when a row's
    // name has no terminator.
    for (GaDataTable* row = table; row->buffer_cell; ++row) {
        const int result = GaDataLoad(row);
        if (result == 1)
            continue;
        ++failed;
        if (result == GA_DATA_ALLOCATION_FAILED) {
            std::printf("ERROR: Allocation %.28s.\n", row->name);
            std::snprintf(message, sizeof message,
                          "GaDataLoadAll() : Memory alloaction error before loading file: %.28s", row->name);
            GaAssert(message, "gdata", 102);
        } else {
            std::printf("ERROR: File %.28s.\n", row->name);
            std::snprintf(message, sizeof message, "GaDataLoadAll() : Error loading file: %.28s", row->name);
            GaAssert(message, "gdata", 110);
        }
    }
    return failed;
}
