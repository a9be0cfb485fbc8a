// Rooms: rectangles of map cells that belong to a player and have a kind.
// 100 Room records in *ROOMS (index 0 never used; free while the kind is 0),
// saved byte for byte. A cell does not store its room: the room of a cell
// is found by searching the room rectangles. Things refer to rooms by index.
#pragma once
#include <cstddef>
#include <cstdint>

constexpr int MAX_ROOMS = 100;
constexpr int ROOM_KINDS = 31;

enum RoomState : uint8_t {
    ROOM_READY = 0,
    ROOM_BUILDING = 3,
    ROOM_FURNISHING = 4,
    ROOM_REPAIR_CALLED = 5,
    ROOM_UNDER_REPAIR = 6,
};

constexpr uint8_t ROOM_ENTRANCE = 1;
constexpr uint8_t ROOM_CORRIDOR = 3;
constexpr uint8_t ROOM_RECEPTION = 4;
constexpr uint8_t ROOM_WRECK = 6;
constexpr uint8_t FIRST_BUILDABLE_ROOM = 7;

#pragma pack(push, 1)
struct Room {
    uint8_t kind;            // RoomType row; 0 free
    uint8_t width;           // columns
    uint8_t height;          // rows
    uint8_t state;           // RoomState; bit 7 is cleared by the wall pass
    uint16_t door_cell;      // just outside the door; 0 no door yet
    uint16_t door_cell_2;    // just inside the door
    uint16_t top_left_cell;
    uint16_t queue_head;
    uint16_t first_object;
    uint16_t first_occupant;
    uint16_t staff_slot_1;
    uint16_t staff_slot_2;
    uint16_t patient_count;
    int32_t built_tick;
    uint8_t heater_count;
    uint8_t window_count;
    uint8_t owner;
    uint8_t reserved;
    uint8_t queue_limit;
    uint8_t queue_length;
    uint8_t queue_incoming;
    uint8_t cost_paid;
    uint8_t awaiting_clear;
};
static_assert(sizeof(Room) == 35);
static_assert(offsetof(Room, kind) == 0);
static_assert(offsetof(Room, width) == 1);
static_assert(offsetof(Room, height) == 2);
static_assert(offsetof(Room, state) == 3);
static_assert(offsetof(Room, door_cell) == 4);
static_assert(offsetof(Room, door_cell_2) == 6);
static_assert(offsetof(Room, top_left_cell) == 8);
static_assert(offsetof(Room, queue_head) == 10);
static_assert(offsetof(Room, first_object) == 12);
static_assert(offsetof(Room, first_occupant) == 14);
static_assert(offsetof(Room, staff_slot_1) == 16);
static_assert(offsetof(Room, staff_slot_2) == 18);
static_assert(offsetof(Room, patient_count) == 20);
static_assert(offsetof(Room, built_tick) == 22);
static_assert(offsetof(Room, heater_count) == 26);
static_assert(offsetof(Room, window_count) == 27);
static_assert(offsetof(Room, owner) == 28);
static_assert(offsetof(Room, reserved) == 29);
static_assert(offsetof(Room, queue_limit) == 30);
static_assert(offsetof(Room, queue_length) == 31);
static_assert(offsetof(Room, queue_incoming) == 32);
static_assert(offsetof(Room, cost_paid) == 33);
static_assert(offsetof(Room, awaiting_clear) == 34);
static_assert(sizeof(Room) * MAX_ROOMS == 3500);

// One row per room kind: 42 bytes, the row size the level settings reader
// steps by when it writes rooms.Cost.
struct RoomType {
    uint16_t name_text;
    uint8_t wall_style;      // 3..6 pick the wall and door look
    uint8_t staff_column;
    int32_t Cost;            // level key rooms.Cost
    uint16_t staff_mask;     // StaffQualification bits
    uint16_t main_object;
    uint8_t required_count;
    uint8_t required[10];    // object kinds, with repeats
    uint8_t optional_count;
    uint8_t optional[10];
    uint16_t floor_tile;
    uint8_t door_kind;       // 0 double door, 1 single door
    uint8_t min_width;
    uint8_t min_height;
    uint8_t clickable;
    uint8_t unused[2];
};
static_assert(sizeof(RoomType) == 42);

// A build-menu category.
struct BuildGroup {
    uint8_t count;
    uint8_t shown;
    uint8_t kinds[10];
};
static_assert(sizeof(BuildGroup) == 12);
#pragma pack(pop)

constexpr int BUILD_GROUPS = 7;
constexpr int OFFER_LIST_SIZE = 10;

struct RoomMenuState {
    // Room kinds (build window) or object kinds (furnishing window) offered
    // to the local player; 0 after the last.
    uint8_t offer_list[OFFER_LIST_SIZE];
};
RoomMenuState& room_menu_state();
void room_menu_state_reset();

// The room-kind table; the level settings override Cost.
struct RoomTypeTable {
    RoomType rows[ROOM_KINDS];
};
RoomTypeTable& room_type_table();
RoomType* room_types();
const RoomType* room_type(int kind); // null for a kind past the table
// Puts the program's own values back.
void room_types_reset();
const BuildGroup* build_group(int category); // null past the table

// The records of *ROOMS; null while the area is not taken.
Room* room_table();
// Room `index` 0..99, or null past the table (or an untaken area). Record
// 0 exists (kind 0): searches that answer "record 0" for none return it.
Room* room_record(int index);
inline bool room_index_ok(int index) { return index > 0 && index < MAX_ROOMS; }

// The first room whose rectangle holds the cell, or null.
Room* room_at_tile(int cell);
// Its index, 0 when none. During a thing pass (game/world/thing_pass.h) the
// answer comes from a table of the room of every cell.
int room_number_at_tile(int cell);
// Every writer that frees or takes a record (its kind to or from 0) or moves
// a record's rectangle calls it, so that the table is checked against the
// records again.
void note_room_change();
// The cell a person walks to on the way out of the room: the one just inside
// the door (routes never cross a door's edge; the door beside it is passed
// from there); the outside cell for a room that records no inside one.
inline uint16_t room_way_out(const Room& r) { return r.door_cell_2 != 0 ? r.door_cell_2 : r.door_cell; }
// The first record whose door_cell or door_cell_2 is the cell, or null.
Room* room_by_door_cell(int cell);
// A fresh record of the kind for the player's blueprint; its index, or 0
// when the table is full (the blueprint is then left as it was).
uint16_t allocate_room(int player, int kind);
// A reception room at cell 16383, or 0 when the table is full.
uint16_t allocate_special_room(int player);

int room_kind_available(int kind);
void list_available_room_kinds(int category);
void clear_room_kind_list();
