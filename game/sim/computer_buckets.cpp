/*
 * Locates one player's bucket for one month in the shared area, where each player's twelve months
 * lie in a row.
 */
#include "game/sim/computer_buckets.h"

#include "game/core/memory_areas.h"
#include "game/core/players.h"

ComputerBucket* computer_bucket(int player, int month)
{
    uint8_t* area = area_data(AREA_COMPUTERBUCKETS);
    if (!area || player < 0 || player >= MAX_PLAYERS || month < 0 || month >= COMPUTER_BUCKET_MONTHS)
        return nullptr;
    // Player 2, month 5 is bucket 2 * 12 + 5 = 29, starting at byte 11,600.
    const size_t index = static_cast<size_t>(player) * COMPUTER_BUCKET_MONTHS + static_cast<size_t>(month);
    return reinterpret_cast<ComputerBucket*>(area) + index;
}
