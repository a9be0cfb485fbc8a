// The sound layer's own banks: SOUND.DAT (samples, one part per output
// format) and MUSIC.DAT (XMIDI songs, one part per music type).
//
// Both files end with a size trailer (the largest part of each format or
// type) and the offset of their directory: bank counts, then one row per
// bank of 16-byte entries {table offset, data offset (-1 absent), table
// size, data size}. Every count, offset and size read from a file is checked
// against the file and the buffers before it is used.
#include <cstdio>
#include <cstring>

#include "library/files.h"
#include "library/memory.h"
#include "library/rnc.h"
#include "library/sound_internal.h"
#include "platform/byte_order.h"

namespace {

constexpr uint32_t ABSENT = 0xFFFFFFFF;
constexpr uint32_t ENTRY_SIZE = 16;
constexpr uint32_t SOUND_TRAILER = 76; // nine pairs and the directory offset
constexpr uint32_t MUSIC_TRAILER = 36; // four pairs and the directory offset

struct BankKind {
    int entries;         // formats or types per bank row
    uint32_t trailer;    // bytes of the trailer with the directory offset
    uint32_t counts() const { return static_cast<uint32_t>(entries) * 2; }
    uint32_t row() const { return static_cast<uint32_t>(entries) * ENTRY_SIZE; }
};
constexpr BankKind SOUND_KIND{GA_SOUND_FORMATS, SOUND_TRAILER};
constexpr BankKind MUSIC_KIND{GA_MUSIC_TYPES, MUSIC_TRAILER};

struct Entry {
    uint32_t table_offset;
    uint32_t data_offset;
    uint32_t table_size;
    uint32_t data_size;
};

Entry entry_at(const uint8_t* row, int index)
{
    const uint8_t* e = row + static_cast<size_t>(index) * ENTRY_SIZE;
    return {read_le32(e), read_le32(e + 4), read_le32(e + 8), read_le32(e + 12)};
}

bool read_exact(int file, void* buffer, uint32_t n) { return GaFileRead(file, buffer, n) == static_cast<int>(n); }

int file_length(int file)
{
    const int here = GaFilePosition(file);
    const int length = GaFileSeek(file, 0, 2);
    GaFileSeek(file, here, 0);
    return length;
}

// The {data size, table size} pair of a trailer, from a file by name; false
// when the file is missing (sizes 0 when the file is too short).
bool read_trailer_pair(const char* path, const BankKind& kind, int index, uint32_t& data_size, uint32_t& table_size)
{
    data_size = table_size = 0;
    const int file = GaFileOpen(path, 2);
    if (file < 0)
        return false;
    const int length = GaFileSeek(file, 0, 2);
    uint8_t pairs[GA_SOUND_FORMATS * 8];
    const uint32_t bytes = kind.trailer - 4;
    bool ok = length >= static_cast<int>(kind.trailer) &&
              GaFileSeek(file, length - static_cast<int>(kind.trailer), 0) >= 0 && read_exact(file, pairs, bytes);
    GaFileClose(file);
    if (ok && index >= 0 && index < kind.entries) {
        data_size = read_le32(pairs + index * 8);
        table_size = read_le32(pairs + index * 8 + 4);
    }
    return true;
}

// Allocates a bank's buffers for parts of these sizes; 1, or 0 when either
// cannot be had. `log_size` logs the data buffer's size.
int allocate_buffers(GaSoundBank& bank, uint32_t data_size, uint32_t table_size, bool log_size)
{
    if (bank.data)
        GaMemoryFree(bank.data);
    if (bank.table)
        GaMemoryFree(bank.table);
    bank.data = bank.table = nullptr;
    bank.data_size = bank.table_size = 0;
    // New buffers hold nothing loaded: no image may be taken from them.
    bank.data_loaded = bank.table_used = 0;
    if (data_size > UINT32_MAX - GA_SOUND_BANK_SLACK || table_size > UINT32_MAX - GA_SOUND_BANK_SLACK)
        return 0;
    bank.data = static_cast<uint8_t*>(GaMemoryAlloc(data_size + GA_SOUND_BANK_SLACK));
    if (log_size)
        ga_sound_logf("  Sound Data size = %d  ", static_cast<int>(data_size + GA_SOUND_BANK_SLACK));
    bank.table = static_cast<uint8_t*>(GaMemoryAlloc(table_size + GA_SOUND_BANK_SLACK));
    if (!bank.data || !bank.table) {
        GaMemoryFree(bank.data);
        GaMemoryFree(bank.table);
        bank.data = bank.table = nullptr;
        return 0;
    }
    bank.data_size = data_size;
    bank.table_size = table_size;
    std::memset(bank.data, 0, data_size + GA_SOUND_BANK_SLACK);
    std::memset(bank.table, 0, table_size + GA_SOUND_BANK_SLACK);
    return 1;
}

void free_buffers(GaSoundBank& bank)
{
    GaMemoryFree(bank.data);
    GaMemoryFree(bank.table);
    bank.data = bank.table = nullptr;
    bank.data_size = bank.table_size = bank.data_loaded = bank.table_used = 0;
    bank.count = 0;
}

// Reads one part (plain, or RNC-packed and unpacked in place) at `offset`
// into a buffer of `room` bytes plus slack; its loaded length, or -1 when it
// lies outside the file or does not fit.
int64_t read_part(int file, uint32_t file_size, uint32_t offset, uint32_t size, uint8_t* buffer, uint32_t room)
{
    const uint32_t capacity = room + GA_SOUND_BANK_SLACK;
    if (offset >= file_size || GaFileSeek(file, static_cast<int32_t>(offset), 0) != static_cast<int>(offset))
        return -1;
    const uint32_t left = file_size - offset;
    const uint32_t head = left < RNC_HEADER_SIZE ? left : RNC_HEADER_SIZE;
    if (!read_exact(file, buffer, head))
        return -1;
    if (head >= 3 && std::memcmp(buffer, "RNC", 3) == 0) {
        GaRncHeader h;
        if (!GaRncReadHeader(buffer, head, &h))
            return -1;
        const uint64_t stored = uint64_t(RNC_HEADER_SIZE) + h.packed_size;
        if (h.unpacked_size > room || uint64_t(h.unpacked_size) + h.leeway > capacity || stored > capacity ||
            stored > left)
            return -1;
        if (!read_exact(file, buffer + head, static_cast<uint32_t>(stored - head)))
            return -1;
        const int32_t got = GaRncUnpackChecked(buffer, static_cast<uint32_t>(stored), buffer, capacity);
        if (got < 0 || static_cast<uint32_t>(got) != h.unpacked_size)
            return -1;
        // What the packed stream left behind the unpacked bytes is not data.
        std::memset(buffer + got, 0, capacity - static_cast<uint32_t>(got));
        return got;
    }
    if (size > room || size > left)
        return -1;
    if (size < head)
        std::memset(buffer + size, 0, head - size);
    else if (!read_exact(file, buffer + head, size - head))
        return -1;
    return size;
}

// Reads the entry's data and table parts into the bank; false when either
// is refused.
bool read_parts(int file, const Entry& e, GaSoundBank& bank)
{
    const int length = file_length(file);
    if (length < 0)
        return false;
    if (e.table_size > bank.table_size)
        return false;
    bank.table_used = e.table_size;
    const int64_t data = read_part(file, static_cast<uint32_t>(length), e.data_offset, e.data_size, bank.data,
                                   bank.data_size);
    if (data < 0)
        return false;
    bank.data_loaded = static_cast<uint32_t>(data);
    return read_part(file, static_cast<uint32_t>(length), e.table_offset, e.table_size, bank.table,
                     bank.table_size) >= 0;
}

// Counts the rows of a loaded table (row 0 is not a sample or song): every
// row from row 1 that starts below the table's end, a row cut short by the
// end included (its offset lies in the buffer, whose slack is zero). Rows
// keep their offsets, which the image look-ups check.
void count_rows(GaSoundBank& bank)
{
    if (!bank.data || !bank.table)
        return;
    uint32_t rows = 0;
    while ((uint64_t(rows) + 1) * GA_SOUND_ROW_SIZE < bank.table_used && rows < UINT16_MAX)
        ++rows;
    bank.count = static_cast<uint16_t>(rows);
}

const uint8_t* image_of(const GaSoundBank& bank, int n, uint32_t* size)
{
    if (size)
        *size = 0;
    if (!bank.data || !bank.table || n < 1 || n > bank.count)
        return nullptr;
    const uint32_t offset = read_le32(bank.table + static_cast<size_t>(n) * GA_SOUND_ROW_SIZE + GA_SOUND_ROW_IMAGE);
    if (offset >= bank.data_loaded)
        return nullptr;
    if (size)
        *size = bank.data_loaded - offset;
    return bank.data + offset;
}

// Opens a bank file and finds bank n's row; the open file (positioned at
// the row) and the counts, or -1 when the file is missing (-2: the
// directory or the row lies outside the file or the bank is beyond the
// count of `index`).
int open_bank_row(const char* path, const BankKind& kind, int index, uint32_t n)
{
    const int file = GaFileOpen(path, 2);
    if (file < 0)
        return -1;
    const int length = GaFileSeek(file, 0, 2);
    uint8_t tail[4];
    uint8_t counts[GA_SOUND_FORMATS * 2];
    bool ok = length >= 4 && GaFileSeek(file, length - 4, 0) >= 0 && read_exact(file, tail, 4);
    const uint64_t directory = ok ? read_le32(tail) : 0;
    ok = ok && directory + kind.counts() <= static_cast<uint64_t>(length) &&
         GaFileSeek(file, static_cast<int32_t>(directory), 0) == static_cast<int>(directory) &&
         read_exact(file, counts, kind.counts());
    ok = ok && index >= 0 && index < kind.entries && uint64_t(n) + 1 <= read_le16(counts + index * 2);
    const uint64_t row = directory + kind.counts() + uint64_t(n) * kind.row();
    ok = ok && row + kind.row() <= static_cast<uint64_t>(length) &&
         GaFileSeek(file, static_cast<int32_t>(row), 0) == static_cast<int>(row);
    if (!ok) {
        GaFileClose(file);
        return -2;
    }
    return file;
}

} // namespace

