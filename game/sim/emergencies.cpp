#include "game/sim/emergencies.h"

void emergency_schedule_reset() { emergency_schedule() = EmergencySchedule{}; }

// LEAST BODY (the events issue, #45): no emergency is launched.
void update_emergencies() {}
