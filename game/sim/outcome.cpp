/*
 * Judges a level's winning and losing criteria and the timed criteria of network games.
 * evaluate_criteria writes each row's met flag, current value and progress from the player's
 * hospital record. evaluate_win_or_lose and win_progress_percent then read those rows, the first
 * for a fully met group and the second for a progress score. check_level_won and
 * check_level_outcome declare the end of a level from the stored win_progress, so
 * win_progress_percent has to have run first. In network games a single criterion with a target is
 * taken from the level's table as months pass, counted by events and judged at its deadline.
 */
#include "game/sim/outcome.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>

#include "game/core/players.h"
#include "game/core/random.h"
#include "game/core/rodadezi.h"
#include "game/core/session.h"
#include "game/sim/census.h"
#include "game/sim/sim_state.h"
#include "game/world/interface_hooks.h"

void net_criterion_reset() { net_criterion() = NetCriterion{}; }
void level_outcome_reset() { level_outcome() = LevelOutcome{}; }

CriteriaResults& criteria_results()
{
    // One shared set, reset only through criteria_results_reset.
    static CriteriaResults results;
    return results;
}

void criteria_results_reset() { criteria_results() = CriteriaResults{}; }

namespace {

// Progress and row scores may reach 200, so that a row beyond its target can show more than 100.
constexpr int PROGRESS_MAX = 200;
// Rates and diagnoses count only once a hospital has seen more patients.
constexpr int FEW_PATIENTS = 10;

int64_t clamp64(int64_t v, int64_t lo, int64_t hi) { return std::clamp(v, lo, hi); }

CriteriaRow* criteria_table(int table)
{
    return table == WINNING_ROWS ? level_tables().win_criteria : level_tables().lose_criteria;
}

int64_t per_hundred_patients(int count, const Rodadezi& h)
{
    // Example: 150 patients and 30 deaths give 20. With 10 patients or fewer the result is 0,
    // which also keeps the division away from 0.
    return h.patients > FEW_PATIENTS ? int64_t{count} * 100 / h.patients : 0;
}

// The value a row's code measures; false for an unknown code.
bool measure(uint16_t code, int table, const Rodadezi& h, int64_t& v)
{
    switch (code) {
    case CRITERION_NONE:
        v = 0;
        return true;
    case CRITERION_REPUTATION:
        v = h.reputation;
        return true;
    case CRITERION_BALANCE:
        // The loan has no upper limit: the difference is taken in 64 bits.
        v = table == WINNING_ROWS ? int64_t{h.balance} - h.loan : int64_t{h.balance};
        return true;
    case CRITERION_DIAGNOSES:
        v = per_hundred_patients(h.diagnoses, h);
        return true;
    case CRITERION_CURES:
        v = h.cures;
        return true;
    case CRITERION_DEATHS:
        v = per_hundred_patients(h.deaths, h);
        return true;
    case CRITERION_VALUE:
        v = h.hospital_value;
        return true;
    default:
        v = 0;
        return false;
    }
}

// The score of one winning row toward its group's progress.
int64_t row_score(const CriteriaRow& row, int64_t limit)
{
    // A met row scores 100 even when the limit is 200. For at-least rows (MaxMin 1) the score is
    // current against target, for example 50,000 of 200,000 gives 25. For at-most rows it is
    // target against current, for example 10 allowed deaths with 20 gives 50. A negative balance
    // scores 0.
    if (row.met)
        return 100;
    const int64_t v = row.current;
    int64_t score = 0;
    if (row.MaxMin == 1) {
        if (row.Value != 0 && !(row.Criteria == CRITERION_BALANCE && v < 0))
            score = std::llabs(v * 100 / row.Value);
    } else if (v != 0) {
        score = std::llabs(int64_t{row.Value} * 100 / v);
    }
    return clamp64(score, 0, limit);
}

// The win as both checks declare it: the bonus, the level-end state and the
// bonus level.
void declare_win(Rodadezi& h)
{
    LevelOutcome& o = level_outcome();
    o.won = 1;
    // Example: win progress 100 and a draw of 57 give a share of 107, so the bonus is 107% of the
    // score, capped at MAX_SCORE.
    const int64_t share = h.win_progress / 2 + random_between(55, 60);
    o.win_bonus = static_cast<int32_t>(clamp64(share * h.score / 100, INT32_MIN, MAX_SCORE));
    interface_hooks().set_level_end_state(LEVEL_END_WON);
    o.outcome = LEVEL_WON;
    if (!interface_hooks().high_resolution())
        return;
    const AwardValues& a = level_tables().awards_trophies;
    // Shots fired come from a saved game: a hospital that fired none has
    // no hit rate rather than a division by 0.
    const bool rat_shooter = h.rats_shot > a.RatKillsAbsolute / 2 && h.shots_fired != 0 &&
                             h.rats_shot * 256 / h.shots_fired > a.RatKillsPercentage * 256 / 100;
    // The bonus level code is always consumed, since it is tested first. The level is 13 or 14, by
    // one random bit.
    if (interface_hooks().take_bonus_level_code() || rat_shooter)
        o.bonus_level = static_cast<uint8_t>(13 + (game_random() & 1));
}

// Whether the active network criterion failed at its deadline.
bool net_criterion_failed(const NetCriterion& n, int player)
{
    const Rodadezi* h = rodadezi_record(player);
    if (!h)
        return false;
    const int64_t worth = int64_t{h->balance} - h->loan;
    // Codes 1-3 fail unless count_net_criterion marked them done. Code 4 counts cures since the
    // criterion began, 5 uses balance minus loan, and 6 and 7 compare value and reputation with
    // the target.
    switch (n.code) {
    case 1:
    case 2:
    case 3:
        return !n.done;
    case 4:
        return h->cures - n.cures_at_start < n.target;
    case 5:
        return worth < n.target;
    case 6:
        return h->hospital_value < n.target;
    case 7:
        return h->reputation < n.target;
    case 8:
    case 9: {
        // Codes 8 and 9 fail only when the player is strictly below every other working player.
        // Tying or beating one of them passes, and with no other working player the check passes
        // too.
        bool below_every_other = false;
        for (int p = 0; p < MAX_PLAYERS; ++p) {
            const Rodadezi* o = rodadezi_record(p);
            if (p == player || !o || !player_works(p))
                continue;
            const int64_t mine = n.code == 8 ? h->reputation : worth;
            const int64_t theirs = n.code == 8 ? o->reputation : int64_t{o->balance} - o->loan;
            if (mine >= theirs)
                return false;
            below_every_other = true;
        }
        return below_every_other;
    }
    default:
        return false;
    }
}

} // namespace

