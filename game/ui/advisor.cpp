#include "game/ui/advisor.h"

AdvisorState& advisor_state()
{
    static AdvisorState state;
    return state;
}

void advisor_state_reset() { advisor_state() = AdvisorState{}; }

// Seams until the advisor is built: nothing is queued or shown.
void run_advisor() {}
void post_advisor_event(int, int) {}
