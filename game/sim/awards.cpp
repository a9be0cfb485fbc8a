/*
 * Works out the local hospital's yearly trophies and awards, and the league tables of all
 * hospitals. compute_yearly_trophies copies the year's statistics into award_rows().year, and
 * compute_yearly_awards reads that copy, so the trophies must run first. Both clear their own
 * rows, then fill them through record_trophy and record_award, which book money or apply
 * reputation at once. Values come from the local player's packed graph series, awards_state's
 * yearly arrays and the Rodadezi records. compare_players_for_award ranks one field, read by
 * offset, across taking-part hospitals; sum_yearly_values builds the sorted league tables on its
 * own.
 */
#include "game/sim/awards.h"

#include <algorithm>
#include <cstring>

#include "game/core/players.h"
#include "game/core/random.h"
#include "game/core/rodadezi.h"
#include "game/core/session.h"
#include "game/core/state_hash.h"
#include "game/sim/level_tables.h"
#include "game/sim/money.h"
#include "game/sim/reputation.h"
#include "game/sim/staff.h"
#include "game/world/interface_hooks.h"

namespace {

// The local player's graph series the awards read (ControlBlock::graphs).
constexpr int SERIES_PATIENTS = 4;
// Each series spans 3 rows of 12 months; only row 0 is read.
constexpr int SERIES_CURES = 6;
constexpr int SERIES_REPUTATION = 7;
constexpr int MONTHS = 12;
// A trophy or award kind's text numbers: kind x 3 + 1 + variant.
constexpr int TEXTS_PER_KIND = 3;
// A year with fewer than 6 patients in the graph gives no trophies.
constexpr int TROPHY_MIN_PATIENTS = 6;
// Cures per patient (x 256) above which the cures trophy is won.
constexpr int CURES_TROPHY_SHARE = 243;
// Fixed-point unit: the level's Plant threshold is multiplied by it before comparing with the
// monthly plant health.
constexpr int64_t PLANT_UNIT = 16384;
constexpr int64_t CLEANLINESS_UNIT = 16384;
// More than 2 settled emergencies are needed before the emergency award is judged.
constexpr int AWARD_EMERGENCIES_MIN = 2;
constexpr int32_t AWARD_RESEARCH_MIN = 100;

// The twelve values of a series of the local player's graphs (row 0), or
// slots 1 to 12 of a yearly array; the records are packed, so the values
// are copied out.
struct Twelve {
    int32_t v[MONTHS];
};
// Series 7 starts 7 x 3 x 12 = 252 values past graphs. memcpy reads the packed record without
// relying on alignment.
Twelve graph_series(const ControlBlock& c, int series)
{
    Twelve t;
    std::memcpy(t.v,
                reinterpret_cast<const uint8_t*>(&c) + offsetof(ControlBlock, graphs) +
                    sizeof(int32_t) * static_cast<size_t>(series) * 3 * MONTHS,
                sizeof t.v);
    return t;
}
Twelve yearly_months(const uint32_t* array_in_state)
{
    Twelve t;
    // Slot 0 of a yearly array is skipped; slots 1 to 12 are copied.
    std::memcpy(t.v, reinterpret_cast<const uint8_t*>(array_in_state) + sizeof(uint32_t), sizeof t.v);
    return t;
}

int32_t wrap_sum(const int32_t* values)
{
    // Summed as unsigned, so a total past the int32_t range wraps instead of being undefined.
    uint32_t sum = 0;
    for (int m = 0; m < MONTHS; ++m)
        sum += static_cast<uint32_t>(values[m]);
    return static_cast<int32_t>(sum);
}

// What a hospital's record holds at a field of the given width.
int64_t read_field(const Rodadezi& h, size_t offset, int width, bool is_signed)
{
    // Bytes are assembled lowest first. A width other than 1, 2 or 4, or a field past the record's
    // end, reads as 0.
    const auto* bytes = reinterpret_cast<const uint8_t*>(&h);
    if (width != 1 && width != 2 && width != 4)
        return 0;
    if (offset + static_cast<size_t>(width) > sizeof(Rodadezi))
        return 0;
    uint32_t u = 0;
    for (int i = 0; i < width; ++i)
        u |= static_cast<uint32_t>(bytes[offset + static_cast<size_t>(i)]) << (8 * i);
    if (!is_signed)
        return u;
    // Signed fields are sign-extended through a shift: width 2 holding 0xFFFE gives -2.
    const int shift = 32 - 8 * width;
    return static_cast<int32_t>(u << shift) >> shift;
}

bool takes_part_in_awards(int player)
{
    // Outside a network game, any hospital with a record takes part.
    return is_network_game() ? slot_active(player) : rodadezi_record(player) != nullptr;
}

int64_t league_entry_value(const Rodadezi& h, int table)
{
    switch (table) {
    case LEAGUE_WORTH: {
        // Worth is the balance plus everything owed by all three insurers over the 12 months,
        // minus the loan.
        int64_t owed = 0;
        for (int i = 0; i < 3; ++i)
            for (int m = 0; m < MONTHS; ++m)
                owed += h.insurance_owed[i][m];
        return static_cast<int64_t>(h.balance) + owed - h.loan;
    }
    case LEAGUE_SCORE:
        return h.score;
    case LEAGUE_CURES:
        return h.cures;
    case LEAGUE_DEATHS:
        return h.deaths;
    case LEAGUE_CURE_PERCENTAGE:
        // The +1 keeps a hospital with no cures or deaths from dividing by 0: 90 cures and 9
        // deaths give 9000 / 100 = 90.
        return static_cast<int64_t>(h.cures) * 100 / (static_cast<int64_t>(h.cures) + h.deaths + 1);
    case LEAGUE_STAFF:
        return h.staff_employed;
    case LEAGUE_PATIENTS:
        return h.patients;
    // Any other table, the hospital value table included, ranks by hospital value.
    default:
        return h.hospital_value;
    }
}

// A prize's type as the rows show it.
uint8_t prize_of(int type) { return type == PAID_IN_MONEY ? PRIZE_MONEY : PRIZE_REPUTATION; }

// The local hospital's reputation prize (reputation event 23 or 24): the
// change it made, 0 when the reputation did not move.
int32_t reputation_prize(int event, int amount)
{
    const int player = local_player();
    const Rodadezi* h = rodadezi_record(player);
    // The prize is the reputation actually gained, read as a before-and-after difference; it is 0
    // without a record.
    const int32_t before = h ? h->reputation : 0;
    apply_reputation_event(0, event, 0, player, amount);
    return h ? h->reputation - before : 0;
}

void judge_twelve(int kind, const Twelve& values, int64_t award_bound, bool award_at_least, int64_t poor_bound,
                  int bonus, int penalty, int type)
{
    // The award needs all 12 months on the good side of award_bound. Only if that fails are all
    // months tested against poor_bound in the opposite direction.
    if (compare_twelve_values(values.v, award_bound, award_at_least))
        record_award(kind, AWARD_GIVEN, 0, bonus, type);
    else if (compare_twelve_values(values.v, poor_bound, !award_at_least))
        record_award(kind, POOR_MARK, 0, penalty, type);
}

} // namespace

