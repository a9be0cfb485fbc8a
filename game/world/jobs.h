// Handyman jobs: each hospital's two job lists, one of plants that need
// water and one of machines that need repair. Plants and machines put
// themselves on a list with a priority, the player may call a handyman to
// a machine, and an idle handyman takes the job of highest priority,
// nearest first, and holds it for a while. The lists lie in the hospital
// records (their plant_jobs and repair_jobs bytes) and are saved with them,
// so their layout is a file format. Entries are in no order; the searches
// run from the last entry to the first.
#pragma once
#include <cstddef>
#include <cstdint>

constexpr int JOB_ENTRIES = 64;

#pragma pack(push, 1)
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
static_assert(offsetof(JobList, entries) == 2);
static_assert(sizeof(JobList) == 578);
#pragma pack(pop)

// The priorities plants and machines ask with.
constexpr int PRIORITY_DRY_PLANT = 10;    // a plant that has dried out
constexpr int PRIORITY_USED_MACHINE = 100; // a used machine in the room a handyman stands in
constexpr int PRIORITY_URGENT = 255;       // the player called a handyman
// How long a handyman holds the job he took.
constexpr uint32_t JOB_RESERVATION_TICKS = 3000;

// The list in a hospital record's bytes (its plant_jobs or repair_jobs).
JobList& job_list(uint8_t* bytes);
// The entries a list holds: its count, never more than JOB_ENTRIES (a
// damaged count reads as a full list).
int job_count(const JobList& list);

// 0 when the list is full (nothing changes, not even for a listed thing);
// otherwise 1: a listed thing's priority rises to the new one when that is
// higher, an unlisted thing is appended with it.
int update_job_list(uint8_t* list, uint16_t thing, int priority);
// 1 when the thing had an entry, which is then dropped (the last entry
// takes its place).
int remove_job(uint8_t* list, uint16_t thing);
// The job the handyman takes and now holds for JOB_RESERVATION_TICKS: the
// highest priority at min_priority or above, the nearest of those, in the
// room when one is given; 0 when there is none.
uint16_t take_job(uint8_t* list, uint16_t handyman, uint16_t room, int min_priority);
// The highest priority in the list; 255 for an empty one.
int highest_job_priority(uint8_t* list);
// The thing of the job the handyman holds, 0 none.
uint16_t find_job_of_handyman(uint8_t* list, uint16_t handyman);
// Every job of the list that the handyman holds goes back to nobody.
void release_jobs_of_handyman(uint8_t* list, uint16_t handyman);
