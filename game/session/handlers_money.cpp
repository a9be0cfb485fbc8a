// Money and policy: loans, charges, the heating, research shares, the
// diagnosis policy and the focus disease.
#include "game/session/handlers.h"

#include "game/core/rodadezi.h"
#include "game/sim/charges.h"
#include "game/sim/events.h"
#include "game/sim/money.h"
#include "game/sim/research.h"
#include "game/sim/sim_state.h"

namespace {

constexpr int32_t LOAN_STEP = 5000;
constexpr int32_t CHARGE_MIN = 5000;
constexpr int32_t CHARGE_MAX = 20000;

// The price factor of a disease (10,000 = 100 %) moves by 100 a step
// within 5,000..20,000, unless it already stands at the end it moves to.
void change_charge(int p, const CommandRecord& r, int direction)
{
    Rodadezi* h = rodadezi_record(p);
    // The condition comes with the command: a replay or a peer may name
    // one past the table.
    const int disease = r.arg2;
    if (!h || disease >= DISEASE_COUNT)
        return;
    const int32_t value = disease_value(disease, p);
    RodadeziDisease& row = h->diseases[disease];
    int32_t factor = row.price_factor;
    if (direction > 0 ? factor >= CHARGE_MAX : factor <= CHARGE_MIN)
        return;
    const int64_t moved = static_cast<int64_t>(factor) + static_cast<int64_t>(direction) * r.arg1 * 100;
    factor = static_cast<int32_t>(moved < CHARGE_MIN ? CHARGE_MIN : moved > CHARGE_MAX ? CHARGE_MAX : moved);
    row.price_factor = factor;
    row.charge = static_cast<int32_t>(static_cast<int64_t>(factor) * value / 10000);
}

} // namespace

bool cmd_set_town_map_bits(int p, CommandRecord& r)
{
    Rodadezi* h = rodadezi_record(p);
    if (h && !h->heating_locked)
        h->heating_level = static_cast<uint8_t>(r.arg1);
    return false;
}

bool cmd_set_research_share(int p, CommandRecord& r)
{
    set_research_share(r.arg1 & 0xFF, r.arg2 & 0xFF, p);
    return false;
}

bool cmd_take_loan(int p, CommandRecord&)
{
    if (Rodadezi* h = book_transaction(MONEY_LOAN_TAKEN, LOAN_STEP, 0, static_cast<uint16_t>(p)))
        h->loan = static_cast<int32_t>(static_cast<uint32_t>(h->loan) + LOAN_STEP);
    return false;
}

bool cmd_repay_loan(int p, CommandRecord&)
{
    // A replay or a peer may send what the bank screen refuses: with less
    // than a step of loan outstanding the loan would go below 0.
    const Rodadezi* h = rodadezi_record(p);
    if (!h || h->balance < LOAN_STEP || h->loan < LOAN_STEP)
        return false;
    if (Rodadezi* booked = book_transaction(MONEY_LOAN_REPAID, -LOAN_STEP, 0, static_cast<uint16_t>(p)))
        booked->loan = static_cast<int32_t>(static_cast<uint32_t>(booked->loan) - LOAN_STEP);
    return false;
}

bool cmd_raise_charge(int p, CommandRecord& r)
{
    change_charge(p, r, 1);
    return false;
}

bool cmd_lower_charge(int p, CommandRecord& r)
{
    change_charge(p, r, -1);
    return false;
}

bool cmd_set_policy(int p, CommandRecord& r)
{
    Rodadezi* h = rodadezi_record(p);
    if (!h)
        return false;
    const uint16_t value = r.arg2;
    const uint16_t guess = h->policy_guess_threshold;
    const uint16_t send_home = h->policy_send_home_threshold;
    switch (r.arg1) {
    case POLICY_SEND_HOME: // sending home never asks for more certainty than guessing
        h->policy_send_home_threshold = value < guess ? value : guess;
        break;
    case POLICY_GUESS:
        h->policy_guess_threshold = value > send_home ? value : send_home;
        break;
    case POLICY_CERTAINTY:
        h->policy_certainty = value;
        break;
    case POLICY_REST:
        h->policy_rest_threshold = value;
        break;
    case POLICY_STAFF_DUTY:
        h->policy_flag = static_cast<uint8_t>(value);
        break;
    default:
        break;
    }
    return false;
}

bool cmd_toggle_focus_disease(int p, CommandRecord& r)
{
    const uint16_t disease = r.arg1;
    if (is_network_game()) {
        if (Rodadezi* h = rodadezi_record(p))
            h->open = h->open == disease ? 0 : static_cast<uint8_t>(disease);
    } else {
        SimState& s = sim_state();
        s.focus_disease = s.focus_disease == disease ? 0 : disease;
    }
    return false;
}
