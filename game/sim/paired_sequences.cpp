/*
 * Drives paired animations through each person's own fields: `partner`, `sequence_pos`,
 * `sequence_remaining` and `sequence_active`. `start_paired_sequence` places the person on its
 * sequence's separator row, and `paired_sequence_step` moves both partners to the next row.
 * `paired_sequence_state` runs every tick: it steps both people's frames and calls
 * `paired_sequence_step` once neither is still playing. `play_with_machine` works separately: it
 * pairs a patient with an object, and the two per-tick states then step the machine's frames
 * together with the patient's.
 */
#include "game/sim/paired_sequences.h"

#include <iterator>

#include "game/sim/events.h"
#include "game/sim/patients.h"
#include "game/sim/staff_duty.h"
#include "game/world/animation.h"
#include "game/world/object_types.h"
#include "game/world/person_animations.h"
#include "game/world/script_ops.h"
#include "game/world/scripts.h"
#include "game/world/things.h"

// Sequences 1 and 3 play the paired columns (16 reach, 17 nod, 18 shake);
// the others play the staff's stand (5), sit (10), work (11) and patient-side
// (19, 20) and colleague (21, 22) columns against the patient's machine
// (1), sit (2), rise (3), stand (9) and waiting (45, 75, 98 to 100) ones,
// with pauses (0, 0).
const PairedRow PAIRED_TABLE[PAIRED_ROWS] = {
    {-1, 0, 0}, {16, 17, 1},                                                   // 1
    {-1, 0, 0}, {11, 1, 1},  {11, 0, 2}, {0, 1, 1},    {5, 9, 1},  {19, 9, 1}, // 2
    {-1, 0, 0}, {18, 16, 1}, {0, 17, 1}, {16, 0, 1},                           // 3
    {-1, 0, 0}, {19, 9, 1},  {0, 0, 2},  {20, 9, 1},   {5, 1, 1},  {11, 9, 1}, // 4
    {-1, 0, 0}, {11, 2, 1},  {11, 9, 2}, {0, 0, 1},    {5, 3, 1},  {19, 9, 1}, // 5
    {-1, 0, 0}, {21, 1, 1},  {22, 1, 1}, {0, 9, 2},    {5, 0, 1},  {11, 9, 1}, // 6
    {-1, 0, 0}, {5, 45, 1},  {19, 9, 1}, {0, 0, 3},    {20, 9, 1}, {5, 9, 1},  // 7
    {-1, 0, 0}, {11, 1, 3},  {0, 0, 1},  {11, 1, 2},   {19, 9, 1}, {5, 9, 1},  // 8
    {-1, 0, 0}, {10, 9, 1},  {10, 0, 2}, {5, 9, 1},    {11, 1, 1}, {19, 3, 1}, // 9
    {-1, 0, 0}, {19, 98, 1}, {0, 99, 1}, {20, 100, 1}, {5, 9, 1},  {0, 0, 2},  // 10
    {-1, 0, 0}, {22, 1, 2},  {21, 9, 1}, {0, 0, 1},    {22, 1, 1}, {5, 9, 1},  // 11
    {-1, 0, 0}, {11, 2, 1},  {0, 9, 2},  {11, 9, 1},   {0, 3, 1},  {5, 9, 1},  // 12
    {-1, 0, 0}, {19, 1, 1},  {11, 1, 1}, {20, 1, 1},   {11, 1, 1}, {5, 9, 1},  // 13
    {-1, 0, 0}, {5, 75, 1},  {20, 9, 1}, {0, 0, 2},    {11, 9, 1}, {5, 9, 1},  // 14
    {-1, 0, 0}, {11, 9, 2},  {0, 0, 1},  {19, 2, 1},   {11, 9, 1}, {5, 3, 1},  // 15
    {-1, 0, 0}, {21, 9, 1},  {11, 1, 2}, {22, 9, 1},   {0, 0, 1},  {5, 9, 1},  // 16
    {-1, 0, 0}, {-99, 0, 0},
};

