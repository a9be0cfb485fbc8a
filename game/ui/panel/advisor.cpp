#include "game/ui/panel/advisor.h"

#include "game/ui/panel/tutorial.h"
#include "game/world/interface_hooks.h"

AdvisorState& advisor_state()
{
    static AdvisorState state;
    return state;
}

void advisor_state_reset() { advisor_state() = AdvisorState{}; }

void set_advisor_message(int message) { advisor_state().pending_message = static_cast<uint16_t>(message); }

void advise_low_balance() { advisor_state().saved_flags |= ADVISOR_FLAG_LOW_BALANCE; }

void advise_charges_too_high() { advisor_state().saved_flags |= ADVISOR_FLAG_CHARGES_TOO_HIGH; }

void set_last_priced_condition(int condition)
{
    advisor_state().last_priced_condition = static_cast<uint16_t>(condition);
}

void count_finished_rooms(int delta)
{
    const int count = advisor_state().finished_rooms + delta;
    advisor_state().finished_rooms = static_cast<uint8_t>(count < 0 ? 0 : count > 255 ? 255 : count);
}

// LEAST BODY: nothing is queued or shown: the advisor is silent, and has nothing to
// clear.
void reset_advisor() {}
// LEAST BODY (the advisor issue, #51): no hint or event is shown; while the
// tutorial runs, its rules are the advisor's only speech.
void run_advisor()
{
    if (tutorial_state().running)
        tutorial_step();
}
void post_advisor_event(int, int) {}
// LEAST BODY (the advisor issue, #51): the advisor has no bubble; a text
// is neither shown nor kept.
void show_advisor_text(const char*) {}
void clear_advisor_text() {}

void toggle_advisor_switch()
{
    AdvisorState& a = advisor_state();
    a.advisor_switch = a.advisor_switch == 1 ? 0 : 1;
    a.pending_message = 0;
    reset_advisor();
}
