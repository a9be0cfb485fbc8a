/*
 * Keeps fonts' sprite sheets in one fixed arena, loading a font the first time it is selected and
 * reusing it afterwards. A fixed pool of records is threaded by index onto three lists ending in
 * FONT_LIST_END: spare records, free arena ranges, and loaded fonts kept in arena order.
 * font_record maps a font number to its record plus one. Allocation takes the first free range
 * that fits and splits the remainder back off. When nothing fits, the least recently used fonts
 * are evicted, the rest are slid down to the arena's start and the allocation is tried once more.
 * Every move or eviction also shifts or drops the text drawer's current font.
 */
#include "game/display/font_cache.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "game/display/main_loop_state.h"
#include "game/settings/text.h"
#include "game/view/screen_layout.h"
#include "library/files.h"
#include "library/rnc.h"
#include "library/spritesheet.h"
#include "library/text.h"

namespace {

// File stems by font number for the high resolution, without the .tab or .dat ending.
const char* const HIGH_RESOLUTION_FONTS[MAX_NB_FONTS] = {
    "qdata/font00v",  "qdata/font01v",  "qdata/font02v",  "qdata/font74v",   "qdata/font04v",  "qdata/font05v",
    "qdata/font16v",  "qdata/font105v", "qdata/font106v", "qdata/font43v",   "qdata/font09v",  "qdata/font44v",
    "qdata/font60v",  "qdata/font24v",  "qdata/font25v",  "qdata/font26v",   "qdata/font45v",  "qdata/font46v",
    "qdata/font47v",  "qdata/font39v",  "qdata/font40v",  "qdata/font500v",  "qdata/font501v", "qdata/font35v",
    "qdata/font31v",  "qdata/font34v",  "qdata/font38v",  "qdata/font36v",   "qdata/font37v",  "qdata/font50v",
    "qdata/font51v",  "qdata/font19v",  "qdata/font18v",  "qdata/font112v",  "qdata/font113v", "qdata/font115v",
    "qdata/font100v", "qdata/font101v", "qdata/font102v", "qdata/font120v",  "qdata/font111v", "qdata/font110v",
    "qdata/font121v", "qdata/font122v", "qdata/font124v", "qdatam/font130m", "qdata/font502v", "qdata/font250v",
};

// Stems for the low resolution. Some numbers share a stem, and each number still loads its own
// copy, because font_record is kept per number.
const char* const LOW_RESOLUTION_FONTS[MAX_NB_FONTS] = {
    "qdatam/font130m", "qdatam/font132m", "qdatam/font131m", "qdatam/font130m", "qdatam/font130m", "qdatam/font100m",
    "qdatam/font101m", "qdata/font105v",  "qdata/font106v",  "qdata/font43v",   "qdata/font09v",   "qdata/font44v",
    "qdata/font60v",   "qdata/font24v",   "qdata/font25v",   "qdata/font26v",   "qdata/font45v",   "qdata/font46v",
    "qdata/font47v",   "qdata/font39v",   "qdata/font40v",   "qdata/font500v",  "qdata/font501v",  "qdata/font35v",
    "qdata/font31v",   "qdata/font34v",   "qdata/font38v",   "qdata/font36v",   "qdata/font37v",   "qdatam/font130m",
    "qdata/font51v",   "qdata/font19v",   "qdata/font18v",   "qdata/font112v",  "qdata/font113v",  "qdata/font115v",
    "qdata/font100v",  "qdata/font101v",  "qdata/font102v",  "qdata/font120v",  "qdata/font111v",  "qdata/font110v",
    "qdata/font121v",  "qdata/font122v",  "qdatam/font132m", "qdatam/font130m", "qdata/font502v",  "qdata/font250v",
};

FontMem& record_at(int r) { return font_cache().records[r]; }

// The sprites of a record's font: the .tab part, from the range's start to
// its .dat part.
GaSprite* font_sprites(const FontMem& m) { return reinterpret_cast<GaSprite*>(font_cache().arena + m.offset); }

// A packed file is unpacked where it is loaded, which can take bytes past
// its unpacked length (the format's leeway, or a stored file larger than
// its contents): the room it needs beyond `length`, 0 for a plain file.
int32_t unpack_room(const char* name, int32_t length)
{
    const int handle = GaFileOpen(name, 2);
    if (handle < 0)
        return 0;
    uint8_t head[RNC_HEADER_SIZE];
    const int got = GaFileRead(handle, head, sizeof head);
    GaFileClose(handle);
    GaRncHeader h;
    // A file that cannot be opened, or has no valid packed header, counts as plain and needs no
    // extra room.
    if (got != RNC_HEADER_SIZE || !GaRncReadHeader(head, RNC_HEADER_SIZE, &h))
        return 0;
    const int64_t stored = int64_t{RNC_HEADER_SIZE} + h.packed_size;
    // Example: unpacked 10,000 bytes with a leeway of 16, and a stored size below 10,016, give
    // needed 10,016; with length 10,000 that returns 16 extra bytes.
    const int64_t needed = std::max<int64_t>(int64_t{h.unpacked_size} + h.leeway, stored);
    // The cap keeps the result in 32 bits while still pushing the font's total past the arena, so
    // such a font is refused.
    return needed > length ? static_cast<int32_t>(std::min<int64_t>(needed - length, FONT_ARENA_SIZE + 1)) : 0;
}

// The text drawer's current font moves with its range, or is dropped with it.
void move_current_font(int32_t from, int32_t size, int32_t to)
{
    GaTextState& t = ga_text_state();
    const uint8_t* arena = font_cache().arena;
    const auto at = reinterpret_cast<const uint8_t*>(t.font);
    // Nothing changes when no font is current or it lies outside the range. Otherwise its offset
    // inside the range is kept, so the pointer follows its sprites.
    if (!at || at < arena + from || at >= arena + from + size)
        return;
    t.font = to < 0 ? nullptr : reinterpret_cast<const GaSprite*>(arena + to + (at - (arena + from)));
}

// Unlinks a record from the list that starts at `head`.
void unlink(int8_t& head, int r)
{
    // The walk goes through pointers to the links, so the head and the inner links are rewritten
    // alike; a record not on the list leaves the list unchanged.
    for (int8_t* link = &head; *link != FONT_LIST_END; link = &record_at(*link).next) {
        if (*link == r) {
            *link = record_at(r).next;
            record_at(r).next = FONT_LIST_END;
            return;
        }
    }
}

// The range holds both files, the .dat part after the .tab part; room
// taken for unpacking beyond them goes back to the free list.
bool load_font_files(int r, const char* tab_name, const char* dat_name)
{
    FontMem& m = record_at(r);
    uint8_t* start = font_cache().arena + m.offset;
    // The .tab file may fill at most the whole range; its loaded length fixes where the .dat part
    // starts.
    const int tab = GaFileLoadAt(tab_name, start, static_cast<uint32_t>(m.size));
    if (tab < 0)
        return false;
    m.dat_offset = m.offset + tab;
    // The .dat part gets only the room that remains after the .tab part.
    const int dat = GaFileLoadAt(dat_name, start + tab, static_cast<uint32_t>(m.size - tab));
    if (dat < 0 ||
        !GaSpriteSheetCheck(tab_name, start, static_cast<uint32_t>(tab), dat_name, static_cast<uint32_t>(dat)))
        return false;
    // Example: a 10,016-byte range holding 10,000 bytes of files gives 16 bytes back to the free
    // list. Without a spare record the extra bytes stay with the font.
    if (m.size > tab + dat) {
        const int rest = take_font_slot();
        if (rest >= 0) {
            record_at(rest).offset = m.offset + tab + dat;
            record_at(rest).size = m.size - (tab + dat);
            m.size = tab + dat;
            add_free_font_range(rest);
        }
    }
    // A failure to bind the sprite table also makes select_font give the range back.
    return relocate_sprite_table(r);
}

} // namespace

