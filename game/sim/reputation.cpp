/*
 * Turns reputation events into changes of running sums and counts, and derives 0..1000 reputations
 * from them. apply_reputation_event picks the count that the percentages are taken of, and
 * sum_change maps the event type to a change of the sum. For a human player the change goes into
 * the record, condition first and then overall, and each reputation is recomputed at once; for a
 * computer player it goes into a bucket. Sums and counts wrap on 32-bit overflow. When the event
 * names a condition, that condition's charge is recomputed afterwards.
 */
#include "game/sim/reputation.h"

#include <cstdint>

#include "game/core/rodadezi.h"
#include "game/sim/charges.h"
#include "game/sim/computer_buckets.h"

namespace {

constexpr uint8_t PLAYER_HUMAN = 1;
constexpr uint8_t PLAYER_COMPUTER = 2;

// E.g. sum 20 and count 20 give 500; sum 30 gives 750; sum 50 gives 1250, which is limited to
// 1000. The product is taken in 64 bits.
int32_t reputation_of(int32_t sum, int32_t count)
{
    if (count <= 0)
        return 500;
    const int64_t r = static_cast<int64_t>(sum) * 500 / count;
    return static_cast<int32_t>(r < 0 ? 0 : r > 1000 ? 1000 : r);
}

// The addition runs in unsigned arithmetic, so an overflow wraps modulo 2^32, and b keeps only its
// low 32 bits.
int32_t wrap_add(int32_t a, int64_t b)
{
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

int64_t percent(int64_t count, int64_t share) { return count * share / 100; }

// The change of the sum an event makes, given the count its percentages
// are of.
int64_t sum_change(int type, int64_t count, int32_t amount)
{
    // The ±1 types ignore the count, and the rest scale with it; e.g. with count 200, a bad
    // diagnosis gives -10, and an emergency lost with amount 3 gives -8 x 3 = -24.
    switch (type) {
    case REPUTATION_CURE:
    case REPUTATION_COMPUTER_DIAGNOSIS:
    case REPUTATION_FIRST_DIAGNOSIS:
        return 1;
    case REPUTATION_DEATH:
    case REPUTATION_UNSENT_20:
    case REPUTATION_UNSENT_25:
        return -1;
    case REPUTATION_BAD_DIAGNOSIS:
        return -percent(count, 5);
    case REPUTATION_RESEARCH_FIRST:
        return percent(count, 5);
    case REPUTATION_EXPLOSION:
    case REPUTATION_INSPECTION:
        return -percent(count, 10);
    case REPUTATION_EMERGENCY_WON:
    case REPUTATION_VISITOR_FAIR:
        return percent(count, 2);
    case REPUTATION_EMERGENCY_LOST:
        return -percent(count, 4) * amount;
    case REPUTATION_EPIDEMIC_DECLARED:
        return -percent(count, 2);
    case REPUTATION_VISITOR_GOOD:
        return percent(count, 4);
    case REPUTATION_VISITOR_BAD:
        return -percent(count, 4);
    case REPUTATION_AUTOPSY_FOUND_OUT:
        return -percent(count, 20);
    case REPUTATION_TROPHY:
    case REPUTATION_AWARD:
        return percent(count, amount);
    default:
        return 0;
    }
}

} // namespace

void recompute_reputation(int index, int player)
{
    Rodadezi* h = rodadezi_record(player);
    if (!h || index < 0 || index >= DISEASE_COUNT)
        return;
    if (index == 0) {
        h->reputation = reputation_of(h->reputation_sum, h->reputation_count);
    } else {
        RodadeziDisease& d = h->diseases[index];
        d.reputation = reputation_of(d.reputation_sum, d.reputation_count);
    }
}

int32_t apply_reputation_event(int condition, int type, int bucket, int player, int32_t amount)
{
    Rodadezi* h = rodadezi_record(player);
    if (!h || condition < 0 || condition >= DISEASE_COUNT)
        return 0;
    const bool on_condition = condition != 0;
    const int64_t count = type == REPUTATION_RESEARCH_FIRST && on_condition ? h->diseases[condition].reputation_count
                                                                            : h->reputation_count;
    const int64_t change = sum_change(type, count, amount);
    // Only REPUTATION_PATIENT_COUNTED grows the counts, and its sum change is 0 through the
    // default case.
    const int32_t step = type == REPUTATION_PATIENT_COUNTED ? 1 : 0;
    if (h->player_type == PLAYER_HUMAN) {
        if (on_condition) {
            RodadeziDisease& d = h->diseases[condition];
            d.reputation_sum = wrap_add(d.reputation_sum, change);
            d.reputation_count = wrap_add(d.reputation_count, step);
            recompute_reputation(condition, player);
        }
        h->reputation_sum = wrap_add(h->reputation_sum, change);
        h->reputation_count = wrap_add(h->reputation_count, step);
        recompute_reputation(0, player);
    } else if (h->player_type == PLAYER_COMPUTER) {
        // When computer_bucket gives no bucket, the event has no effect on the sums.
        if (ComputerBucket* b = computer_bucket(player, bucket)) {
            if (on_condition) {
                b->disease_sum[condition] = wrap_add(b->disease_sum[condition], change);
                b->disease_count[condition] = wrap_add(b->disease_count[condition], step);
            }
            b->reputation_sum = wrap_add(b->reputation_sum, change);
            b->reputation_count = wrap_add(b->reputation_count, step);
        }
    }
    return on_condition ? recompute_charge(condition, player) : 0;
}
