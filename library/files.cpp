/*
 * Implements the library's DOS-style file calls on the platform file system: opening, reading,
 * seeking, copying, RNC-aware loading, directory calls, path building and wildcard searches.
 * Searches keep their matches in a 16-slot table, and the caller's search block stores the slot
 * number and a generation number. GaFileFindNext uses them to find its search again, and refuses a
 * block whose slot has since been reused. Loads go through load_at, which reads a file's header
 * first and unpacks RNC-packed data in place in the caller's buffer.
 */
#include "library/files.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "library/errorlog.h"
#include "library/rnc.h"
#include "platform/byte_order.h"
#include "platform/files.h"

namespace {

// Searches in progress. DOS keeps its place in the search block's reserved
// bytes; here those bytes name a slot of this table and its generation.
struct Search {
    // Zero marks a slot with no live search.
    uint32_t generation = 0;
    std::vector<platform::DirEntry> matches;
    size_t next = 0;
};

struct SearchTable {
    Search slots[16];
    // Counts every search started; slots are handed out in turn.
    uint32_t generation = 0;
    size_t turn = 0;
};

SearchTable& searches()
{
    static SearchTable t;
    return t;
}

uint16_t pack_date(const platform::DateTime& t)
{
    // The year counts from 1980 in bits 9-15, clamped to 0-127. The month goes in bits 5-8 and the
    // day in bits 0-4.
    const int year = std::clamp(t.year - 1980, 0, 127);
    return static_cast<uint16_t>((year << 9) | (t.month << 5) | t.day);
}

uint16_t pack_time(const platform::DateTime& t)
{
    // Seconds are stored in 2-second steps: 59 s is stored as 29 and reads back as 58.
    return static_cast<uint16_t>((t.hour << 11) | (t.minute << 5) | (t.second / 2));
}

void copy_name(char* out, size_t size, const std::string& name)
{
    // Copies at most size - 1 bytes and always terminates; longer names are cut.
    const size_t n = std::min(name.size(), size - 1);
    std::memcpy(out, name.data(), n);
    out[n] = '\0';
}

// Fills the search block from the next match, then the record from the block.
int fill_next(GaFileInfo* info, Search& search)
{
    // Past the last match this returns -1; the slot stays live, so later calls also return -1.
    if (search.next >= search.matches.size())
        return -1;
    const platform::DirEntry& e = search.matches[search.next++];
    GaDosSearchBlock& dos = info->dos;
    dos.attribute = e.attributes;
    dos.time = pack_time(e.modified);
    dos.date = pack_date(e.modified);
    dos.size = e.size;
    copy_name(dos.name, sizeof dos.name, e.name);

    // The record's stamp is decoded from the packed DOS fields, so it has their 2-second and year
    // limits. Creation fields are zeroed.
    copy_name(info->name, sizeof info->name, e.name);
    copy_name(info->short_name, sizeof info->short_name, e.name);
    info->attributes = dos.attribute;
    info->size = dos.size;
    info->creation_date = GaDate{};
    info->creation_time = GaTime{};
    info->modification_date.day = dos.date & 0x1F;
    info->modification_date.month = (dos.date >> 5) & 0x0F;
    info->modification_date.year = static_cast<uint16_t>((dos.date >> 9) + 1980);
    info->modification_date.weekday = 0;
    info->modification_time.seconds = static_cast<uint8_t>((dos.time & 0x1F) * 2);
    info->modification_time.minutes = (dos.time >> 5) & 0x3F;
    info->modification_time.hours = static_cast<uint8_t>(dos.time >> 11);
    info->modification_time.hundredths = 0;
    return 1;
}

} // namespace

void GaFileSearchReset() { searches() = SearchTable{}; }

int GaFileOpen(const char* name, int mode)
{
    // Only the low byte is the mode: 0 creates or truncates, 1 opens or creates read-write, 2
    // reads only. A missing file is created as with mode 0, except under mode 2, which fails.
    mode &= 0xFF;
    if (mode < 0 || mode > 2)
        return -1;
    auto& fs = platform::files();
    const bool exists = fs.stat(name).has_value();
    if (!exists) {
        if (mode == 2)
            return -1;
        mode = 0;
    }
    using platform::OpenMode;
    const OpenMode how = mode == 0   ? OpenMode::create_truncate_read_write
                         : mode == 1 ? OpenMode::create_read_write
                                     : OpenMode::read_only;
    return fs.open(name, how);
}