AwardsState& awards_state()
{
    static AwardsState state;
    return state;
}

void awards_state_reset() { awards_state() = AwardsState{}; }

// Hashes the raw bytes of the whole state, padding included.
uint32_t hash_awards_state(uint32_t hash) { return hash_bytes(hash, &awards_state(), sizeof(AwardsState)); }

void league_tables_reset() { league_tables() = LeagueTables{}; }

void deaths_at_year_end_reset() { deaths_at_year_end() = DeathsAtYearEnd{}; }

AwardRows& award_rows()
{
    static AwardRows rows;
    return rows;
}

void award_rows_reset() { award_rows() = AwardRows{}; }

int compare_twelve_values(const int32_t* values, int64_t bound, bool at_least)
{
    // A single month on the wrong side fails the test: with bound 1 and at_least set, any month at
    // 0 gives 0.
    for (int m = 0; m < MONTHS; ++m)
        if (at_least ? values[m] < bound : values[m] > bound)
            return 0;
    return 1;
}

void sum_yearly_values()
{
    LeagueTables& t = league_tables();
    for (int table = 0; table < LEAGUE_TABLES; ++table) {
        struct Entry {
            int64_t value;
            int player;
        };
        Entry entries[LEAGUE_ENTRIES] = {};
        // A player without a record enters with value 0.
        for (int p = 0; p < LEAGUE_ENTRIES; ++p) {
            const Rodadezi* h = rodadezi_record(p);
            entries[p] = {h ? league_entry_value(*h, table) : 0, p};
        }
        // Best first: the fewest deaths, the most of everything else; of
        // equal values the lower player first.
        std::stable_sort(entries, entries + LEAGUE_ENTRIES, [table](const Entry& a, const Entry& b) {
            return table == LEAGUE_DEATHS ? a.value < b.value : a.value > b.value;
        });
        // The 27 bits hold a signed value (a worth in debt is below 0); one
        // beyond them is kept at its nearest end; the order is that of the
        // true values.
        for (int i = 0; i < LEAGUE_ENTRIES; ++i) {
            // The value is clamped and masked into the bits above the player number; the player
            // sits in the low LEAGUE_PLAYER_BITS.
            const int64_t v = std::clamp<int64_t>(entries[i].value, LEAGUE_VALUE_LOWEST, LEAGUE_VALUE_HIGHEST);
            t.entries[table][i] = (static_cast<uint32_t>(v) & LEAGUE_VALUE_MAX) << LEAGUE_PLAYER_BITS |
                                  static_cast<uint32_t>(entries[i].player);
        }
    }
}

