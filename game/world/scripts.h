// The action-script interpreters. What a person does step by step (walk
// to a chair, sit down, play an animation, stand up, walk on) is written in
// two compiled script files, one for staff and one for patients and
// visitors: from an entry point (a byte position, a multiple of 10) each
// byte names a row of the interpreter's instruction table and a 0 byte
// ends the entry. Each person carries its position (script_pc), a queue of
// entries with their destinations, and the states it takes when an
// instruction fails or the entry ends. The files are outside input: a
// position or operand outside the file, or a byte past the table, takes
// the failure path.
#pragma once
#include <cstdint>

struct Thing;

// Interpreter results.
constexpr int SCRIPT_FAILED = 0;   // a precondition or a needed thing was missing
constexpr int SCRIPT_RAN = 1;      // an instruction ran
constexpr int SCRIPT_IDLE = 2;     // nothing to run
constexpr int SCRIPT_BUSY = 3;     // the object was busy or not usable
constexpr int SCRIPT_NO_ROOM = 4;  // (staff) the room or its staff slot was not available

// Person states the interpreters set and serve.
constexpr uint8_t STATE_STAFF_ANIMATE = 14;
constexpr uint8_t STATE_STAFF_WAIT_PARTNER = 38;
constexpr uint8_t STATE_STAFF_RETRY = 44;
constexpr uint8_t STATE_PATIENT_ANIMATE = 16;
constexpr uint8_t STATE_PATIENT_WAIT_PARTNER = 26;
constexpr uint8_t STATE_PATIENT_RETRY = 42;
constexpr uint8_t STATE_PARTNER_READY = 32;   // a staff partner waits for the other
constexpr uint8_t STATE_PARTNER_JOINED = 40;
constexpr uint8_t STATE_PATIENT_PARTNER_WAITS = 24;

// Entries the world starts itself.
constexpr int ENTRY_PATIENT_LEAVE_OBJECT = 160;
constexpr int ENTRY_STAFF_LEAVE_OBJECT = 440;
constexpr int ENTRY_LEAVE_DOOR = 620;
constexpr int ENTRY_STAFF_LEAVE_DOOR = 1230;
constexpr int ENTRY_ABANDON = 240;
constexpr int ENTRY_RECEPTIONIST_ABANDON = 1210;

// A patient's standard walking speed and frame rate.
constexpr uint8_t PATIENT_SPEED = 32;
constexpr uint8_t PATIENT_FRAME_TICKS = 1;

// The two loaded script files; the bytes stay the loader's.
struct ScriptFiles {
    const uint8_t* staff;   // "data/s_comp.lex"
    uint32_t staff_size;
    const uint8_t* patient; // "data/p_comp.lex"
    uint32_t patient_size;
};
ScriptFiles& script_files();
// No files: every entry takes the failure path.
void script_files_reset();
// A script file must hold the last entry the game starts in it, ended by
// its 0 byte: 1 when it does; otherwise the refusal (GaDataFileRefused,
// naming the file) and 0 when the user continued.
int check_script_file(const char* name, const uint8_t* file, uint32_t size, uint32_t last_entry);

// The interpreters running now, one inside another (a partner's script, a
// person's own update); 0 between the thing loop's calls. The work left to
// the turn under way, set by the outermost call.
struct ScriptRunState {
    int nesting;
    int work_left;
};
ScriptRunState& script_run_state();
void script_run_state_reset();

// One step of the person's script (more with chained rows and entries that
// start at once): a SCRIPT_ result.
int run_staff_script(int person);
int run_patient_script(int person);
// The interpreter of the person's kind: patients, staff; 0 for others.
int run_person_script(int person);

// Queues an entry with its destination cell (0 none): 1 when it started
// now (the caller then runs the script), 0 when it waits in the queue.
int queue_script_entry(int person, int entry, int cell);
// dest = the cell, the walk starts afresh; a cell off the map is refused.
void set_route_destination(int person, int cell);
void set_queued_destination(int person, int cell);
void set_third_destination(int person, int cell);

// Drops the running script entry and the entries queued behind it.
void drop_script_entries(Thing& t);
// Clears the person's script and queue, centres it in its cell, and lets
// go of an object or door it is using through the leaving entry.
void reset_person_script(int person);
// Breaks off what the person does with an object, a door or a partner.
void abandon_complex(int person);
// Takes a person off what it does (used when its object goes).
void detach_person(int person);
// 1 when the person holds or has taken a staff slot of the room at its
// use_cell (or there is no room there).
int claim_room_staff_slot(int person);
// 1 after heading for the reachable cell beside the target nearest the
// person; 0 when there is none.
int walk_next_to_target(int person);
// The effect of an instruction on the person (a drink, the toilet, rest,
// research, a use of the target).
void apply_script_effect(int person, int effect);

// State handlers of the thing loop.
void staff_animate_then_script(uint16_t person);   // staff 14
void patient_animate_then_script(uint16_t person); // patients 16
void staff_retry_complex(uint16_t person);         // staff 44
void patient_retry_complex(uint16_t person);       // patients 42
void staff_wait_partner(uint16_t person);          // staff 38
void patient_wait_partner(uint16_t person);        // patients 26
