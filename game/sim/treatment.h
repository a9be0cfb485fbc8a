// Treatment, health and death of patients.
#pragma once
#include <cstdint>

// The look the patient's disease gives it.
void set_disease_appearance(uint16_t patient);
// Health moves by the amount (negative: worse); inside a room the change is
// held back.
void change_patient_health(uint16_t patient, int amount);
// After waiting in a room: the patient's next step is decided.
void choose_next_patient_step(uint16_t patient);
// The next diagnosis room for a patient whose diagnosis stopped short; 0
// when none is to be had.
uint16_t choose_diagnosis_room(uint16_t patient);
// The fixed suitability of a diagnosis room's step (36..43) for a
// condition, added to an examination's gain there; 0 outside the table.
int room_suitability(int disease, int step);
