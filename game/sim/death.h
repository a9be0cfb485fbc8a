// Death: a patient whose health runs out is counted, lies down and either
// rises out of the world or is taken away by the death figure through a
// hole that opens beside it.
#pragma once
#include <cstdint>

// The death figure's states.
constexpr uint8_t FIGURE_PLAY = 2; // its animation, then its next state
constexpr uint8_t FIGURE_WAIT = 4; // beside the hole, for the patient
constexpr uint8_t FIGURE_GONE = 6; // the hole closes, the figure goes
// Ticks the figure waits for its patient at most.
constexpr int16_t FIGURE_PATIENCE = 1500;
// The dying state's steps.
constexpr uint8_t DYING_RISE = 47;
constexpr uint8_t DYING_TAKEN = 48;
constexpr uint8_t DYING_FIGURE_COMES = 99;
// Rising: the height grows by the speed each tick; the patient is gone
// past the top.
constexpr int RISE_SPEED = 8;
constexpr int RISE_TOP = 399;

// The dying patient is counted, leaves its queue and walks to a place to
// lie; then state 50.
void start_patient_death(uint16_t patient);
// The death figure and its hole beside the patient: true when it came.
bool spawn_death_figure(uint16_t patient);
// The figure has walked to the hole: it beckons, the patient walks in.
void death_figure_take_patient(uint16_t figure);

// State handlers.
void patient_dying_state(uint16_t patient);    // 50
void patient_rising_state(uint16_t patient);   // 52
void death_figure_play_state(uint16_t figure); // 2
void death_figure_wait_state(uint16_t figure); // 4
void death_figure_gone_state(uint16_t figure); // 6
