/*
 * Keeps one shared pool of box slots that screens fill from item lists, one list per mask bit, and
 * then steps and draws once a frame. init_zoom_boxes and add_zoom_boxes mark a bit wanted and fill
 * free slots through add_zoom_box. run_zoom_boxes picks the one group allowed to move, grows
 * wanted boxes a step at a time and shrinks unwanted ones. It sets a bit in done once every box of
 * that bit reaches its last step, and zoom_boxes_done compares done with wanted.
 * set_zoom_item_lists must come before init_zoom_boxes, which looks lists up by bit index.
 */
#include "game/view/zoom_boxes.h"

#include <cstdio>

#include "game/view/view_hooks.h"
#include "game/world/sounds.h"
#include "library/screen.h"
#include "library/text.h"

ZoomBoxState& zoom_box_state()
{
    // A function-local static, so every caller shares this one state.
    static ZoomBoxState state;
    return state;
}

// Also wipes the rectangles that freed slots remember, so no box resumes after a reset.
void zoom_box_state_reset() { zoom_box_state() = ZoomBoxState{}; }

namespace {

// Above any int8_t group (at most 127), so it serves as "no group yet" in every comparison of
// run_zoom_boxes.
constexpr int NO_GROUP = 1000;
// When this bit is done or wanted, zoom_boxes_done reports every differing bit rather than only
// the lowest.
constexpr uint32_t STANDING_BIT = 1u << 3;

// The list of a bit index; null when the screen has none for it.
const ZoomItem* list_of(int index)
{
    const ZoomBoxState& z = zoom_box_state();
    return z.lists && index >= 0 && index < ZOOM_LIST_COUNT ? z.lists[index] : nullptr;
}

// Two's complement trick, the same as mask & -mask: 0b1100 gives 0b0100, and 0 gives 0.
uint32_t lowest_bit(uint32_t mask) { return mask & (~mask + 1); }

// A step past the last one also counts; add_zoom_box keeps step_count at 2 or more.
bool last_step(const ZoomBox& b) { return b.step + 1 >= b.step_count; }

// Another box of the bit still short of its last step.
bool bit_still_growing(const ZoomBoxState& z, int slot)
{
    // The done bit waits until every in-use box that shares the bit stands at its last step.
    for (int i = 0; i < ZOOM_BOX_SLOTS; ++i)
        if (i != slot && z.slots[i].in_use && z.slots[i].bit == z.slots[slot].bit && !last_step(z.slots[i]))
            return true;
    return false;
}

void sound(uint8_t& playing, bool wanted, Sound effect)
{
    // Acts only when the wanted state changes, so the effect plays on continuously instead of
    // restarting every frame.
    if (wanted && !playing)
        view_hooks().play_sound(effect, -1, -1);
    else if (!wanted && playing)
        view_hooks().stop_sound(effect);
    playing = wanted ? 1 : 0;
}

} // namespace

void set_zoom_item_lists(const ZoomItem* const* lists) { zoom_box_state().lists = lists; }

void init_zoom_boxes(uint32_t mask)
{
    ZoomBoxState& z = zoom_box_state();
    // Only in_use is cleared, so each slot keeps its rectangles and step for add_zoom_box to
    // resume.
    z.wanted = z.done = z.words[0] = z.words[1] = 0;
    for (ZoomBox& b : z.slots)
        b.in_use = 0;
    for (int index = 0; index < ZOOM_LIST_COUNT; ++index) {
        const uint32_t bit = 1u << index;
        if (!(mask & bit))
            continue;
        // Every bit's list, the first one's too: the front end's screens
        // keep a list at index 0.
        add_zoom_boxes(list_of(index), bit);
    }
}

void add_zoom_boxes(const ZoomItem* items, uint32_t bit)
{
    ZoomBoxState& z = zoom_box_state();
    // Only the lowest set bit counts: 0b0110 becomes 0b0010.
    bit = lowest_bit(bit);
    int added = 0;
    // Stops at a null list or at the x2 = 0 row; added counts items that were dropped for lack of
    // a slot too.
    for (const ZoomItem* item = items; item && item->x2 != 0; ++item, ++added)
        add_zoom_box(*item, bit, -1, -1);
    z.wanted |= bit;
    // Nothing to grow: the bit would never stand open, and the screen
    // waiting for its panels would wait for ever.
    if (added == 0)
        z.done |= bit;
}

void add_zoom_box(const ZoomItem& item, uint32_t bit, int start_delay, int end_delay)
{
    ZoomBoxState& z = zoom_box_state();
    ZoomBox* b = nullptr;
    for (ZoomBox& slot : z.slots)
        if (!slot.in_use) {
            b = &slot;
            break;
        }
    // The item is lost, but its bit still joins wanted below.
    if (!b) {
        std::printf("Not enough ZoomBoxes!\n");
        return;
    }
    b->in_use = 1;
    const int32_t w = item.x2 - item.x1 + 1;
    const int32_t h = item.y2 - item.y1 + 1;
    // The slot's remembered rectangle matches, so its step, group, bit and delays stay and the box
    // resumes where it stood.
    if (b->end[0] == item.x1 && b->end[1] == item.y1 && b->end[2] == w && b->end[3] == h)
        return;
    b->step = 0;
    // Keeps m in draw_zoom_box at 1 or more, so it never divides by zero.
    b->step_count = item.steps < 2 ? 2 : item.steps;
    b->group = item.group;
    b->filled = item.filled;
    b->value = item.value;
    b->bit = bit;
    b->start_delay = static_cast<uint8_t>(start_delay < 0 ? item.delay : start_delay);
    b->end_delay = static_cast<uint8_t>(end_delay < 0 ? item.delay : end_delay);
    // Integer halves: x1 = 10 and x2 = 21 give cx = 15 and w = 12.
    const int32_t cx = (item.x1 + item.x2) / 2;
    const int32_t cy = (item.y1 + item.y2) / 2;
    const GaScreen& s = ga_screen();
    switch (item.start_mode) {
    case 1:
        b->start[0] = cx, b->start[1] = item.y1, b->start[2] = 0, b->start[3] = h;
        break;
    case 2:
        b->start[0] = s.buffer_width / 2, b->start[1] = s.buffer_height / 2, b->start[2] = 0, b->start[3] = 0;
        break;
    default:
        b->start[0] = cx, b->start[1] = cy, b->start[2] = 0, b->start[3] = 0;
        break;
    }
    b->end[0] = item.x1, b->end[1] = item.y1, b->end[2] = w, b->end[3] = h;
}

