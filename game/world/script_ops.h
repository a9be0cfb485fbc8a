// The operations of the instruction rows, as the two interpreters
// (scripts.cpp) run them, and the failure rule they share.
#pragma once
#include <cstdint>

struct ScriptInstruction;

// One instruction as the interpreter hands it to its operation.
struct ScriptStep {
    uint16_t person;
    bool staff;                     // the staff interpreter (else patients and visitors)
    const ScriptInstruction* row;
    uint16_t found;                 // the object the precondition found
    const uint8_t* file;            // the interpreter's script file
    uint32_t size;
};

// SCRIPT_RAN, or a failure's result (the failure rule has run where the
// operation asks for it). An operation that reads an operand byte leaves
// script_pc on it.
int run_script_op(const ScriptStep& step);

// The failure rule: with no fail_state the person retries in its retry
// state; otherwise it takes fail_state, forgets its script and queue and
// stands, and a handyman gives up his jobs.
void script_failed(uint16_t person, bool staff);
