#include "game/sim/emergencies.h"

void emergency_schedule_reset() { emergency_schedule() = EmergencySchedule{}; }
