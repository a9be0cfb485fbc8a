#include "game/sim/patients.h"

#include "game/sim/staff.h"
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

// The quitting player's things in index order: his staff are dismissed.
// LEAST BODY (patients issue #41): the patient part releases nobody.
void clear_out_hospital(int player)
{
    for (int i = 1; i < MAX_THINGS; ++i) {
        const Thing* t = thing_record(i);
        if (!t)
            return;
        if (t->kind == THING_STAFF && t->owner == player)
            dismiss_staff(static_cast<uint16_t>(i), 0);
    }
}
