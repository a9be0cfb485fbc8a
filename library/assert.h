// The library assertion: stops the program on a broken library precondition
// (a failed data-table load, a null string given to a text measure) and asks
// the user to kill the program or continue.
#pragma once
#include <cstdint>

// Shows the message with the source name and line and waits for K (kill:
// the program ends with exit code 1) or C (continue: returns 0). With no
// terminal on standard input nobody can answer, so it acts as if K had been
// typed. Callers stop at a breakpoint when it returns non-zero, which it
// never does.
int GaAssert(const char* message, const char* source, uint32_t line);