int GaFileClose(int handle) { return platform::files().close(handle) == 0 ? 1 : -1; }

int GaFileRead(int handle, void* buffer, uint32_t n)
{
    return static_cast<int>(platform::files().read(handle, buffer, n));
}

int GaFileWrite(int handle, const void* buffer, uint32_t n)
{
    return static_cast<int>(platform::files().write(handle, buffer, n));
}

int GaFileSeek(int handle, int32_t offset, int origin)
{
    return static_cast<int>(platform::files().seek(handle, offset, origin & 0xFF));
}

// A seek of 0 from the current place (origin 1) reports the position.
int GaFilePosition(int handle) { return static_cast<int>(platform::files().seek(handle, 0, 1)); }

int GaFileLength(const char* name)
{
    int handle = GaFileOpen(name, 2);
    if (handle < 0)
        return -1;
    // Seeking to the end (origin 2) returns the length.
    int length = GaFileSeek(handle, 0, 2);
    GaFileClose(handle);
    return length;
}

int GaFileExists(const char* name) { return platform::files().stat(name) ? 1 : 0; }

int GaFileRename(const char* old_name, const char* new_name)
{
    return platform::files().rename(old_name, new_name) ? 1 : -1;
}

int GaFileDelete(const char* name) { return platform::files().remove(name) ? 1 : -1; }

int GaFileCopy(const char* source, const char* destination)
{
    // The length is taken first, then copied 1024 bytes at a time. Any short read or write ends
    // with -1 and leaves a partial destination.
    int length = GaFileLength(source);
    if (length < 0)
        return -1;
    int in = GaFileOpen(source, 2);
    if (in < 0)
        return -1;
    int out = GaFileOpen(destination, 0);
    if (out < 0) {
        GaFileClose(in);
        return -1;
    }
    uint8_t block[1024];
    int result = 1;
    for (int left = length; left > 0;) {
        const uint32_t n = static_cast<uint32_t>(std::min(left, 1024));
        if (GaFileRead(in, block, n) != static_cast<int>(n) || GaFileWrite(out, block, n) != static_cast<int>(n)) {
            result = -1;
            break;
        }
        left -= static_cast<int>(n);
    }
    GaFileClose(in);
    GaFileClose(out);
    return result;
}

int GaFileSaveAt(const char* name, const void* buffer, uint32_t n)
{
    // Mode 0 creates or truncates; the result is GaFileWrite's count, or its failure.
    int handle = GaFileOpen(name, 0);
    if (handle < 0)
        return -1;
    int written = GaFileWrite(handle, buffer, n);
    GaFileClose(handle);
    return written;
}

int GaFileLengthRnc(const char* name)
{
    int handle = GaFileOpen(name, 2);
    if (handle < 0)
        return -1;
    uint8_t head[8];
    const int got = GaFileRead(handle, head, sizeof head);
    // A read error gives -1. When 8 bytes were read and mark an RNC file, the big-endian value in
    // bytes 4-7 is returned instead of the on-disk length.
    int length = got < 0 ? -1 : GaFileSeek(handle, 0, 2);
    GaFileClose(handle);
    if (got == 8 && GaRncIsPacked(head, 8))
        length = static_cast<int>(read_be32(head + 4));
    return length;
}

