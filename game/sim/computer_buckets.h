// The computer players' monthly buckets (*COMPUTERBUCKETS): what a rival's
// patients earn and do, gathered by the month in which it falls and booked
// into the rival's record later.
#pragma once
#include <cstddef>
#include <cstdint>

#include "game/core/rodadezi.h"

constexpr int COMPUTER_BUCKET_MONTHS = 12;

#pragma pack(push, 1)
struct ComputerBucket {
    int32_t money;
    int32_t reputation_sum;   // change of the overall sum
    int32_t reputation_count; // change of the overall count
    int32_t cures;
    int32_t deaths;
    int32_t patients;
    int32_t disease_sum[DISEASE_COUNT];
    int32_t disease_count[DISEASE_COUNT];
};
#pragma pack(pop)
static_assert(sizeof(ComputerBucket) == 400);
static_assert(offsetof(ComputerBucket, disease_sum) == 24);
static_assert(offsetof(ComputerBucket, disease_count) == 212);
static_assert(sizeof(ComputerBucket) * COMPUTER_BUCKET_MONTHS * 4 == 19200);

// Player p's bucket of month 0..11; null while the area is not taken or
// either number is outside its table.
ComputerBucket* computer_bucket(int player, int month);
