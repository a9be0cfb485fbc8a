// Machines wear with use: the count of uses, the warning, the smoke of a
// worn machine, the chance that it blows up once worn out, and replacing
// it with a new one at the owner's current price.
#pragma once
#include <cstdint>

constexpr int SMOKE_PUFFS = 3;
// Wear, in percent of an object's strength: the warning, the hiss, all the
// smoke; the use count stops at twice the strength.
constexpr int WEAR_WARNING_PERCENT = 75;
constexpr int WEAR_SOUND_PERCENT = 85;
constexpr int WEAR_SMOKE_PERCENT = 95;
constexpr int WEAR_WARNING_ANNOUNCEMENT = 76; // + the object kind

// One use of the machine a diagnosis or treatment row needs, in the room
// at the cell; nothing when the room has none or the kind never wears.
// 1 when the machine broke down (blew up), else 0.
int use_object_once(int disease_row, uint16_t cell);
// One use of the object: the use count, the repair job list, the wear; 1
// when it broke down.
int count_machine_use(uint16_t object);
// The warning and smoke of a worn machine, and its chance of blowing up: 1
// when it exploded. Kinds that never wear are left alone.
int check_object_wear(uint16_t thing);
// A worn machine replaced at its owner's current price and strength (sound
// 67), or, without the money, nothing changed (sound 66).
void replace_worn_object(uint16_t thing);