namespace {

constexpr uint16_t MACHINE_PLAY_ANIMATION = 1388; // the machine in use with a patient
constexpr int PATIENT_COLUMN_MACHINE = 1;
constexpr uint8_t PATIENT_MODEL_FAST_PLAY = 14;

PairedSequenceState sequences;

// A position outside the table reads as the end row, so a person whose position runs past the
// table finishes instead of reading out of bounds.
const PairedRow& row_at(int position)
{
    static constexpr PairedRow END = {PAIRED_END, 0, 0};
    return position >= 0 && position < PAIRED_ROWS ? PAIRED_TABLE[position] : END;
}

// The person plays the column (activity 1), or stands for column 0.
void play(uint16_t person, int column)
{
    Thing* t = thing_record(person);
    if (!t)
        return;
    // A person with column 0 is set idle rather than playing, so it never holds up
    // `paired_sequence_state`'s wait for the row to end.
    if (column == 0) {
        t->sequence_active = PAIRED_IDLE;
        return;
    }
    t->sequence_active = PAIRED_PLAYING;
    start_person_column(person, column);
}

// A playing person's frame steps on its ticks; at the last frame it has
// finished.
void step_player(uint16_t person)
{
    Thing* t = thing_record(person);
    if (!t || t->sequence_active != PAIRED_PLAYING || !frame_step_due(*t))
        return;
    // The frame that would close the cycle is not shown: the person keeps its last frame, and its
    // finished mark lets the sequence move on.
    if (next_frame_completes_cycle(*t))
        t->sequence_active = PAIRED_FINISHED;
    else
        step_frame(*t);
}

bool playing(uint16_t person)
{
    const Thing* t = thing_record(person);
    return t && is_person(*t) && t->sequence_active == PAIRED_PLAYING;
}

uint8_t sequence_state_of(const Thing& t)
{
    return t.kind == THING_PATIENT ? static_cast<uint8_t>(PATIENT_PAIRED_SEQUENCE)
                                   : static_cast<uint8_t>(STAFF_PAIRED_SEQUENCE);
}

// The sequence is over for the person: its script goes on.
void finish(uint16_t person)
{
    Thing* t = thing_record(person);
    if (!t || !is_person(*t))
        return;
    t->sequence_pos = 0;
    t->sequence_active = PAIRED_IDLE;
    t->sequence_remaining = 0;
    // The state is cleared only while the person is still in the sequence state, so a state its
    // script set in the meantime survives.
    if (t->state == sequence_state_of(*t))
        t->state = 0;
    run_person_script(person);
}

Thing* machine_of(const Thing& p)
{
    Thing* m = thing_record(p.partner);
    return m && (m->kind == THING_OBJECT || m->kind == THING_ANIMATED_OBJECT) ? m : nullptr;
}

} // namespace

PairedSequenceState& paired_sequence_index() { return sequences; }

// The index follows from the table alone, so a reset (a loaded game among
// them) indexes it again.
void paired_sequence_index_reset() { index_paired_sequences(); }

void index_paired_sequences()
{
    // Entries stay 0 unless a separator sets them. No sequence can start at row 0, so 0 marks a
    // sequence that is not in the table.
    sequences = PairedSequenceState{};
    int number = 0;
    for (int i = 0; i < PAIRED_ROWS && PAIRED_TABLE[i].first != PAIRED_END && number < PAIRED_SEQUENCES; ++i)
        if (PAIRED_TABLE[i].first == PAIRED_SEPARATOR)
            sequences.starts[++number] = static_cast<uint8_t>(i + 1);
}

void start_paired_sequence(uint16_t person, int sequence)
{
    Thing* t = thing_record(person);
    if (!t || !is_person(*t))
        return;
    if (sequence < 1 || sequence > PAIRED_SEQUENCES || sequences.starts[sequence] == 0) {
        script_failed(person, t->kind == THING_STAFF);
        return;
    }
    t->state = sequence_state_of(*t);
    // The position is set to the separator because the step below always advances before it plays.
    t->sequence_pos = static_cast<uint8_t>(sequences.starts[sequence] - 1);
    t->sequence_remaining = 0;
    paired_sequence_step(person);
}

