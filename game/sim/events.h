// Emergencies, reputation events, research shares and rat-hunt blasts as
// the commands call them.
#pragma once
#include <cstdint>

// Copies the offered emergency into the player's record and frees the offer.
void accept_emergency(uint16_t offer, int player);
// The reputation event of an epidemic the player declared.
constexpr int REPUTATION_EPIDEMIC_DECLARED = 14;
void apply_reputation_event(int disease, int event, int bucket, int player, int32_t amount);
// Refused when the five shares would exceed 100.
void set_research_share(int category, int share, int player);
// The blast of the rat hunt's strongest weapon on a cell.
void rat_blast(uint16_t cell, int player);
// The litter a shot rat leaves on its cell (put_litter with the rat level's
// kind).
void leave_shot_rat_litter(int cell, int player);

// Level start: the rat hunt of a rat-shooting level from its special row,
// the rival hospitals, the first emergency and the first disaster, and the
// index of the paired action sequences.
void start_rat_mode(int row);
void setup_computer_players();
void pick_next_emergency();
void schedule_disaster();
void index_paired_sequences();

// The patient under the pointer may be marked for vaccination by its
// hospital's player.
bool hover_vaccination_target(uint16_t patient);
