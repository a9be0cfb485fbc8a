#include "game/sim/money.h"

#include <cstring>

#include "game/core/players.h"
#include "game/sim/level_tables.h"
#include "game/world/interface_hooks.h"

namespace {

// Signed 32-bit sums wrap, as on the original machine.
int32_t wrap_add(int32_t a, int32_t b)
{
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

void add_statement_row(ControlBlock& c, uint8_t category, int32_t amount, uint16_t argument)
{
    // The row count comes with a saved game: a value past the last row is
    // taken as the last row, so the table is never written past its end.
    int n = c.statement_rows;
    if (n > STATEMENT_ROWS - 1)
        n = STATEMENT_ROWS - 1;
    if (n > 0) {
        BankStatementRow& last = c.statement[n - 1];
        if (last.category == category && last.day == c.day && last.month == c.month) {
            last.amount = wrap_add(last.amount, amount);
            return;
        }
    }
    BankStatementRow& row = c.statement[n];
    row.amount = amount;
    row.category = category;
    row.day = c.day;
    row.month = c.month;
    if (category == MONEY_PATIENT_PAYS || category == 8 || category == 9 || category == 11)
        row.argument = static_cast<uint8_t>(argument);
    else if (category == MONEY_INSURANCE && argument < 3)
        row.argument = static_cast<uint8_t>(level_insurers().company[argument]);
    if (n < STATEMENT_ROWS - 1) {
        c.statement_rows = static_cast<uint8_t>(n + 1);
        return;
    }
    // The 50th row: the ten oldest are folded into the sum brought forward.
    for (int i = 0; i < 10; ++i)
        c.brought_forward = wrap_add(c.brought_forward, c.statement[i].amount);
    std::memmove(&c.statement[0], &c.statement[10], sizeof(BankStatementRow) * (STATEMENT_ROWS - 10));
    c.statement_rows = STATEMENT_ROWS - 10;
}

} // namespace

Rodadezi* book_transaction(uint8_t category, int32_t amount, uint16_t argument, uint16_t player)
{
    Rodadezi* r = rodadezi_record(player);
    if (!r)
        return nullptr;
    ControlBlock* c = control_block();
    if (is_local_player(player) && c) {
        add_statement_row(*c, category, amount, argument);
        if (category == MONEY_WAGES || category == MONEY_HIRE_FEE)
            c->staff_costs = static_cast<int32_t>(static_cast<uint32_t>(c->staff_costs) - static_cast<uint32_t>(amount));
        r->balance = wrap_add(r->balance, amount);
        if (category != MONEY_BONUS_CODE) {
            if (amount > 0)
                c->income = wrap_add(c->income, amount);
            else if (amount < 0)
                c->expenses = wrap_add(c->expenses, static_cast<int32_t>(0u - static_cast<uint32_t>(amount)));
        }
        const int32_t start = level_tables().start_cash;
        const uint32_t distance = 8u * (static_cast<uint32_t>(start) - static_cast<uint32_t>(r->balance));
        if (distance > static_cast<uint32_t>(start))
            interface_hooks().advise_low_balance();
    } else {
        r->balance = wrap_add(r->balance, amount);
    }
    if (r->balance > MAX_BALANCE)
        r->balance = MAX_BALANCE;
    return r;
}

void level_insurers_reset() { level_insurers() = LevelInsurers{}; }

// LEAST BODY: the charges are not weighed against the conditions' values:
// the price level is 100, as for a hospital that treats nothing yet (its
// value at every level start).
void average_disease_value(int player)
{
    if (Rodadezi* h = rodadezi_record(player))
        h->price_level = 100;
}

// LEAST BODY: there are no charges, so every disease is worth nothing.
int32_t disease_value(int, int) { return 0; }

// LEAST BODY (#39, the money issue): the charge stays as it is.
void recompute_charge(int, int) {}
// LEAST BODY (#39, the money issue): every charge is accepted.
int accepts_charge(uint16_t) { return 1; }
// LEAST BODY (#39, the money issue): nothing is recorded.
void charge_patient(uint16_t, int) {}
