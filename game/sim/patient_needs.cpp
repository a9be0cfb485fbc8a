#include "game/sim/patient_needs.h"

// LEAST BODY (patients issue #41): nobody's warmth changes.
void warmth_need(uint16_t) {}
