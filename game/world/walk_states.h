// The walking states: people and the death figure stepping along their
// routes from cell to cell. Every walker follows one rule: its frame steps,
// its timer counts the ticks to the next cell, and at each cell it may be
// sent off a blueprint, may stop for its needs, and takes the next step of
// its route; arriving runs its script (or what its kind does on arrival),
// and a route that cannot go on is handed to the simulation. The states
// differ in what they check and what arriving means.
#pragma once
#include <cstdint>

// The states these handlers serve.
constexpr uint8_t STATE_PATIENT_DELAY = 4;       // a patient with nothing to do waits
constexpr uint8_t STATE_PATIENT_WALK = 6;
constexpr uint8_t STATE_PATIENT_ENTER_ROOM = 18; // waiting in a queue to be called in
constexpr uint8_t STATE_PATIENT_AT_RECEPTION = 20;
constexpr uint8_t STATE_PATIENT_WALK_TO_OBJECT = 22;
constexpr uint8_t STATE_PATIENT_WALK_TO_QUEUE = 36;
constexpr uint8_t STATE_DEATH_FIGURE_WALK = 8;
constexpr uint8_t STATE_STAFF_WALK_TO_WORK = 18;
constexpr uint8_t STATE_VISITOR_WALK = 2;
constexpr uint8_t STATE_VISITOR_LEAVE = 6;
// What a patient with nothing to do on arrival waits.
constexpr int16_t PATIENT_DELAY_TICKS = 200;

// The ticks a walker takes to cross one cell at its speed (1 when it has
// none, so it decides every tick).
int16_t ticks_per_cell(uint8_t speed);
// The walker moves by its speed in its facing (a facing of 4, standing
// without a direction, does not move).
void move_on(uint16_t walker);
// 1 when the walker shows the first frame of its stand animation.
bool shows_stand_frame(uint16_t walker);
// 1 when the cell's floor is a blueprint's.
bool on_blueprint_floor(int cell);
// The common start of a walking tick: the frame steps and the timer counts
// down; true while the timer is still running (the walker has moved on).
bool walk_timer_runs(uint16_t walker);
// The walker heads in direction d, starting its walk animation when it
// turned or was standing, and moves on.
void walk_towards(uint16_t walker, int d);

void patient_walk_state(uint16_t patient);           // patients 6
void patient_walk_to_object_state(uint16_t patient); // patients 22
void patient_walk_to_queue_state(uint16_t patient);  // patients 36
void death_figure_walk_state(uint16_t figure);       // death figure 8
void staff_walk_to_work_state(uint16_t staff);       // staff 18
void visitor_walk_state(uint16_t visitor);           // VIP and inspector 2
