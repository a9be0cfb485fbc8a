// The handyman's work (staff state 60): sweeping litter, watering plants
// and repairing machines, one job stage after the other in step_count. An
// idle handyman first repairs urgent machines, then balances the three
// kinds of work by how much of each it has done against the priorities the
// player set for it, and otherwise wanders about its hospital. While it
// walks it notes the litter it sees.
#pragma once
#include <cstdint>

constexpr uint8_t STATE_HANDYMAN = 60;
constexpr uint8_t STAFF_KIND_HANDYMAN = 2;

// The job stages in step_count.
enum HandymanStage : uint8_t {
    JOB_IDLE = 0,
    JOB_TO_LITTER = 2,
    JOB_SWEPT = 3,
    JOB_IN_PLANT_ROOM = 4,
    JOB_AT_PLANT = 5,
    JOB_WATERING = 6,
    JOB_IN_MACHINE_ROOM = 8,
    JOB_AT_MACHINE = 9,
    JOB_REPAIRED = 10,
};

// The script entries of the work.
constexpr int ENTRY_HANDYMAN_SWEEP = 70;
constexpr int ENTRY_INTO_ROOM = 150;
constexpr int ENTRY_WALK = 190;
constexpr int ENTRY_OUT_OF_ROOM = 310;
constexpr int ENTRY_HANDYMAN_WATER = 600;
constexpr int ENTRY_HANDYMAN_WATERED = 610;
constexpr int ENTRY_BESIDE_TARGET = 620;
constexpr int ENTRY_HANDYMAN_TO_MACHINE = 720;
constexpr int ENTRY_HANDYMAN_SWEPT = 780;

// The handler of staff state 60.
void handyman_state(uint16_t handyman);
// 1 when the handyman set off for such a job, else 0.
int take_litter_job(uint16_t handyman);
int take_plant_job(uint16_t handyman);
int take_repair_job(uint16_t handyman);
// Every tick while the handyman walks to work: a random cell near it with
// litter may become one of the two it remembers.
void note_nearby_litter(uint16_t handyman);
