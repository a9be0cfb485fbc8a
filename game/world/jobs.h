// Handyman jobs: the plant and repair job lists of each hospital.
#pragma once
#include <cstdint>

// The priority of a job the player asked for.
constexpr int PRIORITY_URGENT = 255;

// 0 when the list is full; otherwise the thing is listed with at least
// the priority.
int update_job_list(uint8_t* list, uint16_t thing, int priority);
