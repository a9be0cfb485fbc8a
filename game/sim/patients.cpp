#include "game/sim/patients.h"

#include "game/core/rodadezi.h"
#include "game/sim/reputation.h"
#include "game/world/simulation_hooks.h"
#include "game/world/things.h"

// LEAST BODY: the patients' simulation is not built; these change nothing
// (and return 0 or false).
void send_patient_home(uint16_t) {}
void mark_sent_home(uint16_t) {}
void transfer_patient(uint16_t, int) {}
void reset_patient_plan(uint16_t) {}
void reset_patient_diagnosis(uint16_t) {}
void decide_patient_next_step(uint16_t, int) {}
bool is_marked_for_vaccination(uint16_t) { return false; }
void mark_for_vaccination(uint16_t) {}
void unmark_for_vaccination(uint16_t) {}
int count_epidemic_patients(int, int, int) { return 0; }
void clear_out_hospital(int) {}

// LEAST BODY (#41, patient states): the price test needs a refusing
// patient counted once; the rule as the patients' part gives it.
void count_patient_once(uint16_t patient)
{
    Thing* t = thing_record(patient);
    if (!t || t->kind != THING_PATIENT || (t->patient.outcome_flags & OUTCOME_COUNTED))
        return;
    const ControlBlock* c = control_block();
    apply_reputation_event(t->patient.disease, REPUTATION_PATIENT_COUNTED, c ? c->month : 0, t->owner, 0);
    t->patient.outcome_flags |= OUTCOME_COUNTED;
}