FontCacheState& font_cache()
{
    static FontCacheState state;
    return state;
}

void font_cache_state_reset()
{
    FontCacheState& c = font_cache();
    // Sheets in the arena are forgotten and the drawer's font is dropped before the bytes are
    // zeroed, so neither keeps pointing into cleared data.
    ga_sprite_sheets_forget(c.arena, sizeof c.arena);
    move_current_font(0, FONT_ARENA_SIZE, -1);
    std::memset(&c, 0, sizeof c);
    // All three lists are empty here, with no record on the spare list until reset_font_cache
    // threads them.
    c.spare_head = c.free_head = c.used_head = FONT_LIST_END;
}

const char* const* font_name_list(int resolution)
{
    // Any resolution other than RESOLUTION_HIGH gets the low-resolution table.
    return resolution == RESOLUTION_HIGH ? HIGH_RESOLUTION_FONTS : LOW_RESOLUTION_FONTS;
}

int take_font_slot()
{
    FontCacheState& c = font_cache();
    const int r = c.spare_head;
    if (r == FONT_LIST_END) {
        // With the spare list empty, the panic text is printed and -1 returned; the callers that
        // split a range then keep the whole range.
        console_print("%s", FONT_CACHE_PANIC);
        return -1;
    }
    c.spare_head = record_at(r).next;
    record_at(r).next = FONT_LIST_END;
    return r;
}