namespace {

// Loads a file, unpacking it in place when it is RNC-packed. `capacity` is
// the buffer's size; 0 takes the size the file needs once loaded (its
// length, or a packed file's unpacked size plus leeway), which the caller
// then guarantees. A packed file is read only when its header's sizes fit
// the buffer, so a lying header cannot make the loader write past it.
int load_at(const char* name, void* buffer, uint64_t capacity)
{
    const int length = GaFileLengthRnc(name);
    if (length < 0)
        return -1;
    int handle = GaFileOpen(name, 2);
    if (handle < 0)
        return -1;
    uint8_t head[RNC_HEADER_SIZE];
    const int got_head = GaFileRead(handle, head, sizeof head);
    const int file_size = GaFileSeek(handle, 0, 2);
    // The file size and a rewind are needed before the data is read; any failure closes the handle
    // and gives -1.
    if (got_head < 0 || file_size < 0 || GaFileSeek(handle, 0, 0) != 0) {
        GaFileClose(handle);
        return -1;
    }

    if (!GaRncIsPacked(head, static_cast<uint32_t>(got_head))) {
        // Capacity 0 takes the buffer to be the file's length; a file longer than the stated
        // capacity is refused unread.
        if (capacity == 0)
            capacity = static_cast<uint32_t>(length);
        if (static_cast<uint64_t>(length) > capacity) {
            GaFileClose(handle);
            return -1;
        }
        const int got = GaFileRead(handle, buffer, static_cast<uint32_t>(length));
        GaFileClose(handle);
        return got < 0 ? -1 : length;
    }

    GaRncHeader h;
    bool fits = GaRncReadHeader(head, static_cast<uint32_t>(got_head), &h);
    // stored is the header plus packed data, the bytes to read; room is the unpacked size plus
    // leeway, which in-place unpacking needs.
    const uint64_t stored = fits ? uint64_t(RNC_HEADER_SIZE) + h.packed_size : 0;
    if (fits) {
        const uint64_t room = uint64_t(h.unpacked_size) + h.leeway;
        if (capacity == 0)
            capacity = room;
        // The file must hold the stored bytes, the buffer must take both room and stored, and
        // capacity must fit the unpacker's uint32. For example, stored 918 and room 2016 need a
        // file of at least 918 bytes and a capacity of at least 2016.
        fits = stored <= static_cast<uint64_t>(file_size) && room <= capacity && stored <= capacity &&
               capacity <= UINT32_MAX;
    }
    int got = -1;
    if (fits)
        got = GaFileRead(handle, buffer, static_cast<uint32_t>(stored));
    GaFileClose(handle);
    // Only a complete read is unpacked, from and into the same buffer, bounded by capacity; every
    // failure is logged and gives -1.
    if (got >= 0 && static_cast<uint64_t>(got) == stored) {
        const int32_t unpacked =
            GaRncUnpackChecked(buffer, static_cast<uint32_t>(stored), buffer, static_cast<uint32_t>(capacity));
        if (unpacked >= 0)
            return unpacked;
    }
    GaErrorLog("ERROR decompressing %s\n", name);
    return -1;
}

} // namespace

// No size given: the buffer is taken to be as large as the file needs.
int GaFileLoadAt(const char* name, void* buffer) { return load_at(name, buffer, 0); }

int GaFileLoadAt(const char* name, void* buffer, uint32_t buffer_size)
{
    // A zero-sized buffer holds only an empty file.
    if (buffer_size == 0)
        return GaFileLength(name) == 0 ? 0 : -1;
    return load_at(name, buffer, buffer_size);
}

int GaFileFindFirst(const char* pattern, GaFileInfo* info, int attribute_mask)
{
    SearchTable& t = searches();
    const size_t slot = t.turn;
    // Slots are taken in turn, so the 17th search reuses the first search's slot, and the first
    // search's block is then refused.
    t.turn = (t.turn + 1) % std::size(t.slots);
    Search& s = t.slots[slot];
    s.generation = ++t.generation;
    s.matches = platform::files().find(pattern, static_cast<uint8_t>(attribute_mask));
    s.next = 0;

    // The block is cleared, then reserved bytes 0-3 get the slot and 4-7 the generation.
    std::memset(&info->dos, 0, sizeof info->dos);
    const uint32_t id = static_cast<uint32_t>(slot);
    std::memcpy(info->dos.reserved, &id, 4);
    std::memcpy(info->dos.reserved + 4, &s.generation, 4);
    if (s.matches.empty()) {
        // With no match the generation is cleared, so GaFileFindNext on this block returns -1.
        s.generation = 0;
        return -1;
    }
    return fill_next(info, s);
}

int GaFileFindNext(GaFileInfo* info)
{
    uint32_t id, generation;
    std::memcpy(&id, info->dos.reserved, 4);
    std::memcpy(&generation, info->dos.reserved + 4, 4);
    SearchTable& t = searches();
    // Refuses a block not set up by GaFileFindFirst, or one whose slot now holds a newer search.
    if (id >= std::size(t.slots) || generation == 0 || t.slots[id].generation != generation)
        return -1;
    return fill_next(info, t.slots[id]);
}

