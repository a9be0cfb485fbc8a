// What the world asks of the hospital simulation. The world sits below the
// simulation and never includes its headers; it calls these, and the
// simulation (game/sim/) implements them.
#pragma once
#include <cstdint>

// A machine blows up: debris, damage around it, the people in its room
// killed, the room a wreck, the owner's explosion count and reputation.
void explode_machine(uint16_t object);
// Rings of debris particles with the animation around the cell.
void spawn_explosion_debris(uint16_t cell, int animation);
// The player's rat holes in columns x..x + width - 1, rows y..y + height - 1
// are removed, and the litter on those of the cells the player alone owns.
void clear_rat_holes_in_area(int player, int x, int y, int width, int height);
// The player's rat hole at the cell, if any, is removed.
void remove_rat_holes_at(int player, int cell);
// Takes a staff member off his current work (job lists, calls, his room's
// repair state, the patient he dealt with).
void detach_staff_from_work(uint16_t staff);
// The player's research flag of an expertise row.
constexpr int EXPERTISE_RESEARCH_BENCH = 44; // enabled while the hospital has a research bench
void set_expertise_research_flag(int row, int player, bool on);

// The level's weights for choosing a reception desk: points per person in
// the queue (gbv.QPoints) and per cell of distance (gbv.DistPoints).
int level_queue_points();
int level_distance_points();

// The machine (object kind) a diagnosis or treatment row of the level's
// expertise table needs; 0 none.
int expertise_object_kind(int row);
