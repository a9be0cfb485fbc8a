/*
 * Checks the loaded animation tables against each other and against the world sprite sheet,
 * keeping the result in one static state keyed by the tables' generation and the sheet's first
 * cell and count. run_check first decides, back to front, which element-list positions reach a
 * terminator through valid elements. It then flags frames whose list start, list or next frame
 * fails, and then start rows whose frame is out of range or flagged. The drawable queries run the
 * check again only when that key has changed, and otherwise just read the bit arrays.
 */
#include "game/view/anim_check.h"

#include <cstdio>
#include <vector>

#include "game/core/dev_log.h"
#include "game/world/anim_tables.h"
#include "game/world/sprite_sets.h"
#include "library/spritesheet.h"

namespace {

// Bit n is in byte n / 8 at bit n % 8, e.g. n = 13 is byte 1, bit 5.
bool bit(const uint8_t* bits, uint32_t n) { return (bits[n >> 3] >> (n & 7)) & 1; }
void set_bit(uint8_t* bits, uint32_t n) { bits[n >> 3] = static_cast<uint8_t>(bits[n >> 3] | 1u << (n & 7)); }

// A sprite offset names a whole record of the sheet's table, or none.
bool sprite_offset_ok(uint16_t offset, int32_t sheet_count)
{
    // Offset 0 passes; any other offset must be a whole multiple of the record size, e.g. 3 ×
    // sizeof(GaSprite) is record 3 and passes only while the sheet has more than 3.
    return offset == 0 || (offset % sizeof(GaSprite) == 0 && offset / sizeof(GaSprite) < static_cast<uint32_t>(sheet_count));
}

void run_check(AnimCheckState& c)
{
    const AnimTables& t = anim_tables();
    // list_ok[i]: the list read from entry i reaches its terminator through
    // elements that all pass. Built back to front, so every frame is
    // answered at once however the lists overlap.
    std::vector<uint8_t> list_ok(static_cast<size_t>(t.list_count) + 1, 0);
    for (uint32_t i = t.list_count; i-- > 0;) {
        const uint16_t entry = anim_list_entry(i);
        if (entry == ANIM_LIST_END) {
            list_ok[i] = 1;
            continue;
        }
        const AnimElement* e = anim_element(entry);
        list_ok[i] = e && sprite_offset_ok(e->sprite, c.sheet_count) && list_ok[i + 1];
    }
    for (uint32_t n = 0; n < ANIM_CHECKED_FRAMES; ++n) {
        const AnimFrame* f = anim_frame(n);
        // The first missing frame ends the scan; later frames keep clear bits, but the drawable
        // query still rejects them through anim_frame.
        if (!f)
            break;
        if (f->first_element >= t.list_count || !list_ok[f->first_element] || f->next >= t.frame_count) {
            set_bit(c.frame_bad, n);
            ++c.bad_frames;
        }
    }
    for (uint32_t r = 0; r < ANIM_CHECKED_STARTS; ++r) {
        const AnimStart* s = anim_start(r);
        if (!s)
            break;
        if (s->frame >= t.frame_count || bit(c.frame_bad, s->frame)) {
            set_bit(c.start_bad, r);
            ++c.bad_starts;
        }
    }
    if (c.bad_frames || c.bad_starts) {
        char note[DEV_NOTE_SIZE];
        std::snprintf(note, sizeof note, "Animation tables: %u frames and %u start rows refer past their tables",
                      c.bad_frames, c.bad_starts);
        dev_note(note);
    }
}

} // namespace

AnimCheckState& anim_check_state()
{
    static AnimCheckState state;
    return state;
}

void anim_check_state_reset() { anim_check_state() = AnimCheckState{}; }

void check_anim_tables()
{
    AnimCheckState& c = anim_check_state();
    const SheetCells& sheet = sprite_sets().world;
    const int32_t count = sheet_count(sheet);
    const uint32_t generation = anim_tables().generation;
    if (c.checked && c.generation == generation && c.sheet == sheet.first && c.sheet_count == count)
        return;
    // The old bits and counts are wiped before the new check, so the developer note is written
    // once per change.
    c = AnimCheckState{};
    c.generation = generation;
    c.sheet = sheet.first;
    c.sheet_count = count;
    c.checked = 1;
    run_check(c);
}

bool anim_frame_drawable(uint32_t frame)
{
    check_anim_tables();
    // The index is bounded before the bit is read, which keeps the read inside the array.
    return frame < ANIM_CHECKED_FRAMES && anim_frame(frame) && !bit(anim_check_state().frame_bad, frame);
}

bool anim_start_drawable(uint32_t row)
{
    check_anim_tables();
    return row < ANIM_CHECKED_STARTS && anim_start(row) && !bit(anim_check_state().start_bad, row);
}
