#include "tools/datakit/object_views.h"

#include <algorithm>
#include <cstdint>
#include <initializer_list>

#include "game/world/map.h"
#include "game/world/object_data.h"

namespace datakit {

namespace {

bool is_door(int kind)
{
    return kind == OBJECT_DOOR || kind == OBJECT_DOUBLE_DOOR || kind == OBJECT_DOUBLE_DOOR_2 ||
           kind == OBJECT_AUTO_DOOR || kind == OBJECT_AUTO_DOOR_2;
}

// Which orientation's picture an orientation mirrors, by the table's rule:
// with two orientations the second mirrors the first; with four the third
// and fourth mirror the second and first. A door set into a west edge
// mirrors the one in a north edge.
int mirror_of(int kind, int orientation, int taken)
{
    if (is_door(kind))
        return orientation % 2 == 1 ? orientation - 1 : -1;
    if (taken == 2)
        return orientation == 1 ? 0 : -1;
    if (taken == 4)
        return orientation >= 2 ? 3 - orientation : -1;
    return -1;
}

} // namespace

std::vector<ObjectView> object_views()
{
    std::vector<ObjectView> views;
    for (int kind = 1; kind < OBJECT_KIND_COUNT; ++kind) {
        const ObjectType& type = object_data::OBJECT_TYPES[kind];
        const int taken = static_cast<int>(
            std::count_if(type.footprint, type.footprint + OBJECT_ORIENTATIONS, [](uint8_t r) { return r != 0; }));
        for (int o = 0; o < OBJECT_ORIENTATIONS; ++o) {
            const int row = type.footprint[o];
            if (row == 0 && (taken != 0 || o > 0))
                continue; // a kind with no cells at all is drawn once
            const Footprint& f = object_data::FOOTPRINTS.rows[row];
            ObjectView v{
                kind, o, type.anim + o, mirror_of(kind, o, taken), {}, 0, 0, 0, 0, static_cast<int8_t>(f.draw_variant)};
            for (int i = 0; i < f.cell_count; ++i) {
                int8_t dx = 0;
                int8_t dy = 0;
                split_cell_offset(f.cells[i], dx, dy);
                v.cells.push_back({dx, dy});
                v.min_dx = std::min<int>(v.min_dx, dx);
                v.max_dx = std::max<int>(v.max_dx, dx);
                v.min_dy = std::min<int>(v.min_dy, dy);
                v.max_dy = std::max<int>(v.max_dy, dy);
            }
            views.push_back(std::move(v));
        }
    }
    return views;
}

std::vector<int> object_animation_rows()
{
    std::vector<int> rows;
    for (const ObjectView& v : object_views())
        if (object_data::OBJECT_TYPES[v.kind].anim != 0) // a kind with no picture of its own
            rows.push_back(v.anim_row);
    for (int kind = 1; kind < OBJECT_KIND_COUNT; ++kind)
        if (const int smoke = object_data::OBJECT_TYPES[kind].damage_anim)
            rows.push_back(smoke);
    for (int o = 0; o < OBJECT_ORIENTATIONS; ++o) {
        for (int base : {ANIM_DOOR_REST, ANIM_DOUBLE_DOOR_REST, ANIM_DOOR_SWING_OPEN, ANIM_DOOR_SWING_SHUT})
            rows.push_back(base + o);
        for (const AutoDoorType& door : object_data::AUTO_DOORS) {
            rows.push_back(door.open_anim + o);
            rows.push_back(door.close_anim + o);
        }
        for (int stage = 0; stage < BURNING_STAGES; ++stage)
            rows.push_back(ANIM_BURNING + stage + o);
    }
    rows.push_back(ANIM_PLANT);
    rows.push_back(ANIM_PLANT_WATERED);
    rows.push_back(ANIM_DEBRIS);
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

} // namespace datakit