int evaluate_criteria(int table, int player)
{
    const Rodadezi* h = rodadezi_record(player);
    if (!h)
        return 0;
    int groups = 0;
    CriteriaRow* rows = criteria_table(table);
    for (int i = 0; i < CRITERIA_ROWS; ++i) {
        CriteriaRow& row = rows[i];
        // Every row's met flag is cleared first, so an earlier result never survives. A row
        // without a criterion is always met; an unknown code is never met and gets progress 0.
        row.met = 0;
        // The highest group number among all rows is returned, whether or not that group has rows
        // with criteria.
        groups = std::max<int>(groups, row.Group);
        int64_t v = 0;
        const bool known = measure(row.Criteria, table, *h, v);
        if (row.Criteria == CRITERION_NONE)
            row.met = 1;
        else if (known)
            row.met = row.MaxMin == 1 ? v >= row.Value : v <= row.Value;
        int64_t progress = 0;
        if (known && row.Value != row.Bound)
            progress = (v - row.Bound) * 100 / (int64_t{row.Value} - row.Bound);
        row.progress = static_cast<uint16_t>(clamp64(progress, 0, PROGRESS_MAX));
        row.current = static_cast<int32_t>(clamp64(v, INT32_MIN, INT32_MAX));
    }
    return groups;
}

