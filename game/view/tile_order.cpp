#include "game/view/tile_order.h"

#include <cstring>

#include "game/view/tile_contents.h"
#include "game/world/interface_hooks.h"
#include "game/world/map.h"
#include "game/world/object_types.h"
#include "game/world/things.h"

namespace {

constexpr uint8_t FREE_SLOT = 0xFF;
constexpr int PATIENT_NOT_SORTED = 40;
constexpr int STAFF_NOT_SORTED_1 = 42;
constexpr int STAFF_NOT_SORTED_2 = 46;

int floor_half(int v) { return v >= 0 ? v / 2 : -((1 - v) / 2); }

// The object a person uses: its target, an object whose user it is.
const Thing* used_object(uint16_t person, const Thing& t)
{
    const Thing* target = thing_record(t.target);
    if (!target || (target->kind != THING_OBJECT && target->kind != THING_ANIMATED_OBJECT))
        return nullptr;
    return target->object.user == person ? target : nullptr;
}

// Tests the slot of a cell (dx, dy) from position j's tile: a slot of a
// cell in front of it claimed by another position is reported; otherwise
// j claims the slot. -1 when nothing is reported.
int test_offset(RowOrder& order, int j, int dx, int dy)
{
    const int column = j + floor_half(dx - dy);
    const int behind = -(dx + dy);
    if (column < 0 || column >= CLAIM_COLUMNS || behind < 0 || behind >= CLAIM_ROWS_BEHIND)
        return -1;
    static constexpr int FRONT[3][2] = {{0, 1}, {1, 0}, {1, 1}};
    for (const auto& f : FRONT) {
        const int fx = dx + f[0];
        const int fy = dy + f[1];
        const int fc = j + floor_half(fx - fy);
        if (fc < 0 || fc >= CLAIM_COLUMNS)
            continue;
        for (int n = -(fx + fy); n >= 0; n -= 2) {
            if (n >= CLAIM_ROWS_BEHIND)
                continue;
            const uint8_t claim = order.claims[fc][n];
            if (claim != FREE_SLOT && claim != j)
                return claim;
        }
    }
    order.claims[column][behind] = static_cast<uint8_t>(j);
    return -1;
}

// Tests every cell of a footprint, each offset by (-base_dx, -base_dy), and
// gives the first position found claiming a slot in front of one; -1 when
// no cell finds one.
int test_footprint(RowOrder& order, int j, const Footprint& f, int base_dx, int base_dy)
{
    const int cells = f.cell_count < 0 ? 0 : f.cell_count > FOOTPRINT_MAX_CELLS ? FOOTPRINT_MAX_CELLS : f.cell_count;
    for (int i = 0; i < cells; ++i) {
        int8_t dx = 0;
        int8_t dy = 0;
        split_cell_offset(f.cells[i], dx, dy);
        if (const int k = test_offset(order, j, dx - base_dx, dy - base_dy); k >= 0)
            return k;
    }
    return -1;
}

} // namespace

void reset_row_order(RowOrder& order)
{
    std::memset(order.before, ROW_NONE, sizeof order.before);
    std::memset(order.after, ROW_NONE, sizeof order.after);
    std::memset(order.next, ROW_NONE, sizeof order.next);
    order.flagged_first = order.flagged_last = order.plain_first = ROW_NONE;
    std::memset(order.claims, FREE_SLOT, sizeof order.claims);
}

int row_dependency(RowOrder& order, int j, int cell)
{
    const MapCell* c = map_cell(cell);
    int16_t next = c ? c->first_thing : 0;
    for (int steps = 0; next > 0 && steps < MAX_THINGS; ++steps) {
        const Thing* t = thing_record(next);
        if (!t)
            break;
        const auto index = static_cast<uint16_t>(next);
        next = t->next_in_cell;
        const bool patient = t->kind == THING_PATIENT && t->state != PATIENT_NOT_SORTED;
        const bool staff =
            t->kind == THING_STAFF && t->state != STAFF_NOT_SORTED_1 && t->state != STAFF_NOT_SORTED_2;
        if (patient || staff) {
            const Thing* used = used_object(index, *t);
            if (!used) {
                if (const int k = test_offset(order, j, 0, 0); k >= 0)
                    return k;
                continue;
            }
            // The person's own slot first, whatever it meets; then the
            // object's cells as seen from where the person stands in them.
            test_offset(order, j, 0, 0);
            const Footprint& f = object_footprint(used->sub_kind, used->facing);
            if (const int k = test_footprint(order, j, f, f.use_dx, f.use_dy); k >= 0)
                return k;
        } else if ((t->kind == THING_OBJECT || t->kind == THING_ANIMATED_OBJECT) && t->state != 4) {
            if (const int k = test_footprint(order, j, object_footprint(t->sub_kind, t->facing), 0, 0); k >= 0)
                return k;
        }
    }
    return -1;
}

void add_row_position(RowOrder& order, int j, int cell)
{
    if (j < 0 || j >= ROW_POSITIONS)
        return;
    const MapCell* c = map_cell(cell);
    const auto p = static_cast<uint8_t>(j);
    if (!c || !(c->flags & CELL_SORT)) {
        order.next[p] = order.plain_first;
        order.plain_first = p;
        return;
    }
    const int k = row_dependency(order, j, cell);
    if (k >= 0 && k < ROW_POSITIONS && k != j) {
        const auto before = order.before[k];
        order.before[p] = before;
        order.after[p] = static_cast<uint8_t>(k);
        if (before != ROW_NONE)
            order.after[before] = p;
        order.before[k] = p;
        return;
    }
    order.before[p] = order.after[p] = order.next[p] = ROW_NONE;
    if (order.flagged_last == ROW_NONE)
        order.flagged_first = p;
    else
        order.next[order.flagged_last] = p;
    order.flagged_last = p;
}

int row_drawing_order(const RowOrder& order, uint8_t out[ROW_POSITIONS])
{
    int n = 0;
    // Every chain ends at a position of the flagged list: each is drawn
    // once, from its start.
    for (uint8_t i = order.flagged_first; i != ROW_NONE && n < ROW_POSITIONS; i = order.next[i]) {
        uint8_t start = i;
        for (int guard = 0; order.before[start] != ROW_NONE && guard < ROW_POSITIONS; ++guard)
            start = order.before[start];
        for (uint8_t p = start; p != ROW_NONE && n < ROW_POSITIONS; p = order.after[p])
            out[n++] = p;
    }
    for (uint8_t p = order.plain_first; p != ROW_NONE && n < ROW_POSITIONS; p = order.next[p])
        out[n++] = p;
    return n;
}

void update_tile_sort_flag(int cell)
{
    MapCell* c = map_cell(cell);
    if (!c)
        return;
    bool sorted = false;
    int16_t next = c->first_thing;
    for (int steps = 0; next > 0 && steps < MAX_THINGS && !sorted; ++steps) {
        const Thing* t = thing_record(next);
        if (!t)
            break;
        if (t->kind == THING_PATIENT || t->kind == THING_STAFF)
            sorted = used_object(static_cast<uint16_t>(next), *t) != nullptr;
        else if (t->kind == THING_OBJECT || t->kind == THING_ANIMATED_OBJECT)
            sorted = object_footprint(t->sub_kind, t->facing).cell_count >= 2;
        next = t->next_in_cell;
    }
    c->flags = static_cast<uint8_t>(sorted ? c->flags | CELL_SORT : c->flags & ~CELL_SORT);
}

// The world's name for the same recomputation.
void update_cell_occupied_flag(uint16_t cell) { update_tile_sort_flag(cell); }
