/*
 * Builds the room-kind table from compact value rows, hands out Room records kept in a memory
 * area, and answers which room holds a map cell. The kind table is filled once on first use, and
 * room_types_reset fills it again. Outside a thing pass a cell's room is found by searching every
 * rectangle. During a pass it is read from a per-cell table, which is rebuilt only when a record's
 * rectangle or the area pointer has changed since the last check. note_room_change forces that
 * check again, and every writer of a kind or rectangle must call it, as allocate_room and
 * allocate_special_room do.
 */
#include "game/world/rooms.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "game/core/memory_areas.h"
#include "game/core/players.h"
#include "game/core/rodadezi.h"
#include "game/core/ticks.h"
#include "game/world/blueprints.h"
#include "game/world/map.h"
#include "game/world/objects.h"
#include "game/world/staff_calls.h"
#include "game/world/thing_pass.h"

namespace {

// One source row for a room kind. The lengths of the required and optional lists become their
// counts. No row below has more than 8 entries, which fits the 10 slots in RoomType.
struct RoomTypeValues {
    int kind;
    uint16_t name_text;
    uint8_t wall_style;
    uint8_t staff_column;
    int32_t cost;
    uint16_t staff_mask;
    uint16_t main_object;
    std::initializer_list<uint8_t> required;
    std::initializer_list<uint8_t> optional;
    uint16_t floor_tile;
    uint8_t door_kind;
    uint8_t min_width;
    uint8_t min_height;
    uint8_t clickable;
};

// Kinds 0, 1, 2 and 5 are all zero. The usual optional list is the four
// corridor objects.
const RoomTypeValues ROOM_TYPE_VALUES[] = {
    {3, 28, 1, 0, 0, 0, 0, {}, {11, 4, 7, 43, 44, 45, 17}, 0, 0, 0, 0, 0},
    {4, 1, 0, 0, 0, 0, 0, {}, {}, 0, 0, 0, 0, 0},
    {6, 3, 0, 10, 0, 0, 0, {}, {}, 0, 0, 4, 4, 0},
    {7, 4, 3, 1, 2000, 0x10, 1, {1, 6, 2}, {43, 44, 45, 50}, 17, 1, 4, 4, 1},
    {8, 5, 3, 2, 2500, 0x40, 18, {18, 16, 61}, {43, 44, 45, 50, 56, 60}, 17, 1, 5, 5, 1},
    {9, 6, 3, 4, 3000, 0x04, 8, {8, 1}, {43, 44, 45, 50, 8}, 20, 0, 6, 6, 1},
    {10, 7, 3, 8, 20000, 0x20, 30, {30, 33, 29, 35}, {43, 44, 45, 50}, 20, 0, 6, 6, 1},
    {11, 8, 3, 7, 10000, 0x04, 39, {39}, {43, 44, 45, 50}, 18, 1, 4, 4, 1},
    {12, 9, 4, 2, 6000, 0x10, 13, {13, 16}, {43, 44, 45, 50}, 18, 1, 4, 4, 1},
    {13, 10, 4, 2, 8000, 0x10, 14, {14, 15, 16}, {43, 44, 45, 50}, 18, 1, 5, 5, 1},
    {14, 11, 4, 2, 7000, 0x10, 22, {22}, {43, 44, 45, 50}, 18, 1, 4, 4, 1},
    {15, 12, 4, 2, 7000, 0x10, 42, {42}, {43, 44, 45, 50}, 18, 1, 4, 4, 1},
    {16, 13, 4, 2, 6000, 0x10, 27, {27, 28}, {43, 44, 45, 50}, 18, 1, 6, 6, 1},
    {17, 14, 5, 2, 8000, 0x10, 9, {9}, {43, 44, 45, 50}, 16, 1, 4, 4, 1},
    {18, 15, 5, 2, 20000, 0x10, 23, {23, 15}, {43, 44, 45, 50}, 16, 0, 5, 5, 1},
    {19, 16, 5, 2, 8000, 0x10, 25, {25, 15}, {43, 44, 45, 50}, 16, 1, 4, 4, 1},
    {20, 17, 5, 2, 5000, 0x10, 26, {26}, {43, 44, 45, 50}, 16, 1, 4, 4, 1},
    {21, 18, 5, 7, 5000, 0x04, 24, {24}, {43, 44, 45, 50}, 16, 1, 4, 4, 1},
    {22, 19, 6, 9, 2000, 0, 37, {37, 36}, {43, 44, 45, 50, 36, 56, 60}, 16, 1, 4, 4, 0},
    {23, 20, 5, 2, 8000, 0x10, 46, {46, 15}, {43, 44, 45, 50}, 16, 1, 5, 5, 1},
    {24, 21, 5, 2, 8000, 0x10, 47, {47}, {43, 44, 45, 50}, 16, 1, 4, 4, 1},
    {25, 22, 6, 5, 1500, 0, 19, {19}, {43, 44, 45, 19, 10, 57, 21}, 16, 1, 4, 4, 0},
    {26, 23, 6, 6, 2500, 0, 21, {21, 5, 4}, {}, 20, 1, 4, 4, 0},
    {27, 24, 6, 2, 2000, 0x10, 20, {20, 16}, {43, 44, 45, 50}, 20, 1, 5, 5, 1},
    {28, 25, 6, 3, 10000, 0x100, 55, {55, 1, 2}, {43, 44, 45, 50, 40, 1, 2, 41}, 20, 1, 5, 5, 0},
    {29, 26, 6, 6, 2000, 0, 51, {51, 32}, {43, 44, 45, 50, 51, 32}, 20, 1, 4, 4, 0},
    {30, 27, 5, 2, 8000, 0x10, 54, {54, 15}, {43, 44, 45, 50}, 18, 1, 5, 5, 1},
};

// Categories 0..2 are empty; `shown` is the build window's to set.
const BuildGroup BUILD_GROUP_TABLE[BUILD_GROUPS] = {
    {0, 0, {}},
    {0, 0, {}},
    {0, 0, {}},
    {9, 0, {7, 27, 12, 13, 14, 15, 16, 8, 9}},
    {4, 0, {8, 9, 10, 11}},
    {8, 0, {17, 18, 19, 20, 21, 23, 24, 30}},
    {4, 0, {25, 28, 29, 22}},
};

// Zeroes all ROOM_KINDS rows first, so kinds with no value row (0, 1, 2, 5) stay all zero. Each
// value row is written at the index of its own kind, so the order of ROOM_TYPE_VALUES does not
// matter. For example, the kind-7 row gets required_count 3 and required 1, 6, 2.
void fill_room_types(RoomType* rows)
{
    std::memset(rows, 0, sizeof(RoomType) * ROOM_KINDS);
    for (const RoomTypeValues& v : ROOM_TYPE_VALUES) {
        RoomType& r = rows[v.kind];
        r.name_text = v.name_text;
        r.wall_style = v.wall_style;
        r.staff_column = v.staff_column;
        r.Cost = v.cost;
        r.staff_mask = v.staff_mask;
        r.main_object = v.main_object;
        r.required_count = static_cast<uint8_t>(v.required.size());
        std::copy(v.required.begin(), v.required.end(), r.required);
        r.optional_count = static_cast<uint8_t>(v.optional.size());
        std::copy(v.optional.begin(), v.optional.end(), r.optional);
        r.floor_tile = v.floor_tile;
        r.door_kind = v.door_kind;
        r.min_width = v.min_width;
        r.min_height = v.min_height;
        r.clickable = v.clickable;
    }
}

// Inclusive bounds: a top-left column of 10 and a width of 4 hold columns 10 to 13. A width or
// height of 0 holds nothing, because the upper bound then falls below the lower one.
bool rect_holds(const Room& r, int column, int row)
{
    const int left = cell_column(r.top_left_cell);
    const int top = cell_row(r.top_left_cell);
    return column >= left && column <= left + r.width - 1 && row >= top && row <= top + r.height - 1;
}

} // namespace

