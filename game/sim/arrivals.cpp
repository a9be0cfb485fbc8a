#include "game/sim/arrivals.h"

void arrival_state_reset() { arrival_state() = ArrivalState{}; }

// LEAST BODY: no patient arrives.
void update_arrival_rate() {}

// LEAST BODY (the patients issue, #41): no patient arrives.
void update_patient_arrivals() {}