int evaluate_win_or_lose(int table, int player)
{
    const int groups = evaluate_criteria(table, player);
    const CriteriaRow* rows = criteria_table(table);
    // Groups are tried from 1 upward, so the lowest fully met group is returned. Rows in group 0
    // are never judged, and a group number with no rows cannot match.
    for (int g = 1; g <= groups; ++g) {
        bool any = false;
        bool all = true;
        for (int i = 0; i < CRITERIA_ROWS; ++i) {
            if (rows[i].Group != g)
                continue;
            any = true;
            all = all && rows[i].met;
        }
        if (any && all)
            return g;
    }
    return 0;
}

int win_progress_percent(int player)
{
    Rodadezi* h = rodadezi_record(player);
    // The rows are evaluated before the record check; with no record evaluate_criteria does
    // nothing and returns 0.
    const int groups = evaluate_criteria(WINNING_ROWS, player);
    if (!h)
        return 0;
    const CriteriaRow* rows = level_tables().win_criteria;
    // Once the level is won, rows may score up to 200.
    const int64_t limit = level_outcome().won ? PROGRESS_MAX : 100;
    int64_t best = 0;
    int best_group = 0;
    int64_t sum = 0;
    for (int g = 1; g <= groups; ++g) {
        int64_t scores = 0;
        int count = 0;
        for (int i = 0; i < CRITERIA_ROWS; ++i) {
            if (rows[i].Group != g)
                continue;
            scores += row_score(rows[i], limit);
            ++count;
        }
        // A group number with no rows has no progress of its own.
        const int64_t progress = count ? scores / count : 0;
        sum += progress;
        // Ties keep the earlier group, and the first group is taken even at 0, so best_group is 0
        // only when there are no groups.
        if (best_group == 0 || progress > best) {
            best = progress;
            best_group = g;
        }
    }
    // best is at most 200, so it fits the byte.
    h->win_progress = static_cast<uint8_t>(best);
    if (is_local_player(player)) {
        // The average runs over every group number up to the highest, and empty numbers count as
        // 0. Only the local player's average and best group are stored.
        const int64_t average = groups ? sum / groups : 0;
        census_stats().win_progress_average = static_cast<uint32_t>(std::max<int64_t>(average, 0));
        criteria_results().best_group = static_cast<uint8_t>(best_group);
    }
    return static_cast<int>(best);
}

int32_t criteria_average()
{
    evaluate_criteria(LOSING_ROWS, local_player());
    int64_t sum = 0;
    int count = 0;
    for (const CriteriaRow& row : level_tables().lose_criteria) {
        if (row.Criteria == CRITERION_NONE)
            continue;
        sum += row.progress;
        ++count;
    }
    // The average progress of the local player's losing rows that have a criterion, in 256ths.
    // Example: progress 50 and 100 give 75 × 256 = 19,200.
    return count ? static_cast<int32_t>(sum * 256 / count) : 0;
}

void yearly_growth(int player)
{
    struct Growth {
        int threshold;
        int rate_a;
        int rate_b;
    };
    static constexpr Growth GROWTH[] = {
        {10, 0, 0},       {60, 500, 0},     {70, 600, 0},     {75, 700, 0},      {80, 800, 0},     {90, 900, 200},
        {95, 1000, 300},  {100, 5000, 400}, {105, 5500, 500}, {110, 5600, 500},  {120, 5800, 500}, {130, 6000, 600},
        {150, 6200, 700}, {175, 6400, 700}, {200, 6500, 700}, {1000, 6500, 700},
    };
    const int progress = win_progress_percent(player);
    Rodadezi* h = rodadezi_record(player);
    if (!h)
        return;
    const Growth* row = &GROWTH[std::size(GROWTH) - 1];
    // The first row whose threshold is at least the progress is chosen. Example: progress 97
    // selects the 100 row, giving 50% growth, or 4% when the score is above 1,000,000 or above the
    // cap. Rates are in hundredths of a percent.
    for (const Growth& g : GROWTH)
        if (g.threshold >= progress) {
            row = &g;
            break;
        }
    const int64_t score = h->score;
    // The cap is ScoreMaxInc percent of the score at level start.
    const int64_t cap = int64_t{level_tables().gbv.ScoreMaxInc} * h->score_at_level_start / 100;
    const int rate = score <= 1000000 && score <= cap ? row->rate_a : row->rate_b;
    h->score = static_cast<int32_t>(clamp64(score + score * rate / 10000, INT32_MIN, MAX_SCORE));
}