RoomMenuState& room_menu_state()
{
    static RoomMenuState state;
    return state;
}

void room_menu_state_reset() { room_menu_state() = RoomMenuState{}; }

RoomTypeTable& room_type_table()
{
    // Initialised on first call only. Later Cost overrides from the level settings stay until
    // room_types_reset writes the program's values back.
    static RoomTypeTable table = [] {
        RoomTypeTable t;
        fill_room_types(t.rows);
        return t;
    }();
    return table;
}

RoomType* room_types() { return room_type_table().rows; }

const RoomType* room_type(int kind)
{
    if (kind < 0 || kind >= ROOM_KINDS)
        return nullptr;
    return &room_type_table().rows[kind];
}

void room_types_reset() { fill_room_types(room_type_table().rows); }

const BuildGroup* build_group(int category)
{
    if (category < 0 || category >= BUILD_GROUPS)
        return nullptr;
    return &BUILD_GROUP_TABLE[category];
}

// Treats the area's bytes as the packed Room records, which is why Room is packed and asserted to
// 35 bytes.
Room* room_table() { return reinterpret_cast<Room*>(area_data(AREA_ROOMS)); }

Room* room_record(int index)
{
    Room* rooms = room_table();
    if (!rooms || index < 0 || index >= MAX_ROOMS)
        return nullptr;
    return rooms + index;
}

