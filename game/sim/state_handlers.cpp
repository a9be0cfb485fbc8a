#include "game/sim/state_handlers.h"

#include <iterator>

#include "game/sim/patients.h"
#include "game/sim/staff.h"
#include "game/world/things.h"

namespace {

constexpr StateHandlerRow ROWS[] = {
    {THING_PATIENT, PATIENT_SEND_HOME, send_patient_home},
    {THING_STAFF, STAFF_STATE_WALK, staff_walk_state},
    {THING_STAFF, STAFF_STATE_WALK_2, staff_walk_state},
    {THING_STAFF, STAFF_STATE_IDLE, staff_idle_state},
};

} // namespace

const StateHandlerRow* state_handler_rows(int& count)
{
    count = static_cast<int>(std::size(ROWS));
    return ROWS;
}

void install_state_handlers()
{
    for (const StateHandlerRow& row : ROWS)
        set_thing_handler(row.kind, row.state, row.handler);
}
