// Treatment and health: a patient's health and its band icon, the cure
// attempt of a treatment room, and the look a disease gives a patient.
#pragma once
#include <cstdint>

// The procedures end in finish_diagnosis_step (an examination) or in
// attempt_cure (below).
#include "game/sim/diagnosis.h"
#include "game/world/sounds.h"

// Health runs 0..1000; a cure adds all of it, a fatal failure takes it.
constexpr int HEALTH_FULL = 1000;
// set_disease_appearance's modes.
constexpr int APPEARANCE_APPLY = 0;
constexpr int APPEARANCE_UNDO = 1;
// The icons a treatment's end shows over the patient.
constexpr int ICON_TREATMENT_KILLED = 22;
constexpr int ICON_TREATMENT_CURED = 23;

// Mode 0 gives the patient the disease and its look; mode 1 undoes the
// look after a cure and counts the cure.
void set_disease_appearance(uint16_t patient, int disease, int mode);
// The look of the disease undone, nothing counted (a death, a fatal
// treatment of a wrongly diagnosed patient).
void undo_disease_look(uint16_t patient, int disease);
// The health band icon by the health before the change; then the change,
// which waits in health_pending while the patient is inside a room. At 0
// the patient dies.
void change_patient_health(uint16_t patient, int amount);
// A sample of health / 10 in the history when it moved by 50 or more.
void record_health_sample(uint16_t patient);
// The cure of a drug or machine treatment: cured, or health lost (perhaps
// all of it) and back to the GP's office; the dose is paid either way.
void attempt_cure(uint16_t staff, uint16_t patient);
// The cure itself: the look undone and the cure counted, the staff member
// content, the patient healthy and no longer contagious.
void cure_patient(uint16_t staff, uint16_t patient);
// The hospital has a cure chance above 0 for the patient's disease.
bool has_cure_chance(uint16_t patient);
// The staff member gains 5 happiness (up to 100).
void content_staff(uint16_t staff);
// A sound of the patient's, where it stands.
void play_patient_sound(uint16_t patient, Sound sound);