void paired_sequence_step(uint16_t person)
{
    Thing* t = thing_record(person);
    if (!t || !is_person(*t))
        return;
    // With `remaining` at 0 the step advances a row and then plays it `repeat` times; a repeat of
    // 0 counts as 1. For {11, 0, 2}: the first step leaves 1 remaining, the second plays the row
    // again with 0, and the third moves on.
    if (t->sequence_remaining == 0) {
        ++t->sequence_pos;
        const uint8_t repeat = row_at(t->sequence_pos).repeat;
        t->sequence_remaining = static_cast<uint8_t>(repeat > 0 ? repeat - 1 : 0);
    } else {
        --t->sequence_remaining;
    }
    const PairedRow& row = row_at(t->sequence_pos);
    const uint16_t partner = t->partner;
    if (row.first == PAIRED_SEPARATOR || row.first == PAIRED_END) {
        finish(person);
        // A partner that is still in the sequence is finished the same way. Any other partner only
        // has its position cleared and its script resumed; its state is left unchanged.
        if (const Thing* p = thing_record(partner); p && is_person(*p) && p->sequence_active != PAIRED_IDLE)
            finish(partner);
        else if (p && is_person(*p)) {
            Thing* q = thing_record(partner);
            q->sequence_pos = 0;
            run_person_script(partner);
        }
        return;
    }
    play(person, row.first);
    if (const Thing* p = thing_record(partner); p && is_person(*p))
        play(partner, row.second);
}

void paired_sequence_state(uint16_t person)
{
    Thing* t = thing_record(person);
    if (!t || !is_person(*t))
        return;
    const uint16_t partner = t->partner;
    step_player(person);
    if (const Thing* p = thing_record(partner); p && is_person(*p))
        step_player(partner);
    // Only a playing person holds up the next row. Finished and idle people do not, so the slower
    // of the two sets the row's length.
    if (playing(person) || playing(partner))
        return;
    paired_sequence_step(person);
}

void play_with_machine(uint16_t patient, uint16_t machine, uint8_t state, int machine_look)
{
    Thing* p = patient_record(patient);
    if (!p)
        return;
    Thing* m = thing_record(machine);
    if (!m || (m->kind != THING_OBJECT && m->kind != THING_ANIMATED_OBJECT)) {
        p->state = PATIENT_IN_PROCEDURE; // nothing to play with
        return;
    }
    p->partner = machine;
    p->state = state;
    // The counter restarts at each pairing; `patient_paired_anim_state` adds to it on every tick.
    m->object.sequence_counter = 0;
    start_person_column(patient, PATIENT_COLUMN_MACHINE);
    const uint16_t look = machine_look >= 0 ? person_animation(machine_look, PATIENT_COLUMN_MACHINE) : NO_ANIMATION;
    if (machine_look >= 0 && look != NO_ANIMATION)
        show_start_row(machine, static_cast<uint32_t>(look) + (p->facing & 3));
    else
        start_animation(machine, MACHINE_PLAY_ANIMATION);
}

// Both frame chains step on the patient's ticks; the machine's counter
// grows every tick. When the patient's animation has played through, it
// takes state 32 with the machine's frame and mirror flag.
void patient_paired_anim_state(uint16_t patient)
{
    Thing* p = patient_record(patient);
    Thing* m = p ? machine_of(*p) : nullptr;
    if (!m) {
        if (p)
            p->state = PATIENT_IN_PROCEDURE;
        return;
    }
    // This runs before the frame-step check, so the counter grows on every tick, by 2 for model
    // 14.
    m->object.sequence_counter =
        static_cast<uint16_t>(m->object.sequence_counter + (p->sub_kind == PATIENT_MODEL_FAST_PLAY ? 2 : 1));
    if (!frame_step_due(*p))
        return;
    // The machine's frame advances before the end check, so at the end the patient takes over the
    // machine's newest frame.
    step_frame(*m);
    if (next_frame_completes_cycle(*p)) {
        p->frame = m->frame;
        p->mirrored = m->mirrored;
        p->state = PATIENT_IN_PROCEDURE;
        // The machine takes its own type's animation again; an unknown type leaves it on its
        // current frame.
        if (const ObjectType* type = object_type(m->sub_kind))
            start_animation(p->partner, type->anim);
        return;
    }
    step_frame(*p);
}

// Both frame chains step until the patient's animation ends; the patient
// then holds its last frame while the staff member's steps go on.
void patient_partner_anim_state(uint16_t patient)
{
    Thing* p = patient_record(patient);
    Thing* m = p ? machine_of(*p) : nullptr;
    // From the patient's last frame on, neither chain steps: both hold their frames.
    if (!m || !frame_step_due(*p) || next_frame_completes_cycle(*p))
        return;
    step_frame(*p);
    step_frame(*m);
}