void release_font_slot(int r)
{
    FontMem& m = record_at(r);
    m.offset = 0;
    m.size = 0;
    m.next = font_cache().spare_head;
    font_cache().spare_head = static_cast<int8_t>(r);
}

void reset_font_cache()
{
    FontCacheState& c = font_cache();
    // The arena stays; what it held can no longer be drawn.
    ga_sprite_sheets_forget(c.arena, sizeof c.arena);
    move_current_font(0, FONT_ARENA_SIZE, -1);
    // Records are chained in index order onto the spare list, and the last one ends it.
    for (int r = 0; r < MAX_NB_FONTS; ++r)
        c.records[r] = FontMem{0, 0, 0, 0, 0, static_cast<int8_t>(r + 1 < MAX_NB_FONTS ? r + 1 : FONT_LIST_END)};
    c.spare_head = 0;
    std::memset(c.font_record, 0, sizeof c.font_record);
    c.used_head = FONT_LIST_END;
    c.free_head = FONT_LIST_END;
    // One record then covers the whole arena as the only free range.
    const int whole = take_font_slot();
    record_at(whole).size = FONT_ARENA_SIZE;
    c.free_head = static_cast<int8_t>(whole);
}

void add_free_font_range(int r)
{
    FontCacheState& c = font_cache();
    FontMem& m = record_at(r);
    for (int f = c.free_head; f != FONT_LIST_END; f = record_at(f).next) {
        FontMem& range = record_at(f);
        // Example: a free range 0..100 and a given range 100..150 become one free range 0..150,
        // and the given record goes back to the spare list.
        if (range.offset + range.size == m.offset) {
            range.size += m.size;
        } else if (m.offset + m.size == range.offset) {
            range.offset = m.offset;
            range.size += m.size;
        } else {
            continue;
        }
        release_font_slot(r);
        return;
    }
    // A range that touches no free range is pushed onto the front of the free list, so the free
    // list is not kept in order.
    m.next = c.free_head;
    c.free_head = static_cast<int8_t>(r);
}

void add_used_font(int r)
{
    FontCacheState& c = font_cache();
    FontMem& m = record_at(r);
    m.last_use = main_loop_state().frame_time;
    int8_t* link = &c.used_head;
    // The used list stays sorted by arena offset, which compaction needs to slide fonts down
    // without overrunning a font not yet moved.
    while (*link != FONT_LIST_END && record_at(*link).offset < m.offset)
        link = &record_at(*link).next;
    m.next = *link;
    *link = static_cast<int8_t>(r);
}

int alloc_font_range(int32_t size)
{
    FontCacheState& c = font_cache();
    // A negative size, a size beyond the arena or an empty free list fails at once, without any
    // eviction.
    if (size < 0 || size > FONT_ARENA_SIZE || c.free_head == FONT_LIST_END)
        return -1;
    int32_t total_free = 0;
    // Ranges are tried in free-list order; total_free sums the sizes seen, which is every free
    // byte when nothing fits.
    for (int r = c.free_head; r != FONT_LIST_END; r = record_at(r).next) {
        FontMem& m = record_at(r);
        total_free += m.size;
        if (m.size < size)
            continue;
        unlink(c.free_head, r);
        // Example: taking 3,000 bytes from a 5,000-byte range at offset 1,000 keeps 1,000..4,000
        // and frees 4,000..6,000.
        if (m.size > size) {
            const int rest = take_font_slot();
            if (rest >= 0) {
                record_at(rest).offset = m.offset + size;
                record_at(rest).size = m.size - size;
                m.size = size;
                add_free_font_range(rest);
            }
        }
        return r;
    }
    // The flag limits the retry to one, so a second miss does not evict and compact again.
    if (c.retrying)
        return -1;
    // Evicting the shortfall leaves enough free bytes in total when enough fonts are loaded, and
    // compaction gathers them into one range at the arena's end for the retry.
    evict_fonts(size - total_free);
    compact_font_cache();
    c.retrying = 1;
    const int r = alloc_font_range(size);
    c.retrying = 0;
    return r;
}

void evict_fonts(int32_t need)
{
    FontCacheState& c = font_cache();
    int32_t freed = 0;
    while (freed < need && c.used_head != FONT_LIST_END) {
        // The oldest; of equal times the one met last, the highest in the arena.
        int oldest = c.used_head;
        for (int r = c.used_head; r != FONT_LIST_END; r = record_at(r).next)
            if (record_at(r).last_use <= record_at(oldest).last_use)
                oldest = r;
        FontMem& m = record_at(oldest);
        unlink(c.used_head, oldest);
        // The font number is unmapped, so its next selection loads it again.
        c.font_record[m.font] = 0;
        ga_sprite_sheets_forget(c.arena + m.offset, static_cast<uint32_t>(m.size));
        move_current_font(m.offset, m.size, -1);
        // A freed range can overshoot the need; the loop stops once the freed total reaches it or
        // no font is left.
        freed += m.size;
        add_free_font_range(oldest);
    }
}

