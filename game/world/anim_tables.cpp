#include "game/world/anim_tables.h"

#include <cstring>
#include <limits>

namespace {

AnimTables tables;

template <typename Record>
uint32_t whole_records(size_t size)
{
    const size_t count = size / sizeof(Record);
    return count > std::numeric_limits<uint32_t>::max() ? std::numeric_limits<uint32_t>::max()
                                                          : static_cast<uint32_t>(count);
}

} // namespace

AnimTables& anim_tables() { return tables; }

void anim_tables_reset()
{
    const uint32_t generation = tables.generation + 1;
    tables = AnimTables{};
    tables.generation = generation;
}

void set_anim_tables(const uint8_t* frames, size_t frames_size, const uint8_t* lists, size_t lists_size,
                     const uint8_t* elements, size_t elements_size, const uint8_t* starts, size_t starts_size)
{
    tables.frames = reinterpret_cast<const AnimFrame*>(frames);
    tables.frame_count = frames ? whole_records<AnimFrame>(frames_size) : 0;
    tables.lists = lists;
    tables.list_count = lists ? whole_records<uint16_t>(lists_size) : 0;
    tables.elements = reinterpret_cast<const AnimElement*>(elements);
    tables.element_count = elements ? whole_records<AnimElement>(elements_size) : 0;
    tables.starts = reinterpret_cast<const AnimStart*>(starts);
    tables.start_count = starts ? whole_records<AnimStart>(starts_size) : 0;
    ++tables.generation;
}

void scale_anim_elements_low_res(uint8_t* elements, size_t size)
{
    constexpr int X_HALF_BIAS = ANIM_X_BIAS / 2; // 70
    constexpr int Y_HALF_BIAS = ANIM_Y_BIAS / 2; // 101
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
    if (index >= tables.list_count)
        return ANIM_LIST_END;
    uint16_t entry;
    std::memcpy(&entry, tables.lists + static_cast<size_t>(index) * sizeof entry, sizeof entry);
    return entry;
}