void check_level_won()
{
    const int local = local_player();
    if (is_network_game()) {
        check_net_outcome(local);
        return;
    }
    Rodadezi* h = rodadezi_record(local);
    // Only levels before FIRST_LEVEL_WITHOUT_QUARTERLY_WIN can be won here, and only from the
    // stored win_progress.
    if (!h || h->level >= FIRST_LEVEL_WITHOUT_QUARTERLY_WIN || h->win_progress < 100)
        return;
    LevelOutcome& o = level_outcome();
    // skip_check holds back one declaration and is cleared on every call that gets this far.
    if (!o.skip_check) {
        declare_win(*h);
        interface_hooks().enter_win_wait();
    }
    o.skip_check = 0;
}

void check_level_outcome()
{
    const int local = local_player();
    // In a network game the network check runs first, and the player's own win and loss are still
    // judged below. A win is checked before a loss.
    if (is_network_game())
        check_net_outcome(local);
    Rodadezi* h = rodadezi_record(local);
    if (!h)
        return;
    if (h->win_progress >= 100) {
        declare_win(*h);
    } else if (evaluate_win_or_lose(LOSING_ROWS, local)) {
        interface_hooks().set_level_end_state(LEVEL_END_LOST);
        level_outcome().outcome = LEVEL_LOST;
    }
}

void net_criteria_progress(int player)
{
    NetCriterion& n = net_criterion();
    n.code = 0;
    const uint16_t month = sim_state().month_index;
    for (NetCriteriaRow& row : level_tables().net_criteria) {
        // Each row is offered once, since it is marked used, and only once its month has come. The
        // code is cleared first, so when no row qualifies there is no active criterion.
        if (row.used || row.Criteria == 0 || row.Month > month)
            continue;
        row.used = 1;
        n.code = row.Criteria;
        n.target = row.Value;
        n.deadline = static_cast<uint16_t>(month + row.TimeToDo);
        // Cures are counted from the moment the criterion starts.
        if (n.code == 4)
            if (const Rodadezi* h = rodadezi_record(player))
                n.cures_at_start = h->cures;
        n.done = 0;
        criteria_results().new_net_criterion = 1;
        return;
    }
}

void count_net_criterion(int event, int player)
{
    NetCriterion& n = net_criterion();
    // Only the local player's events in a network game count, and only an event equal to the
    // active code.
    if (is_network_game() && is_local_player(player) && n.code != 0 && event == n.code)
        n.done = 1;
}

void check_net_outcome(int player)
{
    NetCriterion& n = net_criterion();
    bool failed = false;
    bool in_progress = false;
    // With no criterion active, the next one is chosen. Before the deadline the criterion is only
    // in progress. At or after the deadline it is judged and the next one is chosen in the same
    // call.
    if (n.code == 0)
        net_criteria_progress(player);
    else if (sim_state().month_index < n.deadline)
        in_progress = true;
    else {
        failed = net_criterion_failed(n, player);
        net_criteria_progress(player);
    }
    interface_hooks().exchange_player_value(failed ? 1 : 0, in_progress ? 0 : 1);
    if (!is_local_player(player))
        return;
    const Rodadezi* h = rodadezi_record(player);
    // game_decided is set to 2 for a win and to 1 for a loss; a win is checked first.
    if (h && h->win_progress >= 100)
        sim_state().game_decided = 2;
    else if (evaluate_win_or_lose(LOSING_ROWS, player))
        sim_state().game_decided = 1;
}

int32_t net_criterion_value() { return net_criterion().code ? net_criterion().target : 0; }

int net_criterion_months_left()
{
    const NetCriterion& n = net_criterion();
    const int month = sim_state().month_index;
    // 0 when no criterion is active or its deadline has come.
    return n.code && n.deadline > month ? n.deadline - month : 0;
}
