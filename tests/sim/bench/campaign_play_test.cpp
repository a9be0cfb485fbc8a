// The sample campaign played by a sensible player (sensible_player.h): each
// of levels 1 to 12 from seeds of the world's random stream, until the
// level is won, lost or its time is out. Each play prints a line of the
// campaign's table (the month of the win, and at each year end the
// hospital's cures, deaths, balance and reputation and the rivals' cures
// and scores) and checks what must hold in every seed: the level is won in
// its time, the hire list offers every staff kind through the first month,
// and the rivals hire, cure and compete.
//
// The plays are long: the sanitizer build runs one seed of each level (and
// two more of levels 1 and 2, whose rivals must cure in the first year);
// CampaignTable plays every level from more seeds and is labelled
// "campaign", left out of the default run (ctest -L campaign runs it).
#include <cstdio>
#include <string>
#include <vector>

#include "game/core/random.h"
#include "game/core/ticks.h"
#include "game/sim/arrivals.h"
#include "game/sim/outcome.h"
#include "tests/sim/bench/sensible_player.h"

namespace {

// The months a level gives: what its briefing promises.
constexpr int LEVEL_MONTHS = 24;
constexpr int FRAMES_PER_MANAGEMENT = 250; // five days

struct YearEnd {
    int cures = 0, deaths = 0, balance = 0, reputation = 0;
    int rival_cures[3] = {}, rival_scores[3] = {};
};

struct Play {
    int level = 0;
    uint32_t seed = 0;
    int won_month = -1;   // the month index at whose end the win was declared
    int lost_month = -1;
    std::vector<YearEnd> years;
    int fewest_applicants[4] = {99, 99, 99, 99}; // per staff kind through the first month
    int rival_first_year_cures[3] = {};
    int longest_rest_frames = 0;
    int shortest_arrival_interval = 0; // ticks; 0 while nobody arrives
    std::string log;
};

std::string figures(const Play& p)
{
    char line[512];
    std::string s;
    std::snprintf(line, sizeof line, "level %2d seed %u: %s", p.level, p.seed,
                  p.won_month >= 0   ? ("won at month " + std::to_string(p.won_month + 1)).c_str()
                  : p.lost_month >= 0 ? ("lost at month " + std::to_string(p.lost_month + 1)).c_str()
                                      : "not won");
    s += line;
    for (size_t y = 0; y < p.years.size(); ++y) {
        const YearEnd& e = p.years[y];
        std::snprintf(line, sizeof line,
                      "; year %zu: cures %d deaths %d balance %d reputation %d, rivals cures %d/%d/%d scores "
                      "%d/%d/%d",
                      y + 1, e.cures, e.deaths, e.balance, e.reputation, e.rival_cures[0], e.rival_cures[1],
                      e.rival_cures[2], e.rival_scores[0], e.rival_scores[1], e.rival_scores[2]);
        s += line;
    }
    std::snprintf(line, sizeof line, "; first month's fewest applicants %d/%d/%d/%d; longest rest %d frames",
                  p.fewest_applicants[0], p.fewest_applicants[1], p.fewest_applicants[2], p.fewest_applicants[3],
                  p.longest_rest_frames);
    return s + line;
}

struct CampaignPlay : SimBench {
    Play play(int level, uint32_t seed)
    {
        restart_clock();
        start_sample(level);
        if (seed != 0)
            random_state().main_seed = seed;
        Play p;
        p.level = level;
        p.seed = seed;
        SensiblePlayer player(*this);
        player.open_hospital();
        ControlBlock& books = *control_block();
        int month = books.month, months = 0;
        std::map<int, int> resting; // staff: frames in rest so far
        for (int f = 0; months < LEVEL_MONTHS + 1 && f < 60 * 1500; ++f) {
            player.answer();
            if (f % FRAMES_PER_MANAGEMENT == 0)
                player.manage();
            // A win declared at a quarter's end; the player plays on to the
            // year's end, for the league's figures.
            if (main_loop_state().mode == MODE_WIN_WAIT && p.won_month < 0)
                p.won_month = months;
            main_loop_state().mode = MODE_GAME;
            for (int i = 1; i < MAX_THINGS; ++i) {
                const Thing* t = thing_record(i);
                if (t->kind == THING_STAFF && t->owner == 0 && t->state == STAFF_RESTING) {
                    p.longest_rest_frames = std::max(p.longest_rest_frames, ++resting[i]);
                } else {
                    resting.erase(i);
                }
            }
            if (const int interval = arrival_state().interval;
                interval != 0 && (p.shortest_arrival_interval == 0 || interval < p.shortest_arrival_interval))
                p.shortest_arrival_interval = interval;
            if (months == 0)
                for (int k = 0; k < 4; ++k)
                    p.fewest_applicants[k] = std::min(p.fewest_applicants[k], SensiblePlayer::applicants(k));
            if (books.month == month)
                continue;
            month = books.month;
            ++months;
            if (months % 12 != 0)
                continue;
            // A year has ended: what it left; a win the year end declares.
            YearEnd e;
            const Rodadezi& h = *rodadezi_record(0);
            e = {h.cures, h.deaths, h.balance, h.reputation, {}, {}};
            int r = 0;
            for (int q = 1; q < MAX_PLAYERS && r < 3; ++q)
                if (const Rodadezi* rival = rodadezi_record(q); rival->player_type == 2) {
                    e.rival_cures[r] = rival->cures;
                    e.rival_scores[r] = rival->score;
                    if (months == 12)
                        p.rival_first_year_cures[r] = rival->cures;
                    ++r;
                }
            p.years.push_back(e);
            if (p.won_month < 0 && win_progress_percent(0) >= 100)
                p.won_month = months - 1;
            if (p.won_month >= 0)
                break;
            if (evaluate_win_or_lose(1, 0) != 0) {
                p.lost_month = months - 1;
                break;
            }
        }
        p.log = player.log;
        std::printf("%s\nplayer:%s\n", figures(p).c_str(), p.log.c_str());
        return p;
    }

