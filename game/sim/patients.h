// Patients in the hospital: their states, the ways that move them between
// rooms, queues and the exit (home, to reception, to another hospital,
// back to planning), and vaccination and epidemics as the commands use
// them.
#pragma once
#include <cstdint>

#include "game/world/simulation_hooks.h"

// A patient Thing's state byte. A state without a handler is driven by a
// script or by someone else.
enum PatientState : uint8_t {
    PATIENT_SCRIPTED = 0,
    PATIENT_LINGER = 4, // a countdown, then home
    PATIENT_WALK = 6,
    PATIENT_GO_TO_QUEUE = 8, // back to the room whose queue holds it
    PATIENT_SEND_HOME = 12,
    PATIENT_VANISH = 14, // leaves the world
    PATIENT_SCRIPT_ANIM = 16,
    PATIENT_ENTER_ROOM = 18, // at a room's door
    PATIENT_WANDER = 20,     // begins waiting about
    PATIENT_WALK_TO_THING = 22,
    PATIENT_WAIT = 24, // waiting, in a queue or about
    PATIENT_WAIT_PARTNER = 26,
    PATIENT_IN_PROCEDURE = 32,
    PATIENT_PAIRED_SEQUENCE = 34,
    PATIENT_WALK_TO_ROOM = 36,
    PATIENT_CHOOSE_ROOM = 38,
    PATIENT_SCRIPT_RETRY = 42,
    PATIENT_WAIT_IN_ROOM = 44,
    PATIENT_PAIRED_ANIM = 46,
    PATIENT_PARTNER_ANIM = 48,
    PATIENT_DYING = 50,
    PATIENT_RISING = 52,
    PATIENT_USE_TOILET = 54,
    PATIENT_LEAVE_TOILET = 56,
    PATIENT_ONE_OFF_ACTION = 58,
    PATIENT_PARKED = 60,
    PATIENT_STEP_ASIDE = 64,
    PATIENT_TAKEN = 66,
    PATIENT_WAIT_FOR_CURE = 68,
    PATIENT_CALLED_IN = 70,
    PATIENT_TURN = 240,
};

// The status icons over patients that these steps show.
constexpr int ICON_EMERGENCY = 6;
constexpr int ICON_PATIENT_GOING_HOME = 7;
constexpr int ICON_UNHAPPY = 8;
constexpr int ICON_TOO_HOT = 17;
constexpr int ICON_TOO_COLD = 18;
constexpr int ICON_VACCINATED = 16;

// The player calls about a patient.
constexpr int CALL_PATIENT_UNTREATABLE = 4;
constexpr int CALL_PATIENT_UNDIAGNOSED = 8;
// A patient blocked by a room completed less than this many ticks ago goes
// back to reception.
constexpr int32_t NEW_ROOM_TICKS = 500;
// Ticks a lingering patient waits before it goes home.
constexpr int16_t LINGER_TICKS = 200;

struct Thing;

// The patient's record; null for a thing that is no patient.
Thing* patient_record(uint16_t patient);
// The script entry queued (with its destination cell, 0 none) and, when it
// is the current one, started; until the script sets a state of its own the
// patient is between steps (PATIENT_SCRIPTED). Queued behind an entry still
// under way, it leaves the patient's state as it is.
void queue_and_run(uint16_t person, int entry, int cell);

// Sets the diagnosis flag that marks a patient the player sent home.
void mark_sent_home(uint16_t patient);
void transfer_patient(uint16_t patient, int player);
void reset_patient_plan(uint16_t patient);
// The treatment plan starts from the disease: the hospital's best guess,
// perhaps wrong (game/sim/diagnosis.cpp).
void reset_patient_diagnosis(uint16_t patient);
// After an outcome: the next state, asking the player when the patient
// waits for a decision; out of its room by the door when go_to_door is set.
void decide_patient_next_step(uint16_t patient, int go_to_door);
bool is_marked_for_vaccination(uint16_t patient);
void mark_for_vaccination(uint16_t patient);
void unmark_for_vaccination(uint16_t patient);
// Mode 1 starts a cover-up, mode 2 is the inspection.
int count_epidemic_patients(int disease, int mode, int player);
// A quitting player's hospital: staff dismissed, explosive machines blown
// up, patients inside the buildings released.
void clear_out_hospital(int player);

// The patient counts once in its hospital's reputation statistics
// (reputation event 22 for its disease), and never again.
void count_patient_once(uint16_t patient);

// Out of its room, queue and calls, walking to the hospital's way out with
// icon 7.
void send_patient_home(uint16_t patient);
// Out of queues, rooms and lists, and the record freed.
void leave_world(uint16_t patient);
// Out of its room (by the room's door) or its queue, releasing what it
// holds; the state that follows is planned.
void leave_current_room(uint16_t person);
// The room's list of people.
void enter_room(uint16_t room, uint16_t person);
void leave_room(uint16_t person);
void update_person_room(uint16_t person, uint16_t cell);
// From a room to the owner's nearest reception desk, or without one to an
// entrance.
void send_patient_to_reception(uint16_t patient);
// The person's model changes as the level's action-model table says for
// the action; 1 when it changed.
int change_person_model(uint16_t person, int action);
// A walk blocked by a room: back to reception, the waiting state, or parked.
void check_person_in_new_room(uint16_t person);
// The player's count of patients who gave up waiting.
void count_patient_gave_up(int player);
// The owner's reception desk nearest the patient, staffed or not; 0 none.
uint16_t nearest_reception_desk(uint16_t patient);

// A patient stepping aside from where it stands (another thing before it
// in its cell's list, or an object's cell): true when it set off.
bool step_aside(uint16_t patient);

// State handlers.
void patient_linger_state(uint16_t patient);        // 4
void patient_go_to_queue_state(uint16_t patient);   // 8
void patient_vanish_state(uint16_t patient);        // 14
void patient_enter_room_state(uint16_t patient);    // 18
void patient_wander_state(uint16_t patient);        // 20
void patient_wait_state(uint16_t patient);          // 24
void patient_wait_in_room_state(uint16_t patient);  // 44
void patient_wait_for_cure_state(uint16_t patient); // 68
void person_turn_state(uint16_t person);            // 240, patients and staff