// --- samples -------------------------------------------------------------------

void GaSoundChooseSampleFormat()
{
    GaSoundState& s = ga_sound_state();
    for (;;) {
        ga_sound_logf("GW19 - %d", s.output_format);
        const int r = GaSoundAllocateBank(s.output_format);
        if (r > 0) {
            ga_sound_logf(" - allocation successful\n");
            return;
        }
        if (r == -1) {
            ga_sound_logf(" - no sound.dat\n");
            s.output_format = 0;
            return;
        }
        ga_sound_logf(r == 0 ? " - cannot allocate\n" : " - not present in sound.dat\n");
        // The next lower format; after the last (or for a code not in the
        // list) there is none.
        const int index = ga_sound_format_index(s.output_format);
        if (index < 0 || index + 1 >= GA_SOUND_FORMATS) {
            s.output_format = 0;
            return;
        }
        s.output_format = GA_SOUND_FORMAT_CODES[index + 1];
    }
}

int GaSoundAllocateBank(uint16_t format)
{
    GaSoundState& s = ga_sound_state();
    std::snprintf(s.samples.path, sizeof s.samples.path, "%s/SOUND.DAT", s.sound_directory);
    uint32_t data_size, table_size;
    if (!read_trailer_pair(s.samples.path, SOUND_KIND, ga_sound_format_index(format), data_size, table_size))
        return -1;
    if (data_size == 0 || table_size == 0)
        return -2;
    return allocate_buffers(s.samples, data_size, table_size, true);
}

