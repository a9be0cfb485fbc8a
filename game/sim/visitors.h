// Visitors: the VIP who is invited by fax, tours the hospital's rooms and
// rates it, and the health inspector who comes after an epidemic was
// covered up and gives his verdict. Both are things of their own kinds that
// walk with the world's visitor walk (state 2) and take the state their
// walk named on arrival.
#pragma once
#include <cstdint>

// The visitor states this part handles.
constexpr uint8_t VISITOR_TOURING = 4;    // the VIP at a place of his tour
constexpr uint8_t VISITOR_INSPECTING = 8; // the inspector at the desk
// Rodadezi.visitor_state from the VIP's arrival to his verdict.
constexpr uint8_t VIP_VISITING = 3;
constexpr uint8_t VIP_VERDICT = 4;
// Rodadezi.inspector_present while an inspector is in the hospital.
constexpr uint8_t INSPECTOR_PRESENT = 3;
// The ticks a visitor stays at each place.
constexpr int16_t VISITOR_STAY_TICKS = 50;
// The visitor kinds an invitation draws from.
constexpr int VIP_KINDS = 11;
constexpr int VIP_RATING_ROWS = 15;
// The worst rating row.
constexpr int VIP_WORST_ROW = VIP_RATING_ROWS - 1;

// A row of the VIP rating: the highest score it takes (a lower score is
// better), the reputation event and the donation it brings.
struct VipRating {
    int16_t bound;
    int16_t event;
    int16_t donation;
};
const VipRating& vip_rating_row(int row);
// The first row whose bound the score does not pass; the worst row past
// them all.
int vip_rating_for_score(int score);

// The VIP and the inspector enter at one of the player's entrance doors
// and walk to its first reception desk (or, without one, straight out
// again). 0 when no thing record is free.
uint16_t create_vip(int player);
uint16_t create_health_inspector(int player);
// The score of the player's hospital as a VIP sees it (higher is worse),
// with its two draws; rate_rodadezi_for_vip turns it into a row and, for
// the local player, adds it to the year's VIP statistics.
int vip_score(int player);
int rate_rodadezi_for_vip(int player);
// The inspector's verdict (0..3) for the number of marked cases he found,
// with its draws.
int inspector_verdict_for(int cases);

// The visitor arrived where its walk sent it: it turns to an object beside
// it (or, at the first place, to the first reception desk), stands and
// stays a while.
void vip_walk_target(uint16_t visitor);
// State handlers: the VIP's tour (4), the inspector at the desk (4 and 8),
// the visitor gone out through the entrance (6).
void vip_update_state(uint16_t vip);
void inspector_update_state(uint16_t inspector);
void end_visit(uint16_t visitor);
