// Two people playing animations together: the paired sequences a staff
// script starts (staff state 26, patient state 34), and a patient playing
// its treatment together with a machine (patient states 46 and 48).
//
// The paired-sequence table: rows of {first person's animation column,
// second person's column, repeat count}; a first column of -1 separates
// sequences, -99 ends the table. Sequence n (from 1) starts at the row
// after the n-th separator. A column indexes the person's own row of the
// person animation table; 0 means that person stands still in the row.
#pragma once
#include <cstdint>

struct PairedRow {
    int16_t first;
    int16_t second;
    uint8_t repeat;
};

constexpr int PAIRED_ROWS = 92;
constexpr int PAIRED_SEQUENCES = 16;
constexpr int16_t PAIRED_SEPARATOR = -1;
constexpr int16_t PAIRED_END = -99;
extern const PairedRow PAIRED_TABLE[PAIRED_ROWS];

// The start row of each sequence (index 1..16), filled at level start and
// by every reset (not saved: it follows from the table).
struct PairedSequenceState {
    uint8_t starts[PAIRED_SEQUENCES + 1];
};
PairedSequenceState& paired_sequence_index();
void paired_sequence_index_reset();

// Activity of a person in a sequence (Thing::sequence_active).
constexpr uint8_t PAIRED_IDLE = 0;
constexpr uint8_t PAIRED_PLAYING = 1;
constexpr uint8_t PAIRED_FINISHED = 2;

// The person (a staff member, state 26; a patient, state 34) and its
// partner play sequence n. A sequence number outside the table sends the
// person along its script's failure path.
void start_paired_sequence(uint16_t person, int sequence);
// The next row of the person's sequence, or its end.
void paired_sequence_step(uint16_t person);
// Staff state 26 and patient state 34.
void paired_sequence_state(uint16_t person);

// The patient plays its treatment at the machine, which plays along: in
// state 46 (PATIENT_PAIRED_ANIM) until the machine's counter has run its
// course, in state 48 (PATIENT_PARTNER_ANIM) until its animation ends.
// With a `machine_look` (a patient model), the machine plays that model's
// animation of the same action, in the patient's facing: the patient as it
// will look, which it takes over at the end of state 46. The machine shows
// its own look again once state 46 is over.
void play_with_machine(uint16_t patient, uint16_t machine, uint8_t state, int machine_look = -1);
void patient_paired_anim_state(uint16_t patient);  // 46
void patient_partner_anim_state(uint16_t patient); // 48