namespace {

// The first room whose rectangle holds the cell, read from the records.
int search_room_rectangles(const Room* rooms, int cell)
{
    // Starts at 1 and skips free records (kind 0). Where rectangles overlap, the lowest index
    // wins. Returns 0 when no room holds the cell.
    const int column = cell_column(cell);
    const int row = cell_row(cell);
    for (int i = 1; i < MAX_ROOMS; ++i)
        if (rooms[i].kind != 0 && rect_holds(rooms[i], column, row))
            return i;
    return 0;
}

// What of a record decides the cells it holds: its rectangle, while its
// kind is not 0.
struct RoomRectangle {
    uint16_t top_left_cell;
    uint8_t width;
    uint8_t height;
    bool operator==(const RoomRectangle&) const = default;
};

RoomRectangle rectangle_of(const Room& r)
{
    // A free record yields the all-zero rectangle. Its width of 0 then fills no cells, and freeing
    // an already free record registers as no change.
    return r.kind != 0 ? RoomRectangle{r.top_left_cell, r.width, r.height} : RoomRectangle{};
}

// The room of every cell, as the search of the rectangles answers, kept
// during a thing pass (game/world/thing_pass.h). It is derived from the
// records alone and is neither saved nor hashed.
struct RoomCells {
    uint8_t room[MAP_CELLS];
    RoomRectangle rectangles[MAX_ROOMS]; // what `room` was made from
    const Room* rooms = nullptr;         // the area it was made from
    uint32_t checked_in = 0;             // the pass that last found it up to date
};
// The per-cell table stores room indices in bytes, so every index must fit in a uint8_t.
static_assert(MAX_ROOMS <= 256);

RoomCells& room_cells()
{
    static RoomCells cells;
    return cells;
}

// Works from the snapshot in `rectangles`, not from the records. For example, if records 2 and 5
// both cover a cell, 5 is written first and 2 overwrites it, which matches the answer the search
// gives. A rectangle reaching past the map edge is cut at MAP_SIZE.
void fill_room_cells(RoomCells& c, const Room* rooms)
{
    std::memset(c.room, 0, sizeof c.room);
    // The last record first, so that where two rectangles overlap the
    // lower index stays, as the search finds it first.
    for (int i = MAX_ROOMS - 1; i >= 1; --i) {
        const RoomRectangle r = c.rectangles[i];
        const int left = cell_column(r.top_left_cell);
        const int top = cell_row(r.top_left_cell);
        const int right = std::min(left + r.width, MAP_SIZE);
        const int bottom = std::min(top + r.height, MAP_SIZE);
        for (int y = top; y < bottom; ++y)
            std::memset(c.room + cell_index(left, y), i, static_cast<size_t>(std::max(right - left, 0)));
    }
    c.rooms = rooms;
}

// The table brought up to date with the records, once a pass (and again
// after note_room_change).
const uint8_t* room_cells_for_pass(const Room* rooms, uint32_t pass)
{
    // Only the first call within a pass does any checking. note_room_change sets checked_in to 0,
    // so the next nonzero pass checks again.
    RoomCells& c = room_cells();
    if (c.checked_in == pass)
        return c.room;
    bool same = c.rooms == rooms;
    // The loop never stops at the first difference. The whole snapshot must be refreshed before
    // fill_room_cells reads it.
    for (int i = 1; i < MAX_ROOMS; ++i) {
        const RoomRectangle r = rectangle_of(rooms[i]);
        same = same && r == c.rectangles[i];
        c.rectangles[i] = r;
    }
    // The fill runs only when some rectangle differs or the area has moved. A pass with no room
    // changes therefore costs only the comparison.
    if (!same)
        fill_room_cells(c, rooms);
    c.checked_in = pass;
    return c.room;
}

} // namespace

void note_room_change() { room_cells().checked_in = 0; }

int room_number_at_tile(int cell)
{
    const Room* rooms = room_table();
    if (!rooms || !cell_on_map(cell))
        return 0;
    const uint32_t pass = thing_pass();
    // A pass value of 0 means no cached answer is used, and the rectangles are searched directly.
    if (pass == 0)
        return search_room_rectangles(rooms, cell);
    // The cached table is indexed by the cell, which cell_on_map has already checked.
    const int room = room_cells_for_pass(rooms, pass)[cell];
#ifndef NDEBUG
    // A build with checks searches as well and stops the program when the
    // two differ: a writer of a room's kind or rectangle that did not call
    // note_room_change during a pass.
    if (room != search_room_rectangles(rooms, cell)) {
        std::fprintf(stderr, "rooms: the room of cell %d changed during a thing pass without note_room_change\n",
                     cell);
        std::abort();
    }
#endif
    return room;
}

