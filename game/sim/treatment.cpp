#include "game/sim/treatment.h"

#include "game/core/rodadezi.h"
#include "game/world/things.h"

// LEAST BODY (the treatment issue): diseases change nobody's look.
void set_disease_appearance(uint16_t) {}
// LEAST BODY (the treatment issue): health does not change.
void change_patient_health(uint16_t, int) {}
// LEAST BODY (the treatment issue): the patient takes no next step and
// goes on choosing rooms.
void choose_next_patient_step(uint16_t) {}
// LEAST BODY (the treatment issue): no diagnosis room is to be had.
uint16_t choose_diagnosis_room(uint16_t) { return 0; }

// LEAST BODY (the treatment issue, #44): no progress and no room
// remembered; the patient's next step is chosen.
void finish_diagnosis_step(uint16_t, uint16_t patient) { choose_next_patient_step(patient); }
// LEAST BODY (the treatment issue, #44): nobody is cured.
void attempt_cure(uint16_t, uint16_t) {}
// LEAST BODY (the treatment issue, #44): the disease's cure percentage.
bool has_cure_chance(uint16_t patient)
{
    const Thing* t = thing_record(patient);
    const Rodadezi* h = t && t->kind == THING_PATIENT ? rodadezi_record(t->owner) : nullptr;
    return h && t->patient.disease < DISEASE_COUNT && h->diseases[t->patient.disease].cure_percentage != 0;
}
// LEAST BODY (the treatment issue, #44): no look changes and no cure is
// counted.
void set_disease_appearance(uint16_t, int, int) {}
