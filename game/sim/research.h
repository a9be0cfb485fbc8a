// Research: the points researchers gather into a hospital's pool, shared
// every day among five categories by the player's percentages; each
// category spends its share on the cheapest item it can work on. Objects
// also become available by time, month by month; autopsies give points to
// the patient's condition at a risk to the reputation.
#pragma once
#include <cstdint>

#include "game/core/rodadezi.h"

// The five categories (Rodadezi::research_allocation's index).
enum ResearchCategory : int {
    RESEARCH_CURE_MACHINES = 0,
    RESEARCH_DIAGNOSIS_MACHINES = 1,
    RESEARCH_DRUGS = 2,
    RESEARCH_IMPROVEMENTS = 3,
    RESEARCH_FOCUS = 4,
};
constexpr int RESEARCH_CATEGORIES = 5;
// An allocation of 0xFFFF: nothing is left to research in the category.
constexpr uint16_t RESEARCH_EXHAUSTED = 0xFFFF;
// ExpertiseRow::research_type.
constexpr uint8_t RESEARCH_TYPE_DRUG = 1;
constexpr uint8_t RESEARCH_TYPE_CURE_MACHINE = 2;
constexpr uint8_t RESEARCH_TYPE_DIAGNOSIS_MACHINE = 3;
// A machine is improved no further from this level on.
constexpr int RESEARCH_MAX_IMPROVEMENT = 40;
// What the machine researched first in a network game pays its finder.
constexpr int32_t RESEARCH_FIRST_REWARD = 500;

// A condition cured by a drug starts the level with the level's cure
// percentage and dose cost for new drugs; other conditions keep theirs.
void set_drug_defaults(int player, int disease);

// Once a day: each player's pool shared among the categories, each share
// of the pool as the day began.
void update_research();
// At each month end: the object kinds whose availability month has come.
void update_object_availability();

// A researcher's work on a research object: base + skill points (less when
// tired), minus half of that from a cracked-up doctor, into the owner's
// pool, which never falls below 0.
void add_research_points(uint16_t staff, int base);

// The cost of the item a category would work on in an expertise row; 0 or
// less when the row is nothing the category can work on.
int32_t research_cost(int player, int row, int category);
// The row with the smallest positive cost of the category, searched from
// row 46 down (of equal costs the higher row stays); 0 when none.
int pick_cheapest_research(int player, int category);
// The row whose gathered points an expertise row's research adds to: for a
// machine the first row naming its object kind with points to gather (so
// every row of one machine shares them), else the row itself.
int research_points_row(int row);
// The points go to the row (a machine's to the first row naming its object
// kind); an item whose cost they reach is found or improved.
void advance_research(int player, int row, int32_t points, int category);
// Nothing is left in the category: it is marked exhausted and the local
// player told.
void research_complete_notice(int player, int category);

// Command: the category's share (0-255) of the daily points; refused, the
// old share kept, when the shares of the categories not exhausted would
// exceed 100, or for a category outside 0-4.
void set_research_share(int category, int share, int player);

// A loaded record's shares: each exhausted or at most 100, and together
// (the exhausted ones not counted) at most 100.
bool research_allocations_valid(const Rodadezi& h);

// The research bench's flag of an expertise row: the autopsy row can be
// done while the player has a bench.
void set_expertise_research_flag(int row, int player, bool on);

// The autopsy of a patient in a research room: points for its condition,
// and the chance that it is found out.
void perform_autopsy(uint16_t patient);

// The object kinds a researcher works at, which make a research room worth
// going to: the desk, the filing cabinet, the two research machines and the
// research bench.
inline constexpr uint8_t RESEARCH_OBJECT_KINDS[] = {1, 2, 40, 41, 55};
// At most this many research rooms are weighed for a researcher.
constexpr int RESEARCH_ROOM_CANDIDATES = 30;

// The research room for a researcher: from one of the player's research
// rooms another of them at random; from anywhere else the one whose
// research objects outnumber the staff inside it most (of equal ones the
// first). 0 when there is none.
uint16_t choose_research_room(uint16_t staff);

// The drinks machine sold one more drink this year.
void count_drink_sold();
