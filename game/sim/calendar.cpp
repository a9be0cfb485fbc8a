#include "game/sim/calendar.h"

#include "game/core/rodadezi.h"
#include "game/sim/arrivals.h"
#include "game/sim/sim_state.h"

// Each step only moves the date as the full step would, so the clock's
// schedule runs; the hospitals' periodic work (arrivals, emergencies, wages,
// statistics) is not done.

namespace {

void recompute_month_index(const ControlBlock& c)
{
    sim_state().month_index = static_cast<uint16_t>(c.year * 12 + c.month);
}

} // namespace

// LEAST BODY (#40, the calendar issue): of the half day's work only the
// patients' arrivals are done.
void half_day_update() { update_patient_arrivals(); }

void new_day()
{
    if (ControlBlock* c = control_block())
        c->day = static_cast<uint8_t>(c->day + 1);
}

void end_of_month()
{
    if (ControlBlock* c = control_block()) {
        c->day = 1;
        c->month = static_cast<uint8_t>(c->month + 1);
        recompute_month_index(*c);
    }
    // LEAST BODY (#40, the calendar issue): of the month end's work only the
    // arrival rate is brought up to date.
    update_arrival_rate();
}

void end_of_year()
{
    if (ControlBlock* c = control_block()) {
        c->month = 0;
        c->year = static_cast<uint16_t>(c->year >= 999 ? 0 : c->year + 1);
        c->statement_rows = 0;
        recompute_month_index(*c);
    }
}
