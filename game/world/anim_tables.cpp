/*
 * Holds views into the four animation files that the loader owns, checks their raw bytes before
 * they are handed over, and answers lookups bounds-checked against whole-record counts.
 * check_anim_files runs on the bytes first. scale_anim_elements_low_res edits element bytes in
 * place, and set_anim_tables then points the tables at them. Every set and reset raises
 * generation, so a reader that cached something can tell the tables changed.
 */
#include "game/world/anim_tables.h"

#include <cstring>
#include <limits>

#include "library/datatable.h"
#include "platform/byte_order.h"

namespace {

AnimTables tables;

template <typename Record>
uint32_t whole_records(size_t size)
{
    // Integer division drops a trailing partial record: 25 bytes of 10-byte frames count as 2. The
    // clamp matters only where size_t is wider than 32 bits.
    const size_t count = size / sizeof(Record);
    return count > std::numeric_limits<uint32_t>::max() ? std::numeric_limits<uint32_t>::max()
                                                          : static_cast<uint32_t>(count);
}

} // namespace

AnimTables& anim_tables() { return tables; }

void anim_tables_reset()
{
    // Everything else is cleared, but generation still rises, so cached readers notice the reset.
    const uint32_t generation = tables.generation + 1;
    tables = AnimTables{};
    tables.generation = generation;
}

void set_anim_tables(const uint8_t* frames, size_t frames_size, const uint8_t* lists, size_t lists_size,
                     const uint8_t* elements, size_t elements_size, const uint8_t* starts, size_t starts_size)
{
    tables.frames = reinterpret_cast<const AnimFrame*>(frames);
    // A null file gives a count of 0, so every lookup into that table answers null.
    tables.frame_count = frames ? whole_records<AnimFrame>(frames_size) : 0;
    tables.lists = lists;
    tables.list_count = lists ? whole_records<uint16_t>(lists_size) : 0;
    tables.elements = reinterpret_cast<const AnimElement*>(elements);
    tables.element_count = elements ? whole_records<AnimElement>(elements_size) : 0;
    tables.starts = reinterpret_cast<const AnimStart*>(starts);
    tables.start_count = starts ? whole_records<AnimStart>(starts_size) : 0;
    ++tables.generation;
}

int check_anim_files(const char* const names[4], const uint8_t* const files[4], const size_t sizes[4])
{
    enum { FRAMES, LISTS, ELEMENTS, STARTS };
    constexpr size_t RECORD[4] = {sizeof(AnimFrame), sizeof(uint16_t), sizeof(AnimElement), sizeof(AnimStart)};
    for (int i = 0; i < 4; ++i) {
        // Every loaded file passes its size check before the cross-checks below read any of its
        // records.
        if (files[i] && sizes[i] % RECORD[i] != 0) {
            GaDataFileRefused(names[i], "its %zu bytes are not a whole number of %zu-byte records", sizes[i],
                              RECORD[i]);
            return 0;
        }
    }
    // A table that did not load has been refused already.
    if (!files[FRAMES] || !files[LISTS] || !files[ELEMENTS] || !files[STARTS])
        return 1;
    const size_t frames = sizes[FRAMES] / sizeof(AnimFrame);
    const size_t entries = sizes[LISTS] / sizeof(uint16_t);
    const size_t elements = sizes[ELEMENTS] / sizeof(AnimElement);
    for (size_t f = 0; f < frames; ++f) {
        const uint8_t* frame = files[FRAMES] + f * sizeof(AnimFrame);
        // Fields are read little-endian at their offsets from the raw bytes, not through the
        // packed struct.
        const uint32_t first = read_le32(frame + offsetof(AnimFrame, first_element));
        const uint16_t next = read_le16(frame + offsetof(AnimFrame, next));
        if (next >= frames) {
            GaDataFileRefused(names[FRAMES], "frame %zu goes on to frame %u of its %zu", f, next, frames);
            return 0;
        }
        if (first >= entries) {
            GaDataFileRefused(names[FRAMES], "frame %zu's list starts at entry %u, past the %zu of %s", f,
                              static_cast<unsigned>(first), entries, names[LISTS]);
            return 0;
        }
        size_t at = first;
        // Walks to the end marker. Reaching entries means the list has no terminator inside the
        // file.
        while (at < entries && read_le16(files[LISTS] + at * 2) != ANIM_LIST_END) {
            const uint16_t element = read_le16(files[LISTS] + at * 2);
            if (element >= elements) {
                GaDataFileRefused(names[LISTS], "entry %zu names element %u of the %zu in %s", at, element, elements,
                                  names[ELEMENTS]);
                return 0;
            }
            ++at;
        }
        if (at >= entries) {
            GaDataFileRefused(names[LISTS], "the list of frame %zu, from entry %u, runs past its %zu entries", f,
                              static_cast<unsigned>(first), entries);
            return 0;
        }
    }
    for (size_t r = 0; r < sizes[STARTS] / sizeof(AnimStart); ++r) {
        const uint16_t frame = read_le16(files[STARTS] + r * sizeof(AnimStart) + offsetof(AnimStart, frame));
        if (frame >= frames) {
            GaDataFileRefused(names[STARTS], "row %zu starts at frame %u of the %zu in %s", r, frame, frames,
                              names[FRAMES]);
            return 0;
        }
    }
    return 1;
}

void scale_anim_elements_low_res(uint8_t* elements, size_t size)
{
    // An x byte of 200 becomes 100 + 70 = 170; the largest result, 127 + 101, still fits a byte.
    constexpr int X_HALF_BIAS = ANIM_X_BIAS / 2; // 70
    constexpr int Y_HALF_BIAS = ANIM_Y_BIAS / 2; // 101
    // A null pointer or a trailing partial record is left untouched.
    for (size_t i = 0; elements && i < size / sizeof(AnimElement); ++i) {
        uint8_t* e = elements + i * sizeof(AnimElement);
        e[offsetof(AnimElement, x)] = static_cast<uint8_t>(e[offsetof(AnimElement, x)] / 2 + X_HALF_BIAS);
        e[offsetof(AnimElement, y)] = static_cast<uint8_t>(e[offsetof(AnimElement, y)] / 2 + Y_HALF_BIAS);
    }
}

const AnimFrame* anim_frame(uint32_t frame) { return frame < tables.frame_count ? tables.frames + frame : nullptr; }

const AnimStart* anim_start(uint32_t row) { return row < tables.start_count ? tables.starts + row : nullptr; }

const AnimElement* anim_element(uint32_t element)
{
    return element < tables.element_count ? tables.elements + element : nullptr;
}

uint16_t anim_list_entry(uint32_t index)
{
    // Past the table the answer is the end marker, so a caller walking a list still stops.
    if (index >= tables.list_count)
        return ANIM_LIST_END;
    uint16_t entry;
    // memcpy because the list bytes may have any alignment; the entry is taken in host byte order.
    std::memcpy(&entry, tables.lists + static_cast<size_t>(index) * sizeof entry, sizeof entry);
    return entry;
}
