// Emergencies and rat-hunt blasts as the commands call them.
#pragma once
#include <cstdint>

// Copies the player's offer under that call's sequence number into its
// record and frees the slot; with no such offer, or while the player's
// emergency runs, nothing changes.
void accept_emergency(uint16_t offer, int player);
// A diagnosed contagious patient's disease may start an epidemic in the
// player's hospital.
void start_epidemic(int disease, int player);
// The patient is no longer contagious nor marked as a case.
void cure_contagion(uint16_t patient);
// A contagious patient may infect a patient near it; its warmth weighs in.
void spread_contagion(uint16_t patient, int warmth);
// The blast of the rat hunt's strongest weapon on a cell.
void rat_blast(uint16_t cell, int player);
// The litter a shot rat leaves on its cell (put_litter with the rat level's
// kind).
void leave_shot_rat_litter(int cell, int player);

// Level start: the rat hunt of a rat-shooting level from its special row,
// the first emergency and the first disaster, and the index of the paired
// action sequences. pick_next_emergency also runs after each offer: the
// schedule's next row whose window is still open becomes the pending
// emergency; rows whose window has passed are used up.
void start_rat_mode(int row);
void pick_next_emergency();
void schedule_disaster();
void index_paired_sequences();

// The calendar's periodic steps of the visitors and epidemics. Once a day:
// the VIP visits' schedule. Every half day for each working hospital: the epidemic's cover-up timer, true when an
// inspection is then due; and the inspector's launch.
void update_vip_visits();
bool update_epidemic_coverup(int player);
void launch_health_inspector(int player);
// The patient under the pointer may be marked for vaccination by its
// hospital's player.
bool hover_vaccination_target(uint16_t patient);
// A patient of the player awaits vaccination and none of the player's
// nurses is idle: a nurse on room duty leaves to do it.
bool vaccination_needs_nurse(int player);
