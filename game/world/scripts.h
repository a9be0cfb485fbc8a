// The action-script interpreters and the operations their instructions
// call. What a person does step by step is written in two compiled script
// files, one for staff and one for patients and visitors, which start-up
// loads and hands over here; the interpreters are not built yet.
#pragma once
#include <cstdint>

// The two loaded script files; the bytes stay the loader's.
struct ScriptFiles {
    const uint8_t* staff;   // "data/s_comp.lex"
    uint32_t staff_size;
    const uint8_t* patient; // "data/p_comp.lex"
    uint32_t patient_size;
};
ScriptFiles& script_files();
// No files: every entry takes the failure path.
void script_files_reset();

// Takes a person off what it does (used when its object goes).
void detach_person(int person);
