// A machine worn beyond its strength explodes: a shower of debris, walls
// and objects broken round it inside its room, the people in the room
// killed, the room left a wreck and its queue sent back to reception.
#pragma once
#include <cstdint>

// The explosion's centre: one tile back on both axes from the machine.
constexpr int EXPLOSION_CENTRE_OFFSET = -129;
// A wrecked room's state (its kind is ROOM_WRECK).
constexpr uint8_t ROOM_WRECK_STATE = 6;
// The debris: seven rings of elevations 0, 85, ... 510 (2048ths of a turn).
constexpr int DEBRIS_RINGS = 7;
constexpr int DEBRIS_RING_STEP = 85;
constexpr int DEBRIS_MOST = 101;
// Edge codes' flags as the explosion reads them (the block table's).
constexpr uint8_t EDGE_IS_WALL = 0x01;
constexpr uint8_t EDGE_IS_DOOR = 0x02;
constexpr uint8_t EDGE_NOT_BREAKABLE = 0x10; // doors only
// The broken pieces' cell markers.
constexpr int MARKER_BROKEN_NORTH_WALL = 101;
constexpr int MARKER_BROKEN_WEST_WALL = 102;
constexpr int MARKER_BROKEN_NORTH_DOOR = 103;
constexpr int MARKER_BROKEN_WEST_DOOR = 104;
// At most this many staff are taken out of a room one after another.
constexpr int KILL_STAFF_TRIES = 50;
constexpr int DISMISS_AT_ONCE = 2; // dismiss_staff's how: removed, no wage paid
constexpr uint8_t STEP_GP_OFFICE = 1;

// The eight steps of an explosion (the object must be a placed object).
void explode_machine(uint16_t machine);
// Up to 101 particles of the AnimStart row round the cell, in seven rings;
// then the explosion's sound.
void spawn_explosion_debris(uint16_t cell, int animation);
// A particle in the first free record from `first` on, keeping the last 50
// records free: its index, or 0 when none was free.
uint16_t spawn_debris_particle(uint16_t first, uint16_t cell, int16_t vx, int16_t vy, int16_t vz, int animation);
// Every tick: the particle flies, falls and slows; it goes when it falls
// below the floor, leaves its room or its animation ends.
void update_debris(uint16_t particle);
// Radius 4..7 round the cell, inside the room only: the objects destroyed
// and, the more surely the nearer the centre, one wall or door of a cell
// broken.
void damage_blast_area(uint16_t cell, uint16_t room);
void break_cell_wall(uint16_t cell);
void destroy_cell_objects(uint16_t cell);
void kill_room_occupants(uint16_t room);
void empty_room_queue(uint16_t room);
