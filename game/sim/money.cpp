#include "game/sim/money.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "game/core/players.h"
#include "game/sim/level_tables.h"
#include "game/world/interface_hooks.h"
#include "game/world/rooms.h"
#include "game/world/things.h"

namespace {

constexpr InsuranceCompany INSURANCE_TABLE[INSURANCE_COMPANIES] = {
    {0, 0, 0}, {1, 3, 15}, {2, 6, 10}, {3, 8, 5}, {4, 2, 8}, {5, 9, 9}, {6, 10, 40}, {7, 4, 12}, {8, 3, 3},
};

constexpr uint8_t PLAYER_HUMAN = 1;
constexpr int64_t RATE_DIVISOR = 10000; // rates in hundredths of a percent
constexpr int64_t MONTHS = 12;
constexpr int64_t OVERDRAFT_FACTOR = 2;
constexpr int64_t VALUE_BASE = 10000;
constexpr int32_t RATING_MAX = 100000;

// An amount computed in 64 bits, booked within 32.
int32_t to_i32(int64_t v) { return static_cast<int32_t>(v < INT32_MIN ? INT32_MIN : v > INT32_MAX ? INT32_MAX : v); }

// The interest rate of the player's level row. In a network game each
// machine sets the level byte of its own hospital only, the others' stay
// 0 there; every hospital pays at the row of the level being played, which
// each machine's own hospital holds, so that all machines book alike.
int64_t interest_rate(const Rodadezi& h)
{
    const Rodadezi* own = is_network_game() ? rodadezi_record(local_player()) : nullptr;
    const int level = own ? own->level : h.level;
    const int row = level < TOWN_ROWS ? level : 0;
    return level_tables().towns[row].InterestRate;
}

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
    else if (category == MONEY_INSURANCE && argument < LEVEL_INSURERS)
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
    if (r->balance > MAX_BALANCE) {
        // The excess is lost: the local books carry it too, so that the
        // statement still adds up to the balance.
        if (is_local_player(player) && c)
            c->brought_forward = wrap_add(c->brought_forward, MAX_BALANCE - r->balance);
        r->balance = MAX_BALANCE;
    }
    return r;
}

void level_insurers_reset() { level_insurers() = LevelInsurers{}; }

const InsuranceCompany& insurance_company(int row)
{
    return INSURANCE_TABLE[row > 0 && row < INSURANCE_COMPANIES ? row : 0];
}

const InsuranceCompany& level_insurer(int insurer)
{
    return insurance_company(insurer >= 0 && insurer < LEVEL_INSURERS ? level_insurers().company[insurer] : 0);
}

bool level_insurers_valid(const LevelInsurers& insurers)
{
    // By index: the list is packed, so no reference may bind to an entry.
    for (int i = 0; i < LEVEL_INSURERS; ++i)
        if (insurers.company[i] >= INSURANCE_COMPANIES)
            return false;
    return true;
}

void book_loan_interest(int player)
{
    const Rodadezi* h = rodadezi_record(player);
    if (!h || h->loan == 0)
        return;
    const int64_t interest = interest_rate(*h) * h->loan / RATE_DIVISOR / MONTHS;
    if (interest != 0)
        book_transaction(MONEY_LOAN_INTEREST, to_i32(-interest), 0, static_cast<uint16_t>(player));
}

void book_overdraft_interest(int player)
{
    const Rodadezi* h = rodadezi_record(player);
    if (!h || h->balance >= 0)
        return;
    const int64_t interest = interest_rate(*h) * h->balance * OVERDRAFT_FACTOR / RATE_DIVISOR / MONTHS;
    if (interest != 0)
        book_transaction(MONEY_OVERDRAFT_INTEREST, to_i32(interest), 0, static_cast<uint16_t>(player));
}

int64_t heating_bill(int player)
{
    const Rodadezi* h = rodadezi_record(player);
    const ControlBlock* c = control_block();
    if (!h || !c)
        return 0;
    return int64_t{h->radiators_bought} * h->heating_level * c->heating_price / 100;
}

void book_heating_bill(int player)
{
    const int64_t bill = heating_bill(player);
    if (bill != 0)
        book_transaction(MONEY_HEATING, to_i32(-bill), 0, static_cast<uint16_t>(player));
}

void compute_rodadezi_value(int player)
{
    Rodadezi* h = rodadezi_record(player);
    if (!h)
        return;
    if (h->player_type == PLAYER_HUMAN)
        count_owned_cells(player);
    int64_t rooms = 0;
    const RoomType* kinds = room_types();
    for (int i = 1; i < MAX_ROOMS; ++i) {
        const Room* r = room_record(i);
        if (r && r->kind != 0 && r->kind < ROOM_KINDS && r->owner == player)
            rooms += kinds[r->kind].Cost;
    }
    int64_t value = int64_t{h->objects_value} + int64_t{h->reputation / 50} * 1000 + rooms +
                    int64_t{h->owned_cells} * level_tables().gbv.LandCostPerTile + VALUE_BASE;
    if (value < 0)
        value = 0;
    h->hospital_value = to_i32(value);
    const int64_t rating = int64_t{h->hospital_value} / 3 + VALUE_BASE;
    h->rating = static_cast<int32_t>(rating > RATING_MAX ? RATING_MAX : rating);
}