void record_trophy(int kind, int amount, int type)
{
    AwardRows& rows = award_rows();
    // Trophies beyond TROPHY_ROWS are dropped without any prize.
    if (rows.trophy_count >= TROPHY_ROWS)
        return;
    TrophyRow& row = rows.trophies[rows.trophy_count++];
    row.kind = static_cast<uint8_t>(kind);
    // One of the kind's three texts is picked at random: kind 2 picks text 7, 8 or 9.
    row.text = static_cast<uint8_t>(kind * TEXTS_PER_KIND + 1 + secondary_random() % TEXTS_PER_KIND);
    row.amount = static_cast<int16_t>(amount);
    row.money = prize_of(type);
    const uint16_t local = static_cast<uint16_t>(local_player());
    if (type == PAID_IN_MONEY) {
        book_transaction(MONEY_TROPHY, amount, 0, local);
        return;
    }
    // If the reputation did not move, TROPHY_FALLBACK money is paid instead, and the row is marked
    // as a money prize.
    const int32_t change = reputation_prize(REPUTATION_TROPHY, amount);
    if (change != 0) {
        row.amount = static_cast<int16_t>(change);
        return;
    }
    book_transaction(MONEY_TROPHY, TROPHY_FALLBACK, 0, local);
    row.amount = static_cast<int16_t>(TROPHY_FALLBACK);
    row.money = PRIZE_MONEY;
}

void record_award(int kind, uint8_t sign, int variant, int amount, int type)
{
    AwardRows& rows = award_rows();
    // Awards beyond AWARD_ROWS are dropped without any prize or penalty.
    if (rows.award_count >= AWARD_ROWS)
        return;
    AwardRow& row = rows.awards[rows.award_count++];
    row.sign = sign;
    row.kind = static_cast<uint8_t>(kind);
    row.text = static_cast<uint8_t>(kind * TEXTS_PER_KIND + 1 + variant);
    row.amount = static_cast<int16_t>(amount);
    row.money = prize_of(type);
    const uint16_t local = static_cast<uint16_t>(local_player());
    if (type == PAID_IN_MONEY) {
        book_transaction(MONEY_AWARD, row.amount, 0, local);
        return;
    }
    const int32_t change = reputation_prize(REPUTATION_AWARD, row.amount);
    if (change != 0) {
        row.amount = static_cast<int16_t>(change);
        return;
    }
    // When the reputation did not move, a fixed sum is booked instead: positive for an award,
    // negative for a poor mark.
    const int32_t fallback = sign == POOR_MARK ? -AWARD_FALLBACK : AWARD_FALLBACK;
    book_transaction(MONEY_AWARD, fallback, 0, local);
    row.amount = static_cast<int16_t>(fallback);
    row.money = PRIZE_MONEY;
}

