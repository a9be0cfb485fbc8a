// Patient needs while they walk and wait (warmth, thirst, the toilet,
// litter, plants, impatience) and the idle actions that follow from them
// (vomiting, wetting, fidgeting, dropping litter).
#pragma once
#include <cstdint>

// Litter kinds that upset patients more.
constexpr int LITTER_VOMIT = 5;
constexpr int LITTER_PUDDLE = 6;

// The needs step of a walking or waiting patient.
void update_patient_needs(uint16_t patient);
// A cell of a room or of a blueprint.
bool room_or_blueprint_cell(int cell);
// The person's warmth moves one point towards the heat where it stands;
// patients and staff.
void warmth_need(uint16_t person);
// The heat at the person's place (0..): its room's radiators, or the
// owner's radiators nearby outside rooms.
int local_heat(uint16_t person);
// The plants around a patient; the litter on and around its cell.
void plants_step(uint16_t patient);
void litter_step(uint16_t patient);
// At the end of a walking tile: 1 when an idle action started (the walk
// stops for this tile).
int try_idle_action(uint16_t patient);
// The person plays the action of its model's animation list once, then
// takes back its state, frame and mirror flag.
void start_object_action(uint16_t person, int action);
// State 58.
void patient_one_off_action_state(uint16_t patient);
// The toilet visit: states 54 and 56.
void patient_use_toilet_state(uint16_t patient);
void patient_leave_toilet_state(uint16_t patient);
