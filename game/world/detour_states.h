// People whose way is blocked: those stepping off a blueprint towards the
// cell outside it that was chosen for them, those boxed in who stand and
// try again every so often (patients run out of patience and go home), and
// a patient in a room who waits until no staff member deals with it any
// more before it walks out.
#pragma once
#include <cstdint>

constexpr uint8_t STATE_PATIENT_BOXED_IN = 60;
constexpr uint8_t STATE_PATIENT_LEAVE_BLUEPRINT = 64;
constexpr uint8_t STATE_PATIENT_WAIT_FOR_STAFF = 70;
constexpr uint8_t STATE_STAFF_LEAVE_BLUEPRINT = 76;
constexpr uint8_t STATE_STAFF_BOXED_IN = 78;
// A boxed-in person stands this long between tries; a patient's waiting
// grows by the step at each failed try.
constexpr int16_t BOXED_IN_PAUSE = 100;
constexpr int BOXED_IN_WAITING_STEP = 15;
// Standing without a direction.
constexpr uint8_t FACING_NONE = 4;
// The status icon of a patient going home.
constexpr int ICON_GOING_HOME = 7;

// Patients 64 and staff 76.
void person_leave_blueprint_state(uint16_t person);
// Patients 60 and staff 78.
void person_boxed_in_state(uint16_t person);
// Patients 70.
void patient_wait_for_staff_state(uint16_t patient);
