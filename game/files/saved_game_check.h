// The check of a saved game before any of it reaches the running game: its
// size and version, and that every index it holds lies in the table it
// names, so that a damaged or hostile file is refused whole rather than
// loaded into the world.
#pragma once
#include <cstddef>
#include <cstdint>

// True when `image` is a saved game the world can take:
// - exactly SAVED_GAME_SIZE bytes, version SAVE_VERSION;
// - a level number from 1 and a level-set name that ends within its 10
//   bytes and is empty or a safe path name (it becomes part of a path);
// - map cells whose first thing is a marker, none or a thing;
// - things of a known kind, whose cell links, room, occupant, queue,
//   object-chain, partner and user links name things and rooms of the
//   tables, objects of a known object kind;
// - rooms of a known kind whose rectangle and cells lie on the map, whose
//   queue, object, occupant and staff links name things and whose owner is
//   a player;
// - staff calls, list heads and player calls that name rooms, things and
//   calls of the tables and players 0..3;
// - hospital records whose entrance rooms, held, visiting and vaccination
//   things, rat holes, job lists, rival fields (game/sim/rivals.h) and
//   research shares lie in their tables, and books whose
//   statement row and month do;
// - a main view whose scroll point (in the saved 64 x 32 geometry) lies on a
//   tile at most 10 tiles beyond the map's edges.
// - what the running world relies on: every cell's list of things in use,
//   each thing in one list, linked back; each room's queue of patients
//   queued there, as long as the room counts it, its objects and its
//   people, each list linked both ways and ending; every patient that names
//   a queue in it; each player's hospital's lists of objects by kind; and a bank
//   statement that adds up to a hospital's balance.
bool saved_game_valid(const uint8_t* image, size_t size);

// The region a refused file is refused for and what is wrong in it.
struct SavedGameFault {
    char region[32];
    char why[160];
};
// The same check; on a refusal `fault` (when given) says why.
bool saved_game_check(const uint8_t* image, size_t size, SavedGameFault* fault);

// A saved game keeps the main view's scroll point in the 640 x 480 tile
// size, whatever the resolution it was saved at.
constexpr int32_t SAVED_VIEW_TILE_WIDTH = 64;
constexpr int32_t SAVED_VIEW_TILE_HEIGHT = 32;
