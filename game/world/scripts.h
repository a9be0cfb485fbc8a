// The action-script interpreters and the operations their instructions
// call.
#pragma once

// Takes a person off what it does (used when its object goes).
void detach_person(int person);
