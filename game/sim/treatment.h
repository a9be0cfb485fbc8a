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