int GaSoundLoadBank(uint8_t bank)
{
    GaSoundState& s = ga_sound_state();
    ga_sound_logf("GW42 - load sound bank %d\n", bank);
    const char* refusal = !s.sound_installed            ? "Sound not installed"
                          : !s.SoundAble                ? "SoundAble = 0"
                          : s.no_sound_bank             ? "LoadSounds disabled"
                          : bank == s.current_sound_bank ? "already loaded"
                                                        : nullptr;
    if (refusal) {
        ga_sound_logf("GW47 - load sound bank - failed - %s\n", refusal);
        return 1;
    }
    GaSoundStopAllSamples();
    const int index = ga_sound_format_index(s.output_format);
    const int file = open_bank_row(s.samples.path, SOUND_KIND, index, bank);
    if (file == -1) {
        ga_sound_logf("GW46 - load sound bank - failed - no sound.dat\n");
        return 1;
    }
    if (file < 0) {
        ga_sound_logf("GW43 - load sound bank - failed - bank not found\n");
        return 1;
    }
    if (!GaSoundReadBankPart(file, index)) {
        GaFileClose(file);
        ga_sound_logf("GW44 - load sound bank - failed - cannot allocate\n");
        return 1;
    }
    s.current_sound_bank = bank;
    GaFileClose(file);
    ga_sound_logf("GW45 - load sound bank - passed\n");
    return 0;
}

