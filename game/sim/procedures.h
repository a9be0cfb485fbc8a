// Examination and treatment procedures: when a called patient has come
// into the room, the staff member runs the room kind's procedure, a
// numbered sequence of steps (his step_count) in staff state 28. Staff and
// patient play script entries, machines are used and worn, and the
// procedure ends with the end of a diagnosis step or a cure attempt
// (game/sim/treatment.h).
#pragma once
#include <cstdint>

#include "game/core/rodadezi.h"

// The room kind of the examination whose entry depends on the disease.
constexpr uint8_t ROOM_KIND_GENERAL_DIAGNOSIS = 13;
// 1 where that room starts with its first entry, by disease.
extern const uint8_t GENERAL_DIAGNOSIS_FIRST_ENTRY[DISEASE_COUNT];

// The room kind's procedure starts (staff state 20, the patient arrived);
// in a room without one the patient goes on choosing rooms.
void start_procedure(uint16_t staff);
// Staff state 28: one step of the procedure.
void staff_procedure_state(uint16_t staff);