    // What every play must show.
    static void expect_sensible(const Play& p)
    {
        EXPECT_GE(p.won_month, 0) << figures(p);
        EXPECT_LT(p.won_month, LEVEL_MONTHS) << figures(p);
        for (int k = 0; k < 4; ++k)
            EXPECT_GT(p.fewest_applicants[k], 0) << "staff kind " << k << ": " << figures(p);
        // Arrivals still grow with the level's rate: an interval of a
        // half-day or less brings one patient each half-day whatever the
        // rate.
        EXPECT_GT(p.shortest_arrival_interval, TICKS_PER_HALF_DAY) << figures(p);
        // A rest on the sofa takes days, not months (50 frames a day).
        EXPECT_LT(p.longest_rest_frames, 15 * 50) << figures(p);
        if (p.level <= 2)
            for (const int c : p.rival_first_year_cures)
                EXPECT_GT(c, 0) << figures(p);
        // The rivals compete: each cures, and they do not all cure alike.
        ASSERT_FALSE(p.years.empty()) << figures(p);
        const YearEnd& last = p.years.back();
        for (int r = 0; r < 3; ++r) {
            EXPECT_GT(last.rival_cures[r], 0) << figures(p);
            EXPECT_GT(last.rival_scores[r], 0) << figures(p);
        }
        EXPECT_FALSE(last.rival_cures[0] == last.rival_cures[1] && last.rival_cures[1] == last.rival_cures[2])
            << figures(p);
    }
};

struct CampaignLevels : CampaignPlay, testing::WithParamInterface<std::pair<int, uint32_t>> {};

TEST_P(CampaignLevels, ASensiblePlayerWinsTheLevelInItsTime)
{
    expect_sensible(play(GetParam().first, GetParam().second));
}

std::vector<std::pair<int, uint32_t>> sanitizer_plays()
{
    std::vector<std::pair<int, uint32_t>> plays;
    for (int level = 1; level <= 12; ++level)
        plays.emplace_back(level, 0);
    for (const uint32_t seed : {1u, 2u})
        for (const int level : {1, 2})
            plays.emplace_back(level, seed);
    return plays;
}

INSTANTIATE_TEST_SUITE_P(Campaign, CampaignLevels, testing::ValuesIn(sanitizer_plays()),
                         [](const testing::TestParamInfo<std::pair<int, uint32_t>>& info) {
                             return "Level" + std::to_string(info.param.first) + "Seed" +
                                    std::to_string(info.param.second);
                         });

// The campaign's table: every level from five seeds. Long (about a minute in
// the release build, far more under the sanitizers), so left out of the
// default run: test_sim_bench --gtest_also_run_disabled_tests
// --gtest_filter='*CampaignTable*' runs it.
struct DISABLED_CampaignTable : CampaignLevels {};

TEST_P(DISABLED_CampaignTable, ASensiblePlayerWinsTheLevelInItsTime)
{
    expect_sensible(play(GetParam().first, GetParam().second));
}

std::vector<std::pair<int, uint32_t>> table_plays()
{
    std::vector<std::pair<int, uint32_t>> plays;
    for (int level = 1; level <= 12; ++level)
        for (const uint32_t seed : {0u, 1u, 2u, 3u, 4u})
            plays.emplace_back(level, seed);
    return plays;
}

INSTANTIATE_TEST_SUITE_P(Campaign, DISABLED_CampaignTable, testing::ValuesIn(table_plays()),
                         [](const testing::TestParamInfo<std::pair<int, uint32_t>>& info) {
                             return "Level" + std::to_string(info.param.first) + "Seed" +
                                    std::to_string(info.param.second);
                         });

} // namespace
