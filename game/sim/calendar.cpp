#include "game/sim/calendar.h"

#include "game/core/books.h"
#include "game/core/players.h"
#include "game/core/rodadezi.h"
#include "game/core/session.h"
#include "game/sim/arrivals.h"
#include "game/sim/awards.h"
#include "game/sim/census.h"
#include "game/sim/charges.h"
#include "game/sim/disasters.h"
#include "game/sim/emergencies.h"
#include "game/sim/events.h"
#include "game/sim/level_tables.h"
#include "game/sim/money.h"
#include "game/sim/outcome.h"
#include "game/sim/rat_level.h"
#include "game/sim/rats.h"
#include "game/sim/reputation.h"
#include "game/sim/research.h"
#include "game/sim/rivals.h"
#include "game/sim/sim_state.h"
#include "game/sim/staff.h"
#include "game/world/interface_hooks.h"
#include "game/world/player_calls.h"
#include "game/world/sound_hooks.h"
#include "game/world/thing_loop.h"
#include "game/world/things.h"

namespace {

constexpr int LAST_YEAR = 999;
// The emergency's states: done, and time up.
constexpr int8_t EMERGENCY_DONE = 1;
constexpr int8_t EMERGENCY_TIME_UP = 2;
constexpr int REPUTATION_EMERGENCY_WON = 12;
constexpr int REPUTATION_EMERGENCY_LOST = 13;
// The player call that carries an emergency's result.
constexpr int CALL_EMERGENCY_RESULT = 5;
constexpr uint16_t CALL_EMERGENCY_RESULT_COUNTDOWN = 20;
constexpr int LEVEL_INSURERS_OWED = 3;

// The graphs' series (ControlBlock::graphs).
enum GraphSeries {
    GRAPH_STAFF_COSTS,
    GRAPH_INCOME,
    GRAPH_EXPENSES,
    GRAPH_BALANCE,
    GRAPH_PATIENTS, // the census writes its newest month
    GRAPH_DEATHS,
    GRAPH_CURES,
    GRAPH_REPUTATION,
    GRAPH_SERIES,
};

void recompute_month_index(const ControlBlock& c)
{
    sim_state().month_index = static_cast<uint16_t>(c.year * 12 + c.month);
}

int32_t wrap_add(int32_t a, int32_t b)
{
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

void book(uint8_t category, int32_t amount, uint16_t argument, int player)
{
    book_transaction(category, amount, argument, static_cast<uint16_t>(player));
}

// The year's emergencies of the local player for its awards: their count,
// and as their score the average share of patients saved, in percent.
void count_emergency_for_awards(int player, int saved_percent)
{
    if (!is_local_player(player))
        return;
    YearlyStatistics& s = awards_state().statistics;
    if (s.emergencies == UINT8_MAX)
        return;
    ++s.emergencies;
    s.emergency_score = (s.emergency_score * (s.emergencies - 1) + saved_percent) / s.emergencies;
}

// The day's settlement of an emergency whose time is up and whose patients
// have all left.
void settle_emergency(Rodadezi& h, int player)
{
    if (h.emergency_state != EMERGENCY_TIME_UP || h.emergency_inside != 0)
        return;
    h.emergency_state = EMERGENCY_DONE;
    // A loaded game may hold an emergency of no patients: it is lost with
    // nobody lost rather than divided by 0.
    const int saved_percent = h.emergency_total != 0 ? h.emergency_saved * 100 / h.emergency_total : 0;
    const bool won = h.emergency_total != 0 && saved_percent >= h.emergency_win_percent;
    count_emergency_for_awards(player, saved_percent);
    if (won) {
        book(MONEY_EMERGENCY_BONUS, int32_t{h.emergency_bonus} * h.emergency_saved, 0, player);
        apply_reputation_event(0, REPUTATION_EMERGENCY_WON, 0, player, 0);
        count_net_criterion(NET_CRITERION_EMERGENCY, player);
    } else {
        const int32_t lost = h.emergency_total > h.emergency_saved ? h.emergency_total - h.emergency_saved : 0;
        apply_reputation_event(0, REPUTATION_EMERGENCY_LOST, 0, player, lost);
    }
    post_player_call(CALL_EMERGENCY_RESULT, 1, CALL_EMERGENCY_RESULT_COUNTDOWN, player);
}

// Every hired staff member's wage into his owner's sum; then his wage
// rules for the month.
void sum_wages(int32_t (&wages)[MAX_PLAYERS])
{
    for (int i = 1; i < MAX_THINGS; ++i) {
        const Thing* t = thing_record(i);
        if (!t)
            break;
        if (t->kind != THING_STAFF || t->state == STATE_STAFF_ON_HIRE_LIST)
            continue;
        if (t->owner < MAX_PLAYERS)
            wages[t->owner] = wrap_add(wages[t->owner], t->staff.wage);
        compute_staff_wage(static_cast<uint16_t>(i));
    }
}

// The month end's bookings of one hospital, in their order.
void book_month_end(Rodadezi& h, int player, int month, int32_t wages)
{
    count_owned_cells(player);
    if (wages != 0)
        book(MONEY_WAGES, static_cast<int32_t>(0u - static_cast<uint32_t>(wages)), 0, player);
    if (h.drinks_takings != 0) {
        book(MONEY_DRINK_SALES, h.drinks_takings, 0, player);
        h.drinks_takings = 0;
    }
    if (h.other_takings != 0) {
        book(MONEY_OTHER_SALES, h.other_takings, 0, player);
        h.other_takings = 0;
    }
    for (int i = 0; i < LEVEL_INSURERS_OWED; ++i) {
        const int32_t owed = h.insurance_owed[i][month % 12];
        if (owed != 0) {
            book(MONEY_INSURANCE, owed, static_cast<uint16_t>(i), player);
            h.insurance_owed[i][month % 12] = 0;
        }
    }
    book_heating_bill(player);
    book_loan_interest(player);
    book_overdraft_interest(player);
    average_disease_value(player);
}

} // namespace

void half_day_update()
{
    const int local = local_player();
    for (int p = 0; p < MAX_PLAYERS; ++p) {
        Rodadezi* h = rodadezi_record(p);
        if (!h || !player_works(p))
            continue;
        if (h->emergency_time_left > 0) {
            --h->emergency_time_left;
            if (h->emergency_time_left == 0 && h->emergency_state > 0)
                --h->emergency_state;
        }
        if (p == local && h->emergency_time_left == 0)
            sound_hooks().stop_emergency_loop();
        // An inspection stays due until the inspector has given his verdict:
        // one who could not be made, or found no desk, comes again.
        if (update_epidemic_coverup(p) || h->inspection_due)
            launch_health_inspector(p);
    }
    update_patient_arrivals();
    update_rat_level();
    run_computer_players();
}

void new_day()
{
    ControlBlock* c = control_block();
    if (!c)
        return;
    c->day = static_cast<uint8_t>(c->day + 1);
    interface_hooks().mark_date_for_redraw();
    update_emergencies();
    update_vip_visits();
    for (int p = 0; p < MAX_PLAYERS; ++p) {
        Rodadezi* h = rodadezi_record(p);
        if (!h || !player_works(p))
            continue;
        settle_emergency(*h, p);
        start_player_incidents(p);
    }
    run_disaster();
    age_player_calls();
    daily_rat_chance();
    computer_daily_update();
    update_research();
}

void end_of_month()
{
    ControlBlock* c = control_block();
    if (!c)
        return;
    // Every booking of the month end carries the month's last day.
    c->day = static_cast<uint8_t>(month_length(c->month));
    update_object_availability();
    int32_t wages[MAX_PLAYERS] = {};
    sum_wages(wages);
    int32_t arrivals = 0;
    for (int p = 0; p < MAX_PLAYERS; ++p)
        if (Rodadezi* h = rodadezi_record(p)) {
            book_month_end(*h, p, c->month, wages[p]);
            arrivals += h->arrivals_this_month;
        }
    computer_monthly_update();
    shift_monthly_statistics();
    for (int p = 0; p < MAX_PLAYERS; ++p)
        if (Rodadezi* h = rodadezi_record(p)) {
            h->market_share = static_cast<uint16_t>(arrivals ? h->arrivals_this_month * 100 / arrivals : 0);
            h->arrivals_this_month = 0;
        }
    // The arrival rate still sees the month that ended; the hire list and
    // the rest see the new one (after the twelfth month, the next year's
    // first month).
    update_arrival_rate();
    c->day = 1;
    c->month = static_cast<uint8_t>(c->month + 1);
    recompute_month_index(*c);
    fill_hire_list();
    interface_hooks().empty_hook();
    compute_staff_statistics();
    interface_hooks().rearm_monthly_hints();
    recompute_all_charges();
}

void shift_monthly_statistics()
{
    ControlBlock* c = control_block();
    if (!c)
        return;
    const Rodadezi* h = rodadezi_record(local_player());
    int32_t newest[GRAPH_SERIES] = {c->staff_costs, c->income, c->expenses};
    if (h) {
        newest[GRAPH_BALANCE] = h->balance;
        newest[GRAPH_DEATHS] = h->deaths;
        newest[GRAPH_CURES] = h->cures;
        newest[GRAPH_REPUTATION] = h->reputation;
    }
    // The books are packed: every value is read and written by index.
    for (int s = 0; s < GRAPH_SERIES; ++s)
        for (int row = 0; row < 3; ++row) {
            for (int m = 0; m + 1 < 12; ++m)
                c->graphs[s][row][m] = c->graphs[s][row][m + 1];
            if (s != GRAPH_PATIENTS)
                c->graphs[s][row][11] = newest[s];
        }
    c->staff_costs = 0;
    c->income = 0;
    c->expenses = 0;
    c->cures = 0;
    c->deaths = 0;
}

void end_of_year()
{
    ControlBlock* c = control_block();
    if (!c)
        return;
    const int local = local_player();
    compute_rodadezi_value(local);
    yearly_growth(local);
    int32_t income = 0;
    int32_t expenses = 0;
    for (int m = 0; m < 12; ++m) {
        income = wrap_add(income, c->graphs[GRAPH_INCOME][0][m]);
        expenses = wrap_add(expenses, c->graphs[GRAPH_EXPENSES][0][m]);
    }
    c->income_last_year = income;
    c->expenses_last_year = expenses;
    computer_yearly_update();
    c->month = 0;
    c->year = static_cast<uint16_t>(c->year >= LAST_YEAR ? 0 : c->year + 1);
    recompute_month_index(*c);
    c->statement_rows = 0;
    if (is_network_game())
        interface_hooks().exchange_start_data();
    for (int p = 0; p < MAX_PLAYERS; ++p)
        if (Rodadezi* h = rodadezi_record(p)) {
            h->balance_year_start = h->balance;
            h->patients_year_start = h->patients;
        }
    const Rodadezi* h = rodadezi_record(local);
    if (h) {
        c->brought_forward = h->balance_year_start;
        c->reputation_year_start = h->reputation;
        c->owned_cells_year_start = h->owned_cells;
        c->cures_year_start = h->cures;
        c->deaths_year_start = h->deaths;
        c->staff_year_start = h->staff_employed;
        c->staff_year_start_copy = h->staff_employed;
    }
    sum_yearly_values();
    compute_yearly_trophies();
    reset_yearly_statistics();
    open_awards_screen();
    compute_yearly_awards();
    if (is_network_game())
        interface_hooks().exchange_start_data();
    if (h) {
        c->brought_forward = h->balance_year_start;
        c->reputation_year_start = h->reputation;
    }
}