void compact_font_cache()
{
    FontCacheState& c = font_cache();
    int32_t running = 0;
    for (int r = c.used_head; r != FONT_LIST_END; r = record_at(r).next) {
        FontMem& m = record_at(r);
        // Fonts are packed from offset 0 up in arena order; each one moves only when a gap lies
        // below it.
        if (m.offset != running) {
            const int32_t distance = m.offset - running;
            ga_sprite_sheets_forget(c.arena + m.offset, static_cast<uint32_t>(m.size));
            // The source and target overlap when the gap is smaller than the font, which memmove
            // allows.
            std::memmove(c.arena + running, c.arena + m.offset, static_cast<size_t>(m.size));
            move_current_font(m.offset, m.size, running);
            m.offset = running;
            // The .dat offset moves by the same distance, and the sprite table is then bound again
            // at the new place.
            m.dat_offset -= distance;
            relocate_sprite_table(r);
        }
        running += m.size;
    }
    // Every free record goes back to the spare list, since all free bytes now lie above the last
    // font.
    while (c.free_head != FONT_LIST_END) {
        const int r = c.free_head;
        c.free_head = record_at(r).next;
        release_font_slot(r);
    }
    // One record then holds the whole tail, from the end of the packed fonts to the arena's end.
    const int rest = take_font_slot();
    record_at(rest).offset = running;
    record_at(rest).size = FONT_ARENA_SIZE - running;
    c.free_head = static_cast<int8_t>(rest);
}

bool relocate_sprite_table(int r)
{
    FontCacheState& c = font_cache();
    const FontMem& m = record_at(r);
    uint8_t* dat = c.arena + m.dat_offset;
    // The sprite table lies at the range's start and the .dat part after it, and the range's end
    // bounds the sheet; this is redone after every load and every move.
    return GaSpriteSheetSetup(font_sprites(m), dat, dat, c.arena + m.offset + m.size) == 1;
}

void select_font(int n)
{
    // Font numbers outside 0..MAX_NB_FONTS-1 change nothing.
    if (n < 0 || n >= MAX_NB_FONTS)
        return;
    FontCacheState& c = font_cache();
    const uint8_t resolution = screen_layout().resolution;
    // A change of resolution drops every loaded font, because the two tables can name different
    // files for the same number.
    if (c.resolution != resolution) {
        reset_font_cache();
        c.resolution = resolution;
    }
    // A loaded font is made current and its use time refreshed, so eviction reaches it later.
    if (c.font_record[n]) {
        FontMem& m = record_at(c.font_record[n] - 1);
        ga_text_state().font = font_sprites(m);
        m.last_use = main_loop_state().frame_time;
        return;
    }

    const char* stem = font_name_list(resolution)[n];
    char tab_name[32];
    char dat_name[32];
    std::snprintf(tab_name, sizeof tab_name, "%s.tab", stem);
    std::snprintf(dat_name, sizeof dat_name, "%s.dat", stem);
    const int tab_length = GaFileLengthRnc(tab_name);
    const int dat_length = GaFileLengthRnc(dat_name);
    // A missing part leaves the current font as it was.
    if (tab_length < 0 || dat_length < 0)
        return;
    // A font larger than the arena never loads; a packed .dat part takes its
    // unpacking room at the end of the range, so nothing is written outside.
    const int64_t size = int64_t{tab_length} + dat_length + unpack_room(dat_name, dat_length);
    // An oversized total is passed as FONT_ARENA_SIZE + 1, which alloc_font_range refuses; this
    // also keeps the 64-bit sum from being cut to 32 bits.
    const int r = alloc_font_range(size > FONT_ARENA_SIZE ? FONT_ARENA_SIZE + 1 : static_cast<int32_t>(size));
    if (r < 0)
        return;
    // Sheets from a partial load are forgotten and the range goes back to the free list. The
    // number stays unmapped, so a later selection tries again.
    if (!load_font_files(r, tab_name, dat_name)) {
        ga_sprite_sheets_forget(c.arena + record_at(r).offset, static_cast<uint32_t>(record_at(r).size));
        add_free_font_range(r);
        return;
    }
    FontMem& m = record_at(r);
    ga_text_state().font = font_sprites(m);
    // The record index plus one is stored so that 0 can mean not loaded.
    c.font_record[n] = static_cast<uint8_t>(r + 1);
    m.font = static_cast<uint8_t>(n);
    add_used_font(r);
}
