/*
 * Writes and removes an object's marks on the map: flags on its footprint and use cells and edges
 * at its use positions. mark_object_cells and unmark_object_cells do this for one footprint.
 * TrialMarks saves the flags and both edge fields of every cell an object would touch, marks the
 * object, and writes the saved values back in its destructor. Each cell change is reported through
 * note_map_change first.
 */
#include "game/world/object_marks.h"

#include "game/core/map_changes.h"
#include "game/world/cell_markers.h"
#include "game/world/map.h"
#include "game/world/simulation_hooks.h"

namespace {

// The three flags an object can set on a cell; unmarking clears all three from each footprint
// cell.
constexpr uint8_t OBJECT_BITS = CELL_OBJECT_FOOTPRINT | CELL_OBJECT_USE | CELL_OBJECT_OTHER;

bool is_use_offset(const Footprint& f, int16_t offset)
{
    for (int i = 0; i < USE_CELLS; ++i)
        if (f.use_cells[i] == offset)
            return true;
    return false;
}

// Clamps the count into 0..FOOTPRINT_MAX_CELLS so that the loops never index past the cells array:
// a count of -1 gives 0.
int footprint_cells(const Footprint& f)
{
    return f.cell_count < 0 ? 0 : (f.cell_count > FOOTPRINT_MAX_CELLS ? FOOTPRINT_MAX_CELLS : f.cell_count);
}

} // namespace

int cell_owner(uint16_t cell)
{
    const MapCell* c = map_cell(cell);
    if (!c)
        return 0;
    // Returns the lowest set bit among bits 1..3 and never reads bit 0: owner_bits 0b1100 gives 2.
    for (int p = 1; p <= 3; ++p)
        if (c->owner_bits & (1u << p))
            return p;
    return 0;
}

void mark_object_cells(uint16_t cell, const Footprint& footprint, int orientation, int kind, bool with_map_updates)
{
    for (int i = 0; i < footprint_cells(footprint); ++i) {
        const int at = cell_at_offset(cell, footprint.cells[i]);
        MapCell* c = map_cell(at);
        if (!c)
            continue;
        note_map_change(at);
        // A footprint cell whose offset is also a use offset gets CELL_OBJECT_USE instead of
        // CELL_OBJECT_FOOTPRINT.
        c->flags |= is_use_offset(footprint, footprint.cells[i]) ? CELL_OBJECT_USE : CELL_OBJECT_FOOTPRINT;
        // Only when asked, and never for trial marks; each footprint cell clears a 1 by 1 area
        // under that cell's own owner.
        if (with_map_updates)
            simulation_hooks().clear_rat_holes_in_area(cell_owner(static_cast<uint16_t>(at)), cell_column(at),
                                                       cell_row(at), 1, 1);
    }
    for (int i = 0; i < USE_CELLS; ++i) {
        const int at = cell_at_offset(cell, footprint.use_cells[i]);
        if (MapCell* c = map_cell(at)) {
            note_map_change(at);
            c->flags |= CELL_OBJECT_OTHER;
        }
    }
    if (const UsePositions* p = object_use_positions(kind, orientation))
        for (int i = 0; i < p->count && i < USE_POSITIONS_MAX; ++i) {
            const int at = cell_at_offset(cell, p->cells[i]);
            // Use position cells below 0 are skipped, and the loop stops at USE_POSITIONS_MAX
            // whatever the count says.
            if (at >= 0)
                mark_edge(at, p->sides[i]);
        }
}

void unmark_object_cells(uint16_t cell, const Footprint& footprint, int orientation, int kind)
{
    for (int i = 0; i < footprint_cells(footprint); ++i) {
        const int at = cell_at_offset(cell, footprint.cells[i]);
        if (MapCell* c = map_cell(at)) {
            note_map_change(at);
            c->flags &= static_cast<uint8_t>(~OBJECT_BITS);
        }
    }
    for (int i = 0; i < USE_CELLS; ++i) {
        const int at = cell_at_offset(cell, footprint.use_cells[i]);
        if (MapCell* c = map_cell(at)) {
            note_map_change(at);
            c->flags &= static_cast<uint8_t>(~CELL_OBJECT_OTHER);
        }
    }
    if (const UsePositions* p = object_use_positions(kind, orientation))
        for (int i = 0; i < p->count && i < USE_POSITIONS_MAX; ++i) {
            const int at = cell_at_offset(cell, p->cells[i]);
            if (at >= 0)
                unmark_edge(at, p->sides[i]);
        }
}

TrialMarks::TrialMarks(uint16_t cell, int kind, int orientation)
{
    const Footprint& f = object_footprint(kind, orientation);
    // Saves each cell the marking will touch before any is written (footprint, use cells, use
    // position cells), so that the destructor can restore them; a cell met twice is saved twice.
    for (int i = 0; i < footprint_cells(f); ++i)
        save(cell_at_offset(cell, f.cells[i]));
    for (int i = 0; i < USE_CELLS; ++i)
        save(cell_at_offset(cell, f.use_cells[i]));
    if (const UsePositions* p = object_use_positions(kind, orientation))
        for (int i = 0; i < p->count && i < USE_POSITIONS_MAX; ++i)
            save(cell_at_offset(cell, p->cells[i]));
    // with_map_updates is false, so a trial never clears rat holes.
    mark_object_cells(cell, f, orientation, kind, false);
}

TrialMarks::~TrialMarks()
{
    // Put back in reverse, so a cell saved twice ends as it was first.
    for (int i = count_ - 1; i >= 0; --i)
        if (MapCell* c = map_cell(saved_[i].cell)) {
            note_map_change(saved_[i].cell);
            c->flags = saved_[i].flags;
            c->north_edge = saved_[i].north_edge;
            c->west_edge = saved_[i].west_edge;
        }
}

void TrialMarks::save(int cell)
{
    const MapCell* c = map_cell(cell);
    // Cells without a record are not saved, and once MAX_SAVED entries are held, further cells are
    // not recorded.
    if (!c || count_ >= MAX_SAVED)
        return;
    saved_[count_++] = Saved{cell, c->flags, c->north_edge, c->west_edge};
}
