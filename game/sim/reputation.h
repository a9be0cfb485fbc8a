// Reputation: a hospital's overall reputation and one per condition, each
// 0..1000 and derived from a running sum and count.
#pragma once
#include <cstdint>

constexpr int REPUTATION_START_SUM = 20;
constexpr int REPUTATION_START_COUNT = 20;

// The events that move a reputation (apply_reputation_event's type); the
// types not named here change nothing.
enum ReputationEvent : uint16_t {
    REPUTATION_CURE = 0,
    REPUTATION_DEATH = 3,
    REPUTATION_BAD_DIAGNOSIS = 5,
    REPUTATION_COMPUTER_DIAGNOSIS = 6,
    REPUTATION_RESEARCH_FIRST = 9,
    REPUTATION_EXPLOSION = 11,
    REPUTATION_EMERGENCY_WON = 12,
    REPUTATION_EMERGENCY_LOST = 13, // amount: the patients lost
    REPUTATION_EPIDEMIC_DECLARED = 14,
    REPUTATION_INSPECTION = 15,
    REPUTATION_VISITOR_GOOD = 16,
    REPUTATION_VISITOR_FAIR = 17,
    REPUTATION_VISITOR_BAD = 18,
    REPUTATION_AUTOPSY_FOUND_OUT = 19,
    REPUTATION_UNSENT_20 = 20,
    REPUTATION_FIRST_DIAGNOSIS = 21,
    REPUTATION_PATIENT_COUNTED = 22, // the count grows, not the sum
    REPUTATION_TROPHY = 23,          // amount: percent of the count
    REPUTATION_AWARD = 24,           // amount: percent of the count
    REPUTATION_UNSENT_25 = 25,
};
constexpr int REPUTATION_EVENT_TYPES = 26;

// Index 0 recomputes the player's overall reputation, any other index that
// condition's: sum x 500 / count, 500 while the count is not positive,
// limited to 0..1000.
void recompute_reputation(int index, int player);

// One event for the player: for a human player the condition's sum and
// count (condition 0: none) and then the overall ones move and their
// reputations follow; for a computer player the moves go into its bucket
// of month `bucket` instead, its record untouched; an empty record is left
// alone. The percentages are of the overall count (type 9 on a condition:
// of the condition's own), truncated toward zero. Returns, when a
// condition is given, recompute_charge's result for it; 0 otherwise.
int32_t apply_reputation_event(int condition, int type, int bucket, int player, int32_t amount);