Room* room_at_tile(int cell)
{
    const int index = room_number_at_tile(cell);
    return index ? room_record(index) : nullptr;
}

Room* room_by_door_cell(int cell)
{
    Room* rooms = room_table();
    if (!rooms)
        return nullptr;
    // Records without a door hold 0 in both door fields. A query for cell 0 therefore returns the
    // first such record from index 1 upward.
    for (int i = 1; i < MAX_ROOMS; ++i)
        if (rooms[i].door_cell == cell || rooms[i].door_cell_2 == cell)
            return rooms + i;
    return nullptr;
}

namespace {

// The lowest free index from 1 upward. Returns 0 both when the table is full and when the area is
// not taken.
int first_free_room()
{
    const Room* rooms = room_table();
    if (!rooms)
        return 0;
    for (int i = 1; i < MAX_ROOMS; ++i)
        if (rooms[i].kind == 0)
            return i;
    return 0;
}

} // namespace

uint16_t allocate_room(int player, int kind)
{
    const int index = first_free_room();
    // Arguments are checked only after a free index is found. Any failure returns 0 before the
    // blueprint or the record is touched.
    if (!index || player < 0 || player >= MAX_PLAYERS || kind < 0 || kind >= ROOM_KINDS)
        return 0;
    Room* record = room_record(index);
    if (!record)
        return 0;
    // The blueprint is pointed at the record before the record is zeroed and filled.
    set_blueprint_room(player, static_cast<uint16_t>(index));
    Room& r = *record;
    // The whole record is cleared, so no door, objects, occupants or queue survive from an earlier
    // room in the same slot.
    std::memset(&r, 0, sizeof r);
    r.owner = static_cast<uint8_t>(player);
    r.kind = static_cast<uint8_t>(kind);
    r.state = ROOM_BUILDING;
    r.built_tick = static_cast<int32_t>(game_clock().tick);
    r.queue_limit = 6;
    // The record's kind has just left 0, so the per-cell table must be checked again within the
    // current pass.
    note_room_change();
    note_diseases_for_room(static_cast<uint16_t>(index));
    return static_cast<uint16_t>(index);
}

// Takes the lowest free record, like allocate_room, but gives it a one-cell rectangle at the last
// map cell and the state ROOM_READY at once. It is not tied to any blueprint, and its queue limit
// is 20 instead of 6.
uint16_t allocate_special_room(int player)
{
    const int index = first_free_room();
    Room* record = index ? room_record(index) : nullptr;
    if (!record || player < 0 || player >= MAX_PLAYERS)
        return 0;
    Room& r = *record;
    r.kind = ROOM_RECEPTION;
    r.top_left_cell = MAP_CELLS - 1;
    r.width = 1;
    r.height = 1;
    r.state = ROOM_READY;
    r.owner = static_cast<uint8_t>(player);
    r.queue_limit = 20;
    note_room_change();
    return static_cast<uint16_t>(index);
}

int room_kind_available(int kind)
{
    // Kinds past the table are unavailable.
    const RoomType* type = room_type(kind);
    if (!type)
        return 0;
    const Rodadezi* hospital = rodadezi_record(local_player());
    // Every listed required object kind, up to 10, must be marked exactly 1 in the local player's
    // Rodadezi record and allowed for the level. A missing record makes any kind with requirements
    // unavailable. A kind with no required objects, such as 3, 4 or 6, is always available.
    const int count = type->required_count < 10 ? type->required_count : 10;
    for (int i = 0; i < count; ++i) {
        const int object = type->required[i];
        if (object >= OBJECT_KIND_COUNT || !hospital || hospital->object_kinds[object].available != 1 ||
            !object_available_for_level(object))
            return 0;
    }
    return 1;
}

void list_available_room_kinds(int category)
{
    // Clearing the list first leaves 0 after the last offered kind, even when the category is
    // invalid.
    clear_room_kind_list();
    const BuildGroup* group = build_group(category);
    if (!group)
        return;
    uint8_t* list = room_menu_state().offer_list;
    int n = 0;
    // At most 10 kinds are read, so n never passes OFFER_LIST_SIZE. For example, category 4 holds
    // 8, 9, 10 and 11; if only 8 and 11 are available, the list reads 8, 11, then zeros.
    for (int i = 0; i < group->count && i < 10; ++i)
        if (room_kind_available(group->kinds[i]))
            list[n++] = group->kinds[i];
}

void clear_room_kind_list() { std::memset(room_menu_state().offer_list, 0, OFFER_LIST_SIZE); }
