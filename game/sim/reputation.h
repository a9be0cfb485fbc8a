// Reputation: a hospital's overall reputation and one per condition, each
// 0..1000 and derived from a running sum and count.
#pragma once

constexpr int REPUTATION_START_SUM = 20;
constexpr int REPUTATION_START_COUNT = 20;

// Index 0 recomputes the player's overall reputation, any other index that
// condition's: sum x 500 / count, 500 while the count is not positive,
// limited to 0..1000.
void recompute_reputation(int index, int player);
