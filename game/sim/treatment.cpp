#include "game/sim/treatment.h"

// LEAST BODY (the treatment issue): diseases change nobody's look.
void set_disease_appearance(uint16_t) {}
// LEAST BODY (the treatment issue): health does not change.
void change_patient_health(uint16_t, int) {}
// LEAST BODY (the treatment issue): the patient takes no next step and
// goes on choosing rooms.
void choose_next_patient_step(uint16_t) {}
// LEAST BODY (the treatment issue): no diagnosis room is to be had.
uint16_t choose_diagnosis_room(uint16_t) { return 0; }
// LEAST BODY (the treatment issue, #44): no room suits a condition better
// or worse than another.
int room_suitability(int, int) { return 0; }