int GaFileFindString(int handle, const char* text, void* work, uint32_t size, int flags)
{
    // -3 for a work area under 256 bytes, -4 for text over 128 characters; 128 characters plus the
    // optional newline fit the 130-byte pattern.
    if (size < 256)
        return -3;
    const size_t text_length = std::strlen(text);
    if (text_length > 128)
        return -4;
    const int start = GaFilePosition(handle);
    if (start < 0)
        return -1;

    char pattern[130];
    size_t length = 0;
    // With flag 2 the text must follow a newline; the reported offset then skips the newline to
    // the text itself.
    if (flags & 2)
        pattern[length++] = '\n';
    std::memcpy(pattern + length, text, text_length);
    length += text_length;
    // Flag 1 compares bytes after toupper on both sides.
    const bool fold = flags & 1;
    auto same = [fold](char a, char b) {
        if (fold) {
            a = static_cast<char>(std::toupper(static_cast<unsigned char>(a)));
            b = static_cast<char>(std::toupper(static_cast<unsigned char>(b)));
        }
        return a == b;
    };

    auto* buffer = static_cast<char*>(work);
    int filled = GaFileRead(handle, buffer, size);
    if (filled < 0)
        return -1;
    int64_t discarded = 0;
    int64_t found = -2;
    // An empty pattern, or fewer bytes than the pattern, ends the search with -2, which means not
    // found.
    while (length > 0 && static_cast<size_t>(filled) >= length) {
        for (size_t i = 0; i + length <= static_cast<size_t>(filled); ++i) {
            size_t k = 0;
            while (k < length && same(buffer[i + k], pattern[k]))
                ++k;
            if (k == length) {
                found = start + discarded + static_cast<int64_t>(i) + ((flags & 2) ? 1 : 0);
                break;
            }
        }
        if (found >= 0)
            break;
        // On a miss the last length - 1 bytes move to the front before refilling, so a match split
        // across two reads is still found. With size 256 and length 5, discarded grows by 252 and
        // up to 252 new bytes are read behind the kept 4.
        const size_t keep = length - 1;
        std::memmove(buffer, buffer + filled - keep, keep);
        discarded += filled - static_cast<int64_t>(keep);
        const int got = GaFileRead(handle, buffer + keep, static_cast<uint32_t>(size - keep));
        if (got < 0)
            return -1;
        filled = static_cast<int>(keep) + got;
        if (got == 0)
            break;
    }
    // The handle goes back to where the search began, found or not. The result is the match's file
    // offset or -2.
    if (GaFileSeek(handle, start, 0) < 0)
        return -1;
    return static_cast<int>(found);
}

int GaFileMakePath(int use_current_directory, const char* directory, const char* name, char* out, uint32_t size)
{
    std::string path;
    if (use_current_directory) {
        if (size < 2)
            return -1;
        // The current directory gets size - 2 bytes (at least 1), leaving room for the backslash
        // added after it.
        std::vector<char> cwd(size - 2 > 0 ? size - 2 : 1);
        if (GaDirGetCurrent(cwd.data(), size - 2) != 1)
            return -1;
        path = cwd.data();
        path += '\\';
    }
    if (directory) {
        const size_t n = std::strlen(directory);
        // Each part is checked against size so the path and its terminator fit out. A directory
        // gains a backslash unless it ends in one, and an empty directory becomes a lone
        // backslash. With a current directory of \GAME, directory DATA and name X.DAT, the path is
        // \GAME\DATA\X.DAT.
        if (path.size() + n >= size - 2)
            return -1;
        path += directory;
        if (n == 0 || directory[n - 1] != '\\')
            path += '\\';
    }
    if (path.size() + std::strlen(name) >= size)
        return -1;
    path += name;
    std::memcpy(out, path.c_str(), path.size() + 1);
    return 1;
}

int GaDirChange(const char* name) { return platform::files().change_dir(name) ? 1 : -1; }

int GaDirCreate(const char* name) { return platform::files().make_dir(name) ? 1 : -1; }

int GaDirRemove(const char* name) { return platform::files().remove_dir(name) ? 1 : -1; }

int GaDirGetCurrent(char* buffer, uint32_t size)
{
    const std::string& cwd = platform::files().current_dir();
    // The platform directory is given a leading backslash, so DATA becomes \DATA; an empty
    // platform directory gives an empty string.
    const std::string dos = cwd.empty() ? std::string() : "\\" + cwd;
    // The buffer must hold the string and its terminator.
    if (dos.size() + 1 > size)
        return -1;
    std::memcpy(buffer, dos.c_str(), dos.size() + 1);
    return 1;
}

int GaDirExists(const char* name)
{
    auto e = platform::files().stat(name);
    return e && (e->attributes & platform::DOS_ATTR_DIRECTORY) ? 1 : 0;
}