bool GaSoundReadBankPart(int file, int format_index)
{
    GaSoundState& s = ga_sound_state();
    uint8_t row[GA_SOUND_FORMATS * ENTRY_SIZE];
    if (format_index < 0 || format_index >= GA_SOUND_FORMATS || !read_exact(file, row, sizeof row))
        return false;
    const Entry e = entry_at(row, format_index);
    if (e.data_offset == ABSENT)
        return false;
    // No sample starts while the buffers change.
    s.SoundAble = 0;
    GaSoundBank& bank = s.samples;
    if (!bank.data || !bank.table)
        return false;
    std::memset(bank.data, 0, bank.data_size);
    std::memset(bank.table, 0, bank.table_size);
    if (!read_parts(file, e, bank)) {
        // A part that lies outside the file or does not fit: nothing of the
        // bank is left to play.
        std::memset(bank.data, 0, bank.data_size + GA_SOUND_BANK_SLACK);
        std::memset(bank.table, 0, bank.table_size + GA_SOUND_BANK_SLACK);
        bank.data_loaded = bank.table_used = 0;
        bank.count = 0;
        s.current_sound_bank = -1;
        s.SoundAble = 1;
        return false;
    }
    GaSoundRelocateSampleTable();
    s.SoundAble = 1;
    return true;
}

void GaSoundRelocateSampleTable() { count_rows(ga_sound_state().samples); }

void GaSoundFreeBank() { free_buffers(ga_sound_state().samples); }

const uint8_t* GaSoundSampleImage(int n, uint32_t* size) { return image_of(ga_sound_state().samples, n, size); }

// --- music ---------------------------------------------------------------------

int GaSoundAllocateMusicBank()
{
    GaSoundState& s = ga_sound_state();
    std::snprintf(s.songs.path, sizeof s.songs.path, "%s/MUSIC.DAT", s.music_directory);
    uint32_t data_size, table_size;
    if (!read_trailer_pair(s.songs.path, MUSIC_KIND, ga_music_trailer_index(s.music_type[0]), data_size,
                           table_size))
        return -1;
    if (data_size == 0 || table_size == 0)
        return -2;
    return allocate_buffers(s.songs, data_size, table_size, false);
}

int GaSoundLoadMusicBank(uint16_t bank)
{
    GaSoundState& s = ga_sound_state();
    ga_sound_logf("GW48 - load music bank %d\n", bank);
    const char* refusal = !s.music_installed ? "music not installed"
                          : !s.MusicAble     ? "MusicAble = 0"
                          : s.no_music_bank  ? "LoadMusic Disabled = 0"
                                             : nullptr;
    if (refusal) {
        ga_sound_logf("GW53 - load music bank - failed - %s\n", refusal);
        return 1;
    }
    GaSoundEndSong();
    const int index = ga_music_directory_index(s.music_type[0]);
    const int file = open_bank_row(s.songs.path, MUSIC_KIND, index, bank);
    if (file == -1) {
        ga_sound_logf("GW52 - load music bank - failed - no music.dat\n");
        return 1;
    }
    if (file < 0) {
        ga_sound_logf("GW49 - load music bank - failed - bank not found\n");
        return 1;
    }
    if (!GaSoundReadMusicBankPart(file, index)) {
        GaFileClose(file);
        ga_sound_logf("GW50 - load music bank - failed - cannot allocate\n");
        return 1;
    }
    GaFileClose(file);
    ga_sound_logf("GW51 - load music bank - passed\n");
    return 0;
}

bool GaSoundReadMusicBankPart(int file, int type_index)
{
    GaSoundState& s = ga_sound_state();
    uint8_t row[GA_MUSIC_TYPES * ENTRY_SIZE];
    if (type_index < 0 || type_index >= GA_MUSIC_TYPES || !read_exact(file, row, sizeof row))
        return false;
    const Entry e = entry_at(row, type_index);
    GaSoundBank& bank = s.songs;
    if (e.data_offset == ABSENT || !bank.data || !bank.table)
        return false;
    std::memset(bank.data, 0, bank.data_size);
    std::memset(bank.table, 0, bank.table_size);
    if (!read_parts(file, e, bank)) {
        std::memset(bank.data, 0, bank.data_size + GA_SOUND_BANK_SLACK);
        std::memset(bank.table, 0, bank.table_size + GA_SOUND_BANK_SLACK);
        bank.data_loaded = bank.table_used = 0;
        bank.count = 0;
        return false;
    }
    GaSoundRelocateSongTable();
    // The kit prepares every song of the bank once.
    for (int n = 1; n <= bank.count; ++n) {
        uint32_t size;
        if (const uint8_t* image = image_of(bank, n, &size))
            AIL_init_sequence(s.sequence, image, 0, size);
    }
    s.MusicAble = 1;
    return true;
}

void GaSoundRelocateSongTable() { count_rows(ga_sound_state().songs); }

void GaSoundFreeMusicBank() { free_buffers(ga_sound_state().songs); }

const uint8_t* GaSoundSongImage(int n, uint32_t* size) { return image_of(ga_sound_state().songs, n, size); }
