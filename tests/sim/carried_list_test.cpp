// The list a saved game carries in spare bytes, the census sums and the
// rivals' buckets: what is written reads back whole and writes again as the
// same bytes; a list the format allows but our writer never makes (the
// space filled to its last byte, the largest numbers, player 0's buckets)
// reads; bytes that are no such list leave the buckets and the census as
// they were; a list too long for the space keeps the buckets booked
// soonest.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "game/sim/carried_list.h"
#include "game/sim/census.h"
#include "game/sim/computer_buckets.h"
#include "game/sim/rivals.h"
#include "tests/sim/hospital_fixture.h"

namespace {

using Bytes = std::vector<uint8_t>;
// The default space that lists are written into and read from.
constexpr size_t SPACE = 612;

struct BucketList : HospitalTest {
    void SetUp() override
    {
        HospitalTest::SetUp();
        clear_computer_buckets();
    }
    // Copies the whole bucket array as bytes, from player 0's month 0 on, so a read can be
    // compared with the earlier state in one check.
    static Bytes all_buckets()
    {
        const auto* b = reinterpret_cast<const uint8_t*>(computer_bucket(0, 0));
        return Bytes(b, b + sizeof(ComputerBucket) * COMPUTER_BUCKET_MONTHS * MAX_PLAYERS);
    }
    static Bytes written(int month, size_t space = SPACE, bool* whole = nullptr)
    {
        // The space starts as 0xEE so that any byte the writer leaves alone would show; each
        // comparison with zeros or with an earlier list relies on the writer setting all of it.
        Bytes list(space, 0xEE);
        // The result says whether every bucket fitted; it comes back through whole when that
        // pointer is given.
        const bool w = write_carried_list(list.data(), list.size(), month);
        if (whole)
            *whole = w;
        return list;
    }
    // A bucket with something in every field.
    static void fill(int player, int month, int32_t seed)
    {
        ComputerBucket& b = *computer_bucket(player, month);
        b.money = seed * 1000;
        b.reputation_sum = -seed;
        b.reputation_count = seed + 2;
        b.cures = seed;
        b.deaths = 1;
        b.patients = seed + 2;
        b.disease_sum[1] = seed;
        b.disease_count[1] = 0;
        b.disease_sum[46] = 0;
        b.disease_count[46] = seed;
        b.disease_sum[seed % 40 + 3] = -2;
    }
};

TEST_F(BucketList, WhatIsWrittenReadsBackWholeAndWritesAgainAsTheSameBytes)
{
    fill(1, 4, 3);
    fill(1, 5, 7);
    fill(3, 4, 11);
    fill(2, 0, 200000);
    // INT32_MIN in the last month of another rival checks that the extreme money value survives
    // the round trip.
    computer_bucket(3, 11)->money = INT32_MIN;
    const Bytes buckets = all_buckets();
    bool whole = false;
    Bytes list = written(4, SPACE, &whole);
    ASSERT_TRUE(whole);
    EXPECT_EQ(list[0], 0x80 | 1 << 4 | 4) << "the month booked next first";
    // Clearing before the read shows that the buckets come from the list alone; the rewrite must
    // then match byte for byte.
    clear_computer_buckets();
    ASSERT_TRUE(read_carried_list(list.data(), list.size(), 4));
    EXPECT_EQ(all_buckets(), buckets);
    EXPECT_EQ(written(4), list);

    // The census sums come first; the rest of the block is the next pass's.
    CensusStats& census = census_stats();
    census.staff_happiness = 700;
    census.medical_staff = 4;
    census.patient_happiness = 9000;
    census.patients = 31;
    census.waiting_time = 65535;
    census.machine_wear = 0xFFFFFFF0u;
    census.machines = 2;
    census.consultants = 1;
    // With census sums set, the list starts with the census head 0xC0, ahead of the buckets.
    list = written(4);
    EXPECT_EQ(list[0], 0xC0);
    census_stats_reset();
    // Both this field, set after the reset, and the consultants read back as 0. The read replaces
    // the census, and only the sums the list carries come back.
    census.doctors_cracked_up = 3;
    ASSERT_TRUE(read_carried_list(list.data(), list.size(), 4));
    EXPECT_EQ(+census.staff_happiness, 700);
    EXPECT_EQ(+census.waiting_time, 65535);
    EXPECT_EQ(+census.machine_wear, 0xFFFFFFF0u);
    EXPECT_EQ(+census.machines, 2);
    EXPECT_EQ(+census.consultants, 0);
    EXPECT_EQ(+census.doctors_cracked_up, 0);
    EXPECT_EQ(all_buckets(), buckets);
    EXPECT_EQ(written(4), list);
    // Cleared so that no census leads the lists written below.
    census_stats_reset();

    clear_computer_buckets();
    // No buckets and no census give a list of zeros only, with the 0xEE bytes overwritten too.
    EXPECT_EQ(written(9), Bytes(SPACE, 0)) << "nothing to carry: all zero, as a file from before";
    ASSERT_TRUE(read_carried_list(list.data(), 0, 4)) << "no space, no list";
    const Bytes zeros(SPACE, 0);
    // An all-zero space reads as a list holding nothing, so the bucket just filled is cleared.
    fill(1, 1, 1);
    ASSERT_TRUE(read_carried_list(zeros.data(), zeros.size(), 4));
    EXPECT_EQ(all_buckets(), Bytes(all_buckets().size(), 0));
}

// Lists built by hand: player 0's month 2 holding money 300 and condition
// 5's count +1, then what each case changes.
TEST_F(BucketList, TheReaderTakesWhatTheFormatAllowsAndNothingElse)
{
    const Bytes entry = {0x82, 0xD8, 0x04, 0, 0, 0, 0, 0, 0x20, 0, 0, 0, 0, 0, 0x00, 0x02};
    // Appends more to entry and pads with zeros up to space; when the space is smaller than the
    // bytes, they are left unpadded.
    const auto with = [&](Bytes more, size_t space = SPACE) {
        Bytes list = entry;
        list.insert(list.end(), more.begin(), more.end());
        list.resize(std::max(space, list.size()), 0);
        return list;
    };
    // Places another entry ahead of entry; the reader refuses this order, as its case shows.
    const auto later_then_entry = [&] {
        Bytes list = {0x83, 0x02, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
        list.insert(list.end(), entry.begin(), entry.end());
        list.resize(SPACE, 0);
        return list;
    };
    struct Case {
        const char* what;
        Bytes list;
        bool taken;
    };
    // Puts the census bytes ahead of entry, the only place a census is taken.
    const auto census_then = [&](Bytes census) {
        census.insert(census.end(), entry.begin(), entry.end());
        census.resize(SPACE, 0);
        return census;
    };
    const Case cases[] = {
        {"one entry", with({}), true},
        {"the census first", census_then({0xC0, 0x02, 0, 0, 0, 0, 0, 0}), true},
        {"a census of nothing", census_then({0xC0, 0, 0, 0, 0, 0, 0, 0}), false},
        {"a census number past its field", census_then({0xC0, 0, 0, 0, 0, 0, 0, 0xB0, 0x04}), false},
        {"the space filled to its last byte", with({}, entry.size()), true},
        {"a second entry of a later month", with({0x93, 0x02, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}), true},
        {"a number of five bytes", with({0x93, 0xFF, 0xFF, 0xFF, 0xFF, 0x0F, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}), true},
        {"a number longer than its value needs", with({0x93, 0x82, 0x00, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}), false},
        {"a number of six bytes", with({0x93, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}),
         false},
        {"a number past 32 bits", with({0x93, 0xFF, 0xFF, 0xFF, 0xFF, 0x1F, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}), false},
        {"an entry of nothing", with({0x93, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}), false},
        {"a condition without change", with({0x93, 0, 0, 0, 0, 0, 0, 0x01, 0, 0, 0, 0, 0, 0, 0}), false},
        {"condition 47", with({0x93, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x80, 0x02, 0x02}), false},
        {"the same entry twice", with(entry), false},
        {"an earlier month after a later one", later_then_entry(), false},
        {"month 12", with({0x9C, 0x02, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}), false},
        {"a head without its top bit", with({0x13, 0x02, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}), false},
        {"a head with bit 6 set", with({0xD3, 0x02, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}), false},
        {"a byte after the end", with({0x00, 0x00, 0x07}), false},
        {"an entry cut short by the space", Bytes(entry.begin(), entry.end() - 1), false},
        {"the census after a bucket", with({0xC0, 0x02, 0, 0, 0, 0, 0, 0}), false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        clear_computer_buckets();
        // Marks a bucket and a census field that entry never touches. A refused list can then be
        // seen to change nothing, and a taken one to replace everything.
        computer_bucket(3, 7)->money = 99; // what a refused list leaves alone
        census_stats().machines = 7;
        const Bytes before = all_buckets();
        // Month 2, the month entry holds, is the month the list is read from.
        ASSERT_EQ(read_carried_list(k.list.data(), k.list.size(), 2), k.taken);
        if (!k.taken) {
            EXPECT_EQ(all_buckets(), before);
            EXPECT_EQ(+census_stats().machines, 7);
            continue;
        }
        // A taken list replaces the census too, and none of these lists sets machines.
        EXPECT_EQ(+census_stats().machines, 0);
        EXPECT_EQ(+computer_bucket(0, 2)->money, 300);
        EXPECT_EQ(+computer_bucket(0, 2)->disease_count[5], 1);
        EXPECT_EQ(+computer_bucket(3, 7)->money, 0) << "the list is all the buckets hold";
        // Writing the read buckets back into the same space gives the same bytes, so every list
        // taken here is one the writer could have made.
        EXPECT_EQ(written(2, k.list.size()), k.list);
    }
}

// More than the space holds: the months booked soonest are kept whole, the
// rest left out.
TEST_F(BucketList, AListTooLongForItsSpaceKeepsTheBucketsBookedSoonest)
{
    // Every rival and month gets money and all disease counts from 1 on, far more than 612 bytes
    // hold; player 0 is left empty.
    for (int m = 0; m < COMPUTER_BUCKET_MONTHS; ++m)
        for (int p = 1; p < MAX_PLAYERS; ++p) {
            ComputerBucket& b = *computer_bucket(p, m);
            b.money = 1000 + m;
            for (int c = 1; c < DISEASE_COUNT; ++c)
                b.disease_count[c] = c;
        }
    const Bytes buckets = all_buckets();
    bool whole = true;
    const Bytes list = written(10, SPACE, &whole);
    EXPECT_FALSE(whole);
    clear_computer_buckets();
    ASSERT_TRUE(read_carried_list(list.data(), list.size(), 10));
    // In the list's order (months from 10 on, rivals in turn): some whole,
    // then none.
    int kept = 0;
    int left_out = 0;
    for (int m = 10; m < 10 + COMPUTER_BUCKET_MONTHS; ++m)
        for (int p = 1; p < MAX_PLAYERS; ++p) {
            // This is the byte offset of rival p's month m % 12 in all_buckets(), with each
            // rival's months following one another.
            const size_t at = static_cast<size_t>(p * COMPUTER_BUCKET_MONTHS + m % 12) * sizeof(ComputerBucket);
            const ComputerBucket* b = computer_bucket(p, m % 12);
            // A bucket equal to its old bytes was kept; the check below fails if any bucket is
            // kept after the first one left out.
            if (std::memcmp(b, buckets.data() + at, sizeof *b) == 0) {
                EXPECT_EQ(left_out, 0) << "month " << m % 12 << " rival " << p << " kept after one left out";
                ++kept;
            } else {
                // A bucket left out reads as cleared, because the buckets were cleared before the
                // read.
                EXPECT_EQ(+b->money, 0) << "month " << m % 12 << " rival " << p;
                ++left_out;
            }
        }
    // Both counts being above zero shows the cut falls inside the list.
    EXPECT_GT(kept, 0);
    EXPECT_GT(left_out, 0);
}

} // namespace
