// A new game and the start of a level. start_new_game prepares the program
// once before the main loop (and, started from the command line, starts
// the level); start_level turns the loaded data into a fresh level: it
// clears the world, reads the level's settings, seeds the random streams,
// loads the level file with the players' entrances and sets up each
// hospital record and the level's extras.
#pragma once
#include <cstdint>

#include "game/settings/player_details.h"

constexpr int LAST_LEVEL = 14;                 // a higher number is stored as level 1
constexpr uint16_t OPENING_DELAY_TICKS = 5000; // a new hospital opens to patients after it
// Before the main loop; posts the first command of the local player.
void start_new_game();
// Level 1..14; with read_settings false the settings already read are
// kept. False when the level file could not be loaded: the level then
// starts without its map.
bool start_level(int level, bool read_settings);
// The starting values of one hospital record.
void init_rodadezi(int player);
// The level's three insurance companies, three different numbers 1..8.
void choose_insurers();
