// The searches for an object of a kind: in a room or near a cell, in the
// owner's list of the kind, the free one nearest a person, the reception
// desk with the best queue, and the door beside a person. Each answers a
// thing index, 0 when nothing is found. A search that picks at random
// collects at most 30 matches and answers a 31st at once, without drawing
// a random number.
#pragma once
#include <cstdint>

constexpr int SEARCH_ONLY_FREE = 150; // only_free: busy objects are passed over

// In the room at the cell, its object chain; outside rooms, the player's
// corridor objects of the kind within 7 columns and rows whose patient use
// cell reaches the cell. The first match, or with pick_random a random one.
uint16_t find_object_in_room(uint16_t cell, int kind, int pick_random, int only_free, int player);
// The player's list of the kind: a random object, or the one after `after`
// (the first when `after` is 0; 0 after the last).
uint16_t random_object_of_kind(int kind, int pick_random, uint16_t after, int player);
// The object after one on its kind list, 0 after the last: for an object
// on the list, random_object_of_kind's answer after it, without walking the
// list from its head.
uint16_t next_object_of_kind(uint16_t object);
// A free object of the kind for the person: in its room a random one, in a
// corridor the nearest within 7 columns and rows that it can use.
uint16_t find_free_object_near(uint16_t person, int kind);
// The same without the window; in a corridor the object must be reachable
// from the person's own cell.
uint16_t find_nearest_free_object(uint16_t person, int kind);
// The owner's reception desk whose receptionist is in a room (the given
// one, when not 0) with the best score of queue, distance and space.
uint16_t choose_reception_desk(uint16_t person, uint16_t room, int only_with_space);
// The first door (an animated object) on the person's cell or beside it
// (0, +1, +128, -1, -128); for a person outside rooms only the door of a
// room whose door_cell is the person's own cell.
uint16_t object_beside_person(uint16_t person);
