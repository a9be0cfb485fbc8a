#include "game/sim/reputation.h"

#include <cstdint>

#include "game/core/rodadezi.h"

namespace {

int32_t reputation_of(int32_t sum, int32_t count)
{
    if (count <= 0)
        return 500;
    const int64_t r = static_cast<int64_t>(sum) * 500 / count;
    return static_cast<int32_t>(r < 0 ? 0 : r > 1000 ? 1000 : r);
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
