// Handyman jobs: the plant and repair job lists of each hospital.
#pragma once
#include <cstddef>
#include <cstdint>

constexpr int JOB_ENTRIES = 64;

#pragma pack(push, 1)
// A job list as the hospital record holds it (its plant_jobs and
// repair_jobs bytes).
struct JobEntry {
    uint16_t thing;          // the plant or machine
    uint32_t reserved_until; // tick until which the holding handyman keeps it
    uint16_t handyman;       // 0 none
    uint8_t priority;
};
static_assert(sizeof(JobEntry) == 9);
static_assert(offsetof(JobEntry, reserved_until) == 2);
static_assert(offsetof(JobEntry, handyman) == 6);
static_assert(offsetof(JobEntry, priority) == 8);
struct JobList {
    uint16_t count; // entries in use, 0..64
    JobEntry entries[JOB_ENTRIES];
};
static_assert(sizeof(JobList) == 578);
#pragma pack(pop)

// The priority of a job the player asked for.
constexpr int PRIORITY_URGENT = 255;

// 0 when the list is full; otherwise the thing is listed with at least
// the priority.
int update_job_list(uint8_t* list, uint16_t thing, int priority);
// 1 when the thing had an entry, which is then dropped.
int remove_job(uint8_t* list, uint16_t thing);
// The frame a plant shows for its water level.
uint16_t plant_frame_for_water(uint16_t plant);
// Every job of the list that the handyman holds goes back to nobody.
void release_jobs_of_handyman(uint8_t* list, uint16_t handyman);