void compare_players_for_award(size_t offset, int width, bool is_signed, int kind, int64_t award_threshold,
                               int64_t poor_threshold, int type, int bonus, int penalty)
{
    const int local = local_player();
    const Rodadezi* me = rodadezi_record(local);
    if (!me)
        return;
    // best means no other hospital is higher. worst means every other one is strictly higher.
    // others_below sums the others at or below the local value.
    const int64_t v = read_field(*me, offset, width, is_signed);
    bool best = true;
    bool worst = true;
    int64_t others_below = 0;
    for (int p = 0; p < MAX_PLAYERS; ++p) {
        if (p == local || !takes_part_in_awards(p))
            continue;
        const Rodadezi* other = rodadezi_record(p);
        if (!other)
            continue;
        const int64_t o = read_field(*other, offset, width, is_signed);
        if (o > v)
            best = false;
        if (o <= v) {
            worst = false;
            others_below += o;
        }
    }
    // Above the award threshold, a hospital that is not top gets variant 0 and the plain bonus.
    // Top and above the sum of those below gets variant 2 and triple: 800 against 300 and 400.
    // Otherwise, or when alone, it gets variant 1 and double.
    if (v > award_threshold) {
        if (!best)
            record_award(kind, AWARD_GIVEN, 0, bonus, type);
        else if (v > others_below && !worst)
            record_award(kind, AWARD_GIVEN, 2, 3 * bonus, type);
        else
            record_award(kind, AWARD_GIVEN, 1, 2 * bonus, type);
    } else if (v < poor_threshold) {
        // Below the poor threshold, the lowest hospital (or a lone one) gets a double penalty; any
        // other gets the plain one.
        if (worst)
            record_award(kind, POOR_MARK, 1, 2 * penalty, type);
        else
            record_award(kind, POOR_MARK, 0, penalty, type);
    }
}

void compute_yearly_trophies()
{
    AwardRows& rows = award_rows();
    std::memset(rows.trophies, 0, sizeof rows.trophies);
    rows.trophy_count = 0;
    rows.rats_shot = 0;
    rows.shooting_percentage = 0;
    const YearlyStatistics& s = awards_state().statistics;
    // The year's statistics are copied before any early return, so the awards always read this
    // year's copy.
    rows.year = s;
    const Rodadezi* h = rodadezi_record(local_player());
    const ControlBlock* c = control_block();
    if (!h || !c)
        return;
    if (wrap_sum(graph_series(*c, SERIES_PATIENTS).v) < TROPHY_MIN_PATIENTS)
        return;
    const AwardValues& a = level_tables().awards_trophies;
    const YearlyArrays& y = awards_state().yearly;
    const uint16_t local = static_cast<uint16_t>(local_player());

    const int32_t patients_this_year = h->patients - h->patients_year_start;
    if (patients_this_year > 0) {
        // Cures per patient x 256 above 243: 96 cures of 100 patients give 245 and win.
        if (static_cast<int64_t>(h->cures - c->cures_year_start) * 256 / patients_this_year > CURES_TROPHY_SHARE) {
            record_trophy(0, a.TrophyCuresBonus, PAID_IN_MONEY);
            book_transaction(MONEY_TROPHY, a.TrophyCuresBonus, 0, local);
        }
    } else if (h->patients == h->cures) {
        record_trophy(0, a.TrophyCuresBonus, PAID_IN_MONEY);
        book_transaction(MONEY_TROPHY, 2 * a.TrophyCuresBonus, 0, local);
    }
    if (compare_twelve_values(graph_series(*c, SERIES_REPUTATION).v, a.Reputation, true))
        record_trophy(1, a.TrophyReputationBonus, PAID_IN_MONEY);
    if (compare_twelve_values(yearly_months(y.staff_happiness).v, a.TrophyStaffHappiness, true))
        record_trophy(2, a.TrophyStaffHappinessBonus, PAID_IN_REPUTATION);
    // Average visitor rating below TrophyMayor, compared at x 256; it needs more than one visit.
    if (s.visits > 1 && static_cast<int64_t>(s.visitor_rating_sum) * 256 / s.visits < a.TrophyMayor * 256)
        record_trophy(3, a.TrophyMayorBonus, PAID_IN_REPUTATION);
    DeathsAtYearEnd& last = deaths_at_year_end();
    // Only the low byte of the death count is compared with the byte stored at the last year end,
    // and the new byte is stored for next year.
    if (last.low_byte == static_cast<uint8_t>(h->deaths))
        record_trophy(4, a.TrophyDeathBonus, PAID_IN_MONEY);
    last.low_byte = static_cast<uint8_t>(h->deaths);
    if (s.rats_shot > a.RatKillsAbsolute) {
        record_trophy(5, a.RatKillsAbsoluteBonus, PAID_IN_REPUTATION);
        rows.rats_shot = s.rats_shot;
    }
    // Needs more than half of RatKillsAbsolute rats and a hit rate above RatKillsPercentage: 40 of
    // 50 shots give 204 against 179 at 70 percent.
    if (s.shots_fired > 0 && s.rats_shot > a.RatKillsAbsolute / 2 &&
        static_cast<int64_t>(s.rats_shot) * 256 / s.shots_fired > a.RatKillsPercentage * 256 / 100) {
        record_trophy(6, a.RatKillsPercentageBonus, PAID_IN_MONEY);
        rows.shooting_percentage = static_cast<int32_t>(static_cast<int64_t>(s.rats_shot) * 100 / s.shots_fired);
    }
    if (compare_twelve_values(yearly_months(y.plant_health).v, a.Plant * PLANT_UNIT, true))
        record_trophy(7, a.PlantBonus, PAID_IN_REPUTATION);
    if (s.drinks_sold > a.CansofCoke)
        record_trophy(8, a.CansofCokeBonus, PAID_IN_MONEY);
}

