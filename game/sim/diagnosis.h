// Diagnosis: the progress each examination adds, the diagnosis rooms a
// patient visits, the check at the GP's office, the decision after each
// step (go on, guess, ask the player, send home), and the walk to the room
// of the next step.
#pragma once
#include <cstdint>

// The calls a hospital keeps open at once about patients waiting for the
// player, of each of the two kinds.
constexpr int MOST_PATIENT_CALLS = 6;
// The new-disease call's countdown, in days.
constexpr uint16_t NEW_DISEASE_CALL_DAYS = 15;
// Staff icons over the examiner after the check.
constexpr int ICON_FURTHER_DIAGNOSIS = 20;
constexpr int ICON_DIAGNOSED = 21;
constexpr int ICON_NO_DIAGNOSIS_LEFT = 24;

// The gain of one examination by the staff member (draws one random
// number); 0 for anything but staff.
int compute_diagnosis_gain(uint16_t staff);
// One examination: at the GP's office (step 1) or a diagnosis room (36 on)
// the progress may rise, never fall; an unsuitable room costs health. The
// examiner's skill rises by one either way.
void add_diagnosis_progress(uint16_t staff, uint16_t patient);
// The end of an examination or treatment: nothing in a room an explosion
// destroyed; else the examination, the room remembered and the next step.
void finish_diagnosis_step(uint16_t staff, uint16_t patient);
// The patient's step goes into its list of visited rooms (the oldest
// forgotten when all are used).
void remember_diagnosis_room(uint16_t patient);
// The outcome of the step just finished (staff 0: none), then the
// decision.
void choose_next_patient_step(uint16_t staff, uint16_t patient);
// The check at the GP's office: diagnosed, or a further diagnosis room.
void diagnosis_complete(uint16_t staff, uint16_t patient);
// A diagnosis room from the disease's list that the hospital has and the
// patient has not visited, which becomes the step: the step, 0 none.
uint16_t choose_diagnosis_room(uint16_t patient);
// The disease becomes known to the hospital; the first time, a call tells
// the player.
void discover_disease(int disease, int player);
// Pager calls for the staff the patient's step needs in the room.
void call_staff_for_patient(uint16_t patient, uint16_t room);
// The patient walks to the owner's ward with a free chair, else the best.
void send_patient_to_ward(uint16_t patient);
// A patient sent to the autopsy walks to the best research room for it (the
// first one when none is better); the researchers there call it in from
// the queue themselves, so no staff call is posted.
void send_autopsy_patient(uint16_t patient);
// State 38: the patient sets off for the room of its step, home, or waits
// for a room of the kind to be built.
void patient_choose_room_state(uint16_t patient);
