/*
 * Passes two kinds of record from each networked machine to every other: a snapshot of each
 * hospital's statistics, and each player's pass-or-fail value. Both exchanges follow the same
 * order. The local player's record is written into its own slot of a per-player array. That array
 * is then registered as the library's exchange buffer, with the record size as its stride. After
 * the exchange, every active slot is read back. All of this state lives in one function-static
 * NetExchangeState, and a reset replaces it with a value-initialised copy.
 */
#include "game/session/net_exchanges.h"

#include <cstring>

#include "game/core/rodadezi.h"
#include "game/core/session.h"
#include "game/session/lobby.h"
#include "game/sim/outcome.h"
#include "net/network.h"

NetExchangeState& net_exchange_state()
{
    static NetExchangeState state;
    return state;
}

void net_exchange_state_reset() { net_exchange_state() = NetExchangeState{}; }

namespace {

constexpr uint16_t MIXED_RESULTS = 2;

// The modulo keeps the slot inside the per-player arrays whatever local_player returns.
int local_slot() { return local_player() % MAX_PLAYERS; }

// With fewer than two active network rows there is no one to exchange with, so both exchanges
// leave the state untouched.
bool exchanged_with_others() { return is_network_game() && count_network_players() >= 2; }

void fill_statistics(StatisticsRecord& s, const Rodadezi& h)
{
    s.score = h.score;
    s.balance = h.balance;
    s.loan = h.loan;
    s.cures = h.cures;
    s.deaths = h.deaths;
    s.patients = h.patients;
    s.owned_cells = h.owned_cells;
    s.reputation = h.reputation;
    s.patient_happiness = h.patient_happiness;
    s.plants_bought = h.plants_bought;
    s.radiators_bought = h.radiators_bought;
    s.heating_level = h.heating_level;
    s.heating_locked = h.heating_locked;
    s.machines_exploded = h.machines_exploded;
    s.objects_class4_bought = h.objects_class4_bought;
    s.staff_employed = h.staff_employed;
    s.staff_kind0 = h.staff_per_kind[0];
    s.staff_kind1 = h.staff_per_kind[1];
    // The reserved bytes have no hospital counterpart; zeroing them keeps every byte sent defined.
    std::memset(s.reserved, 0, sizeof s.reserved);
    s.objects_class3_bought = h.objects_class3_bought;
    s.litter_level = h.litter_level;
    s.rat_holes_used = h.rat_holes_used;
    s.hospital_value = h.hospital_value;
    s.reputation_sum = h.reputation_sum;
    s.reputation_count = h.reputation_count;
}

void take_statistics(Rodadezi& h, const StatisticsRecord& s)
{
    h.score = s.score;
    h.balance = s.balance;
    h.loan = s.loan;
    h.cures = s.cures;
    h.deaths = s.deaths;
    h.patients = s.patients;
    h.owned_cells = s.owned_cells;
    h.reputation = s.reputation;
    h.patient_happiness = s.patient_happiness;
    h.plants_bought = s.plants_bought;
    h.radiators_bought = s.radiators_bought;
    h.heating_level = s.heating_level;
    h.heating_locked = s.heating_locked;
    h.machines_exploded = s.machines_exploded;
    h.objects_class4_bought = s.objects_class4_bought;
    h.staff_employed = s.staff_employed;
    h.staff_per_kind[0] = s.staff_kind0;
    h.staff_per_kind[1] = s.staff_kind1;
    h.objects_class3_bought = s.objects_class3_bought;
    h.litter_level = s.litter_level;
    // The rat-hole table holds as many rows as there are: a count from
    // another machine never says more.
    h.rat_holes_used = s.rat_holes_used < RAT_HOLES ? s.rat_holes_used : static_cast<uint8_t>(RAT_HOLES);
    h.hospital_value = s.hospital_value;
    h.reputation_sum = s.reputation_sum;
    h.reputation_count = s.reputation_count;
}

} // namespace

StatisticsRecord statistics_of(int player)
{
    // Value-initialised, so a player without a hospital record yields an all-zero record.
    StatisticsRecord s{};
    if (const Rodadezi* h = rodadezi_record(player))
        fill_statistics(s, *h);
    return s;
}

void exchange_start_data()
{
    if (!exchanged_with_others())
        return;
    NetExchangeState& x = net_exchange_state();
    if (!rodadezi_record(local_slot()))
        return;
    StatisticsRecord& mine = x.statistics[local_slot()];
    mine = statistics_of(local_slot());
    // The whole array is the buffer and the local record is sent from its own slot, so each peer's
    // record lands at that peer's index.
    GaNetwork_ChangeExchangeBuffer(x.statistics, sizeof(StatisticsRecord));
    GaNetwork_Exchange(&mine);
    // The local slot is copied back as well; only active slots that have a hospital record are
    // overwritten.
    for (int p = 0; p < MAX_PLAYERS; ++p)
        if (slot_active(p))
            if (Rodadezi* h = rodadezi_record(p))
                take_statistics(*h, x.statistics[p]);
}

void exchange_player_value(int value, int decide)
{
    if (!exchanged_with_others())
        return;
    NetExchangeState& x = net_exchange_state();
    ValueRecord& mine = x.values[local_slot()];
    mine.value = static_cast<uint8_t>(value);
    mine.reserved = 0;
    GaNetwork_ChangeExchangeBuffer(x.values, sizeof(ValueRecord));
    GaNetwork_Exchange(&mine);
    // A value other than 0 or 1 counts as neither passed nor failed.
    int passed = 0;
    int failed = 0;
    std::memset(x.failed, 0, sizeof x.failed);
    for (int p = 0; p < MAX_PLAYERS; ++p) {
        if (!slot_active(p))
            continue;
        if (x.values[p].value == 0) {
            ++passed;
        } else if (x.values[p].value == 1) {
            ++failed;
            x.failed[p] = 1;
        }
    }
    // For example, three players sending 0, 1, 1 give passed 1 and failed 2, so the flag becomes 2
    // and two players are marked. This function never lowers the flag.
    if (passed > 0 && failed > 0)
        x.mixed_results = MIXED_RESULTS;
    // If nobody passed, the outcome is NET_NOBODY_PASSED. Otherwise the local argument decides, so
    // a local 1 beside another player's 0 gives NET_LOCAL_FAILED.
    if (decide) {
        if (passed == 0)
            level_outcome().outcome = NET_NOBODY_PASSED;
        else
            level_outcome().outcome = value != 0 ? NET_LOCAL_FAILED : NET_LOCAL_PASSED;
    }
}

void empty_hook() {}