void draw_zoom_box(int slot)
{
    if (slot < 0 || slot >= ZOOM_BOX_SLOTS)
        return;
    const ZoomBox& b = zoom_box_state().slots[slot];
    // Step 0 is the collapsed start rectangle, so nothing is drawn.
    if (b.step == 0 || b.step_count < 2)
        return;
    const GaScreen& s = ga_screen();
    GaScreenSetGraphicsWindow(0, 0, s.buffer_width, s.buffer_height);
    GaTextSetWindow(0, 0, s.buffer_width, s.buffer_height);
    const int32_t m = b.step_count - 1;
    const int32_t step = b.step > m ? m : b.step;
    int32_t r[4];
    for (int k = 0; k < 4; ++k)
        r[k] = (b.start[k] * (m - step) + b.end[k] * step) / m;
    view_hooks().draw_zoom_frame(b.group, b.filled != 0, r[0], r[1], r[2], r[3]);
}

bool run_zoom_boxes()
{
    ZoomBoxState& z = zoom_box_state();
    // active starts as the group of the first unstarted box in slot order; any moving box of a
    // higher group then takes it over. open is the highest group standing at its last step.
    int active = NO_GROUP;
    int open = NO_GROUP;
    bool closing = false;
    for (const ZoomBox& b : z.slots) {
        if (!b.in_use)
            continue;
        const bool wanted = (z.wanted & b.bit) != 0;
        // A box is moving when it is mid-growth, or when it has grown and is no longer wanted, so
        // it must shrink.
        const bool moving = (b.step > 0 && !last_step(b)) || (b.step != 0 && !wanted);
        if (b.step == 0 && active == NO_GROUP)
            active = b.group;
        if (moving && (active == NO_GROUP || active < b.group))
            active = b.group;
        if (last_step(b) && (open == NO_GROUP || b.group > open))
            open = b.group;
        // Any unwanted box that still shows holds back all growth this frame.
        closing |= !wanted && b.step != 0;
    }
    if (active == NO_GROUP)
        active = open;
    // open becomes the higher of open and active, and boxes above it are skipped entirely.
    if (open == NO_GROUP || (active != NO_GROUP && active > open))
        open = active;

    bool moved = false, growing = false, shrinking = false;
    for (int i = 0; i < ZOOM_BOX_SLOTS; ++i) {
        ZoomBox& b = z.slots[i];
        if (!b.in_use || b.group > open)
            continue;
        const bool wanted = (z.wanted & b.bit) != 0;
        // Its bit already stands open, so the box is only drawn.
        if (wanted && (z.done & b.bit)) {
            draw_zoom_box(i);
        } else if (wanted) {
            // Skipped boxes are not drawn either, so a later page shows nothing until earlier
            // shrinking ends.
            if (closing || b.group > active)
                continue;
            if (b.group == active) {
                if (b.start_delay > 0) {
                    --b.start_delay;
                } else if (!last_step(b)) {
                    ++b.step;
                    moved = true;
                }
                if (!last_step(b))
                    growing = true;
            }
            // A box resumed at its last step stands open whatever its
            // group: an earlier group is never the active one again.
            if (last_step(b) && !bit_still_growing(z, i))
                z.done |= b.bit;
            draw_zoom_box(i);
        } else if (b.step == 0) {
            // Never grown: nothing to shrink.
            b.in_use = 0;
        } else {
            if (b.group == active) {
                if (b.end_delay > 0) {
                    --b.end_delay;
                } else if (b.step > 0) {
                    // The bit stops counting as open from the first shrinking step.
                    z.done &= ~b.bit;
                    --b.step;
                    moved = shrinking = true;
                    // A box freed at step 0 keeps its rectangles, so it can be resumed later.
                    if (b.step == 0)
                        b.in_use = 0;
                }
            }
            draw_zoom_box(i);
        }
    }
    sound(z.growing_sound, growing, Sound::ZOOM_GROW);
    sound(z.shrinking_sound, shrinking, Sound::ZOOM_SHRINK);
    // true while any box changed its step this frame; delays counting down do not count.
    return moved;
}

uint32_t zoom_boxes_done()
{
    const ZoomBoxState& z = zoom_box_state();
    // Bits that are done but no longer wanted come first. Otherwise, with d = 0b0001 and w =
    // 0b0011, the lowest of d ^ w is 0b0010.
    const uint32_t d = z.done, w = z.wanted;
    if (d & ~w)
        return d & ~w;
    if ((d | w) & STANDING_BIT)
        return d ^ w;
    return lowest_bit(d ^ w);
}