void reset_yearly_statistics() { awards_state().statistics = YearlyStatistics{}; }

void open_awards_screen()
{
    // Every player's carried person is put back before the screen opens.
    for (int p = 0; p < MAX_PLAYERS; ++p)
        put_back_carried_person(p);
    interface_hooks().enter_awards_screen();
}

void compute_yearly_awards()
{
    AwardRows& rows = award_rows();
    std::memset(rows.awards, 0, sizeof rows.awards);
    rows.award_count = 0;
    const Rodadezi* h = rodadezi_record(local_player());
    const ControlBlock* c = control_block();
    if (!h || !c)
        return;
    const int level = h->level;
    const int32_t p12 = wrap_sum(graph_series(*c, SERIES_PATIENTS).v);
    // Awards need more than 3 x level patients in the 12 months of the graph.
    if (p12 <= 3 * level)
        return;
    const int32_t c12 = wrap_sum(graph_series(*c, SERIES_CURES).v);
    const AwardValues& a = level_tables().awards_trophies;
    const YearlyArrays& y = awards_state().yearly;
    const YearlyStatistics& s = rows.year;
    // Thresholds for cures and deaths are per-patient rates multiplied by this year's patients.
    const int32_t patients_this_year = h->patients - h->patients_year_start;

    // Reputation and market-share awards need at least 2 x level cures in the graph.
    if (c12 >= 2 * level)
        compare_players_for_award(offsetof(Rodadezi, reputation), 4, true, 0, a.ReputationAward, a.ReputationPoor,
                                  PAID_IN_MONEY, a.AwardReputationBonus, a.AwardReputationPenalty);
    if (patients_this_year > 0)
        compare_players_for_award(
            offsetof(Rodadezi, cures), 2, false, 1, static_cast<int64_t>(a.CuresAward) * patients_this_year,
            static_cast<int64_t>(a.CuresPoor) * patients_this_year, PAID_IN_MONEY, a.CuresBonus, a.CuresPenalty);
    // The deaths award is judged only for a hospital with at least one cure.
    if (patients_this_year > 0 && h->cures != 0)
        compare_players_for_award(
            offsetof(Rodadezi, deaths), 2, false, 2, static_cast<int64_t>(a.DeathsAward) * patients_this_year,
            static_cast<int64_t>(a.DeathsPoor) * patients_this_year, PAID_IN_MONEY, a.DeathsBonus, a.DeathsPenalty);
    if (c12 >= 2 * level)
        compare_players_for_award(offsetof(Rodadezi, market_share), 2, false, 3, a.PopulationPercentageAward,
                                  a.PopulationPercentagePoor, PAID_IN_REPUTATION, a.PopulationPercentageBonus,
                                  a.PopulationPercentagePenalty);
    if (h->deaths > 0) {
        // Cures per death in percent, x 256: 50 cures and 10 deaths give 128000, above an award
        // level of 400 (102400).
        const int64_t r = static_cast<int64_t>(h->cures) * 25600 / h->deaths;
        if (r > a.CuresVDeathsAward * 256)
            record_award(4, AWARD_GIVEN, 0, a.CuresVDeathsBonus, PAID_IN_MONEY);
        else if (r < a.CuresVDeathsPoor * 256)
            record_award(4, POOR_MARK, 0, a.CuresVDeathsPenalty, PAID_IN_MONEY);
    } else if (patients_this_year > 0 && c12 >= a.CuresBonus) {
        record_award(4, AWARD_GIVEN, 0, a.CuresVDeathsBonus, PAID_IN_MONEY);
    }
    judge_twelve(5, yearly_months(y.patient_happiness), a.PeepHappinessAward, true, a.PeepHappinessPoor,
                 a.PeepHappinessBonus, a.PeepHappinessPenalty, PAID_IN_REPUTATION);
    compare_players_for_award(offsetof(Rodadezi, hospital_value), 4, true, 6, a.HospValueAward, a.HospValuePoor,
                              PAID_IN_REPUTATION, a.HospValueBonus, a.HospValuePenalty);
    judge_twelve(7, yearly_months(y.staff_happiness), a.StaffHappinessAward, true, a.StaffHappinessPoor,
                 a.AwardStaffHappinessBonus, a.AwardStaffHappinessPenalty, PAID_IN_REPUTATION);
    if (h->owned_cells > 0) {
        // Rat holes count double with litter, scaled per owned cell. Below CleanlinessAward
        // percent wins; above one unit over CleanlinessPoor earns the poor mark.
        const int64_t d =
            (static_cast<int64_t>(h->rat_holes_used) * 2 + h->litter_level) * CLEANLINESS_UNIT / h->owned_cells;
        if (d < a.CleanlinessAward * CLEANLINESS_UNIT / 100)
            record_award(8, AWARD_GIVEN, 0, a.CleanlinessBonus, PAID_IN_REPUTATION);
        else if (a.CleanlinessPoor != 0 && d > CLEANLINESS_UNIT / a.CleanlinessPoor)
            record_award(8, POOR_MARK, 0, a.CleanlinessPenalty, PAID_IN_REPUTATION);
    }
    // For waiting times lower is better, so the award needs every month at or below its bound.
    judge_twelve(9, yearly_months(y.waiting_time), a.WaitingTimesAward, false, a.WaitingTimesPoor, a.WaitingTimesBonus,
                 a.WaitingTimesPenalty, PAID_IN_REPUTATION);
    // The year's settled emergencies and the average share of their
    // patients saved, in percent (counted at each settlement).
    if (s.emergencies > AWARD_EMERGENCIES_MIN) {
        if (s.emergency_score > a.EmergencyAward)
            record_award(10, AWARD_GIVEN, 0, a.EmergencyBonus, PAID_IN_REPUTATION);
        else if (s.emergency_score < a.EmergencyPoor)
            record_award(10, POOR_MARK, 0, a.EmergencyPenalty, PAID_IN_REPUTATION);
    }
    if (s.research_spent > AWARD_RESEARCH_MIN) {
        const uint32_t spent = static_cast<uint32_t>(s.research_spent);
        if (spent > a.NewTechAward)
            record_award(11, AWARD_GIVEN, 0, a.ResearchBonus, PAID_IN_REPUTATION);
        else if (spent < a.NewTechPoor)
            record_award(11, POOR_MARK, 0, a.ResearchPenalty, PAID_IN_REPUTATION);
    }
    // Machine upkeep is judged only when there was at least one machine in every month. An
    // exploded machine earns the poor mark regardless.
    const bool machines_all_year = compare_twelve_values(yearly_months(y.machines).v, 1, true) != 0;
    if (machines_all_year && compare_twelve_values(yearly_months(y.machine_wear).v, a.WellKeptTechAward, false))
        record_award(12, AWARD_GIVEN, 0, a.WellKeptTechBonus, PAID_IN_REPUTATION);
    else if (s.machine_exploded ||
             (machines_all_year && compare_twelve_values(yearly_months(y.machine_wear).v, a.WellKeptTechPoor, true)))
        record_award(12, POOR_MARK, 0, a.WellKeptTechPenalty, PAID_IN_REPUTATION);
}
