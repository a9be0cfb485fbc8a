#include "game/view/zoom_boxes.h"

#include "game/view/view_hooks.h"

ZoomBoxState& zoom_box_state()
{
    static ZoomBoxState state;
    return state;
}

void zoom_box_state_reset() { zoom_box_state() = ZoomBoxState{}; }

namespace {

// The list of a bit index; null when the screen has none for it.
const ZoomItem* list_of(int index)
{
    const ZoomBoxState& z = zoom_box_state();
    return z.lists && index >= 0 && index < ZOOM_LIST_COUNT ? z.lists[index] : nullptr;
}

void draw_list(const ZoomItem* items)
{
    void (*draw)(int, bool, int, int, int, int) = view_hooks().draw_zoom_frame;
    for (const ZoomItem* item = items; item->x2 != 0; ++item)
        draw(item->group, item->filled != 0, item->x1, item->y1, item->x2 - item->x1 + 1, item->y2 - item->y1 + 1);
}

} // namespace

void set_zoom_item_lists(const ZoomItem* const* lists) { zoom_box_state().lists = lists; }

void init_zoom_boxes(uint32_t mask)
{
    ZoomBoxState& z = zoom_box_state();
    z.wanted = 0;
    z.done = 0;
    for (int index = 0; index < ZOOM_LIST_COUNT; ++index)
        if (mask & (1u << index)) {
            z.wanted |= 1u << index;
            // Every panel arrives at once.
            const ZoomItem* items = list_of(index);
            if (items && items->x2 != 0)
                z.done |= 1u << index;
        }
}

bool run_zoom_boxes()
{
    const ZoomBoxState& z = zoom_box_state();
    for (int index = 0; index < ZOOM_LIST_COUNT; ++index)
        if (z.done & z.wanted & (1u << index))
            if (const ZoomItem* items = list_of(index))
                draw_list(items);
    return false;
}

uint32_t zoom_boxes_done() { return 0; }
