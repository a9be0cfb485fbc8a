/*
 * Keeps the working copy of the object-kind table, filled from object_data on first use and
 * restorable with object_types_reset. Also gives bounded lookups into the fixed footprint,
 * use-position, partner and automatic-door tables. Each lookup checks the kind and orientation
 * ranges first. On a bad value it falls back to footprint row 0, null, 0 or -1 instead of indexing
 * past a table. Only the ObjectType rows are copied and can be changed; the other tables are read
 * straight from object_data.
 */
#include "game/world/object_types.h"

#include "game/world/object_data.h"

namespace {

bool kind_ok(int kind) { return kind >= 0 && kind < OBJECT_KIND_COUNT; }
bool orientation_ok(int orientation) { return orientation >= 0 && orientation < OBJECT_ORIENTATIONS; }

int footprint_row(int kind, int orientation)
{
    if (!kind_ok(kind) || !orientation_ok(orientation))
        return 0;
    const int row = object_types()[kind].footprint[orientation];
    // A row number at or past FOOTPRINT_ROWS falls back to the empty row 0.
    return row < FOOTPRINT_ROWS ? row : 0;
}

} // namespace

ObjectTypeTable& object_type_table()
{
    // The function-local static is filled once, on the first call, from the program's own rows.
    static ObjectTypeTable table = [] {
        ObjectTypeTable t;
        for (int k = 0; k < OBJECT_KIND_COUNT; ++k)
            t.rows[k] = object_data::OBJECT_TYPES[k];
        return t;
    }();
    return table;
}

ObjectType* object_types() { return object_type_table().rows; }

void object_types_reset()
{
    // Overwrites whatever the level settings changed in the working copy.
    for (int k = 0; k < OBJECT_KIND_COUNT; ++k)
        object_types()[k] = object_data::OBJECT_TYPES[k];
}

const ObjectType* object_type(int kind) { return kind_ok(kind) ? &object_types()[kind] : nullptr; }

const Footprint& object_footprint(int kind, int orientation)
{
    return object_data::FOOTPRINTS.rows[footprint_row(kind, orientation)];
}

bool object_orientation_ok(int kind, int orientation)
{
    if (!kind_ok(kind) || !orientation_ok(orientation))
        return false;
    if (footprint_row(kind, orientation) != 0)
        return true;
    // Row 0 is allowed only when no orientation names a row. With rows {5,0,5,0}, orientation 1 is
    // refused; with {0,0,0,0}, every orientation is allowed.
    for (int o = 0; o < OBJECT_ORIENTATIONS; ++o)
        if (footprint_row(kind, o) != 0)
            return false;
    return true;
}

const UsePositions* object_use_positions(int kind, int orientation)
{
    if (!kind_ok(kind) || !orientation_ok(orientation))
        return nullptr;
    const int row = object_types()[kind].use_positions;
    // TABLE_NONE is 255, which is past the 8 sets, so it gives null.
    return row < USE_POSITION_SETS ? &object_data::USE_POSITIONS[row].orientations[orientation] : nullptr;
}

const PartnerObject* object_partner(int kind)
{
    if (!kind_ok(kind))
        return nullptr;
    const int row = object_types()[kind].partner;
    return row < PARTNER_ROWS ? &object_data::PARTNERS[row] : nullptr;
}

const AutoDoorType* auto_door_type(int kind)
{
    if (kind == OBJECT_AUTO_DOOR || kind == OBJECT_AUTO_DOOR_2)
        return &object_data::AUTO_DOORS[kind - OBJECT_AUTO_DOOR];
    return nullptr;
}

int object_footprint_offsets(int kind, int orientation, int16_t offsets[FOOTPRINT_MAX_CELLS])
{
    const Footprint& f = object_footprint(kind, orientation);
    // cell_count is clamped to 0..9 before copying, so the caller's array must hold 9 entries.
    const int count = f.cell_count < 0 ? 0 : (f.cell_count > FOOTPRINT_MAX_CELLS ? FOOTPRINT_MAX_CELLS : f.cell_count);
    for (int i = 0; i < count; ++i)
        offsets[i] = f.cells[i];
    return count;
}

int object_script_group(int kind) { return kind_ok(kind) ? object_types()[kind].script_group : -1; }

bool object_changes_look_in_use(int kind) { return kind_ok(kind) && object_types()[kind].covers_user != 0; }

int object_available_for_level(int kind) { return kind_ok(kind) ? object_types()[kind].AvailableForLevel : 0; }
