// The level's goals and outcome: the winning and losing rows of the level's
// settings measured for a hospital, the win progress, the quarterly win
// check, the year end's decision and score growth, and the network games'
// rolling criteria.
#pragma once
#include <cstdint>

#include "game/sim/level_tables.h"

// What a criteria row's code measures. An unknown code (the settings accept
// codes up to 50) is never met and measures 0.
enum Criterion : uint16_t {
    CRITERION_NONE = 0,       // always met, value 0
    CRITERION_REPUTATION = 1, // overall reputation
    CRITERION_BALANCE = 2,    // winning rows: balance - loan; losing rows: the balance
    CRITERION_DIAGNOSES = 3,  // diagnoses x 100 / patients; 0 up to 10 patients
    CRITERION_CURES = 4,
    CRITERION_DEATHS = 5, // deaths x 100 / patients; 0 up to 10 patients
    CRITERION_VALUE = 6,  // hospital value
    CRITERION_CODES = 7,
};

// The two tables of evaluate_criteria.
constexpr int WINNING_ROWS = 0;
constexpr int LOSING_ROWS = 1;

// The network criterion in force for the local player, a saved word of the
// interaction block (game/sim/saved_words.h).
#pragma pack(push, 1)
struct NetCriterion {
    uint16_t code; // the net_criteria row's Criteria; 0 none
    uint16_t done;
    int32_t target;          // the row's Value
    uint16_t deadline;       // month index
    uint16_t cures_at_start; // the hospital's cures when it became active
};

// The level's outcome, a saved word of the interaction block: it outlives
// a save and load between the win and the letter, and the player who plays
// on keeps the won flag.
struct LevelOutcome {
    uint8_t outcome;     // LEVEL_UNDECIDED, LEVEL_WON, LEVEL_LOST
    uint8_t won;         // the level was won: progress may exceed 100
    uint8_t skip_check;  // the next quarterly check is skipped (playing on)
    uint8_t bonus_level; // 13 or 14 to play next instead of the next level; 0 none
    int32_t win_bonus;
};
#pragma pack(pop)
static_assert(sizeof(NetCriterion) == 12);
static_assert(sizeof(LevelOutcome) == 8);

constexpr uint8_t LEVEL_UNDECIDED = 0;
constexpr uint8_t LEVEL_WON = 1;
constexpr uint8_t LEVEL_LOST = 2;
// The end-of-level sequence's sub-states for a won and a lost level.
constexpr int LEVEL_END_WON = 5;
constexpr int LEVEL_END_LOST = 7;
// From this level on a level is decided only at a year's end.
constexpr int FIRST_LEVEL_WITHOUT_QUARTERLY_WIN = 12;
constexpr int32_t MAX_SCORE = 200000000;

NetCriterion& net_criterion();
void net_criterion_reset();
LevelOutcome& level_outcome();
void level_outcome_reset();

// What the screens show of the last evaluation for the local player (not
// saved: the next census fills it again).
struct CriteriaResults {
    uint8_t best_group;        // the winning group of the best progress; 0 none
    uint8_t new_net_criterion; // a network criterion became active
};
CriteriaResults& criteria_results();
void criteria_results_reset();

// Fills the run-time part of the ten rows of a table (WINNING_ROWS, or any
// other value for the losing rows) for the player; returns the largest
// group number among them (0 for a player without a record).
int evaluate_criteria(int table, int player);
// The first group (1 upward) all of whose rows of the table are met; 0 none.
int evaluate_win_or_lose(int table, int player);
// The progress of the best winning group, kept in the hospital's win
// progress; the average over all groups goes to the census block.
int win_progress_percent(int player);
// The average progress of the local player's losing rows with a code, x 256.
int32_t criteria_average();
// The year end's growth of the player's score.
void yearly_growth(int player);

// At the end of March, June and September: whether the winning goals are met.
void check_level_won();
// In the end-of-level sequence at the year end: the level's outcome.
void check_level_outcome();

// Network games, the local player: counts an event for the active criterion.
constexpr int NET_CRITERION_EMERGENCY = 1; // an emergency was won
constexpr int NET_CRITERION_VISIT = 2;     // a visit ended without a bad verdict
constexpr int NET_CRITERION_PARCEL = 3;    // a parcel was bought
void count_net_criterion(int event, int player);
// Picks the player's next network criterion (network games, local player).
void net_criteria_progress(int player);
// Judges the active criterion from its deadline on, tells the other
// machines and, for the local player, posts the game's decision.
void check_net_outcome(int player);
// The active criterion's target, and the months left to its deadline (0
// when none is active or it is due).
int32_t net_criterion_value();
int net_criterion_months_left();
