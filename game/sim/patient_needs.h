// Patients' needs: warmth, thirst, the toilet, litter, impatience.
#pragma once
#include <cstdint>

// Moves the person's warmth one point towards the local heat (patients and
// staff).
void warmth_need(uint16_t person);
