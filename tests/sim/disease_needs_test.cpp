/*
 * Tests check_disease_needs, which works out what a hospital lacks to treat one condition and
 * writes it into a shared DiseaseNeeds block that disease_needs() reads back. Each test sets up
 * the world through the HospitalTest fixture: disease rows, object availability, room list heads
 * and staff qualification counts. It then runs the check and reads the block's fields. Every call
 * starts from an emptied block, so only the latest check's findings are visible. Qualification
 * bits are read from the condition's expertise row, which the tests overwrite to pick which staff
 * are asked for.
 */
#include <gtest/gtest.h>

#include "game/sim/disease_needs.h"
#include "game/sim/level_tables.h"
#include "game/world/staff_calls.h"
#include "tests/sim/hospital_fixture.h"

namespace {

constexpr int DRUG_CONDITION = 11;     // a nurse in the pharmacy (room kind 11)
constexpr int SURGICAL_CONDITION = 19; // two surgeons in the theatre (room kind 10), the ward first
constexpr int PSYCHIATRIC_CONDITION = 22;
// The disease row whose treatable flag stands in for the ward step: setting it clears no_ward and
// no_nurse for the surgical condition even with no ward room and no nurse.
constexpr int WARD_ROW = 42;

struct DiseaseNeedsTest : HospitalTest {
    // Writes a head count into the staff list for one qualification bit. Zero means the hospital
    // has nobody with that bit.
    static void staff(int bit, uint16_t count) { set_list_head(0, LIST_STAFF_COUNT + bit, count); }
    // Any non-zero head marks the hospital as having a room of that kind. Writing 0 back removes
    // it, as the ward test does.
    static void room(int kind) { set_list_head(0, LIST_FIRST_ROOM + kind, 7); }
    static const DiseaseNeeds& needs() { return disease_needs(); }
};

TEST_F(DiseaseNeedsTest, ATreatableConditionReportsOnlyThat)
{
    h->diseases[DRUG_CONDITION].treatable = 1;
    h->diseases[DRUG_CONDITION].cure_percentage = 73;
    // The second argument is the player index. 0 is the local hospital set up by the fixture.
    check_disease_needs(DRUG_CONDITION, 0); // no room, no staff, nothing else
    EXPECT_EQ(needs().treatable, 1);
    EXPECT_EQ(needs().cure_percentage, 73);
    EXPECT_EQ(needs().missing_room_kind, 0);
    EXPECT_EQ(val(needs().staff_mask), 0);
    EXPECT_EQ(needs().no_ward, 0);

    // Not a drug: no cure percentage.
    h->diseases[SURGICAL_CONDITION].treatable = 1;
    // The cure percentage is set but should not show in the result: only the drug condition
    // reports one.
    h->diseases[SURGICAL_CONDITION].cure_percentage = 50;
    check_disease_needs(SURGICAL_CONDITION, 0);
    EXPECT_EQ(needs().treatable, 1);
    EXPECT_EQ(needs().cure_percentage, 0);
    EXPECT_EQ(needs().surgeons_missing, 0);
}

TEST_F(DiseaseNeedsTest, MissingRoomAndWhetherItCanBeBuilt)
{
    // With nothing built, the drug condition comes out untreatable and names its room kind.
    check_disease_needs(DRUG_CONDITION, 0);
    EXPECT_EQ(needs().treatable, 0);
    EXPECT_EQ(needs().missing_room_kind, 11);
    EXPECT_EQ(needs().room_kind_not_offered, 1) << "the cabinet is not available";
    // The room type's first required object decides room_kind_not_offered. Making that object kind
    // available clears the flag while the room stays missing.
    const int cabinet = room_type(11)->required[0];
    h->object_kinds[cabinet].available = 1;
    check_disease_needs(DRUG_CONDITION, 0);
    EXPECT_EQ(needs().missing_room_kind, 11);
    EXPECT_EQ(needs().room_kind_not_offered, 0);
    room(11);
    check_disease_needs(DRUG_CONDITION, 0);
    EXPECT_EQ(needs().missing_room_kind, 0);
    EXPECT_EQ(needs().room_kind_not_offered, 0);
}

TEST_F(DiseaseNeedsTest, TheFirstMissingQualificationOfTheMask)
{
    struct Case {
        uint16_t mask;
        std::vector<int> present; // qualification bits with staff
        uint16_t reported_mask;
        int missing;
    };
    // Qualification bits are checked lowest first. For 0x050 (bits 4 and 6) with nobody present, 4
    // is reported; with bit 4 staffed, 6 is reported; with both staffed, nothing is. While
    // anything is missing the whole requested mask is reported, not just the missing bit.
    const Case cases[] = {
        {0x004, {}, 0x004, 2},  {0x004, {2}, 0, 0},    {0x050, {}, 0x050, 4}, // doctor before psychiatrist
        {0x050, {4}, 0x050, 6}, {0x050, {4, 6}, 0, 0}, {0x101, {0, 4}, 0x101, 8},
    };
    for (const Case& k : cases) {
        // Clears every qualification count so that one case's staff never carries over into the
        // next.
        for (int bit = 0; bit < STAFF_QUALIFICATION_BITS; ++bit)
            staff(bit, 0);
        for (int bit : k.present)
            staff(bit, 1);
        // Overwrites the condition's expertise row, so the same condition is tested against each
        // case's mask.
        level_tables().expertise[PSYCHIATRIC_CONDITION].staff_mask = k.mask;
        check_disease_needs(PSYCHIATRIC_CONDITION, 0);
        EXPECT_EQ(val(needs().staff_mask), k.reported_mask) << k.mask;
        EXPECT_EQ(needs().missing_qualification, k.missing) << k.mask;
        EXPECT_EQ(needs().surgeons_missing, 0);
    }
}

TEST_F(DiseaseNeedsTest, SurgeonsAreCountedInPairs)
{
    struct Case {
        uint16_t listed;   // staff with the surgeon bit
        uint16_t surgeons; // the hospital's surgeon count
        int missing;
    };
    // Missing surgeons count down from a pair: 0 gives 2, 1 gives 1, and 2 or more give 0. Each
    // case sets the list count and the hospital's count to the same value.
    const Case cases[] = {{0, 0, 2}, {1, 1, 1}, {2, 2, 0}, {3, 3, 0}};
    // The mask also asks for a psychiatrist, whom nobody has: with the
    // surgeon bit set only the surgeons are checked.
    level_tables().expertise[SURGICAL_CONDITION].staff_mask = 0x60;
    // With mask 0x60 only bit 5 comes back as the reported mask (0x20), and only while surgeons
    // are missing.
    for (const Case& k : cases) {
        staff(5, k.listed);
        h->surgeons = k.surgeons;
        check_disease_needs(SURGICAL_CONDITION, 0);
        EXPECT_EQ(needs().surgeons_missing, k.missing) << k.surgeons;
        EXPECT_EQ(val(needs().staff_mask), k.missing ? 0x20 : 0) << k.surgeons;
        EXPECT_EQ(needs().missing_qualification, k.missing ? 5 : 0) << k.surgeons;
    }
}

TEST_F(DiseaseNeedsTest, AStepAfterTheWardNeedsTheWardAndANurse)
{
    // The surgical condition needs the ward step first. In an empty hospital both the ward and a
    // nurse are reported missing.
    check_disease_needs(SURGICAL_CONDITION, 0);
    EXPECT_EQ(needs().no_ward, 1);
    EXPECT_EQ(needs().no_nurse, 1);
    room(9);
    // Bit 2 is the qualification that satisfies no_nurse.
    staff(2, 1);
    check_disease_needs(SURGICAL_CONDITION, 0);
    EXPECT_EQ(needs().no_ward, 0);
    EXPECT_EQ(needs().no_nurse, 0);
    // A treatable ward settles it whatever is there.
    set_list_head(0, LIST_FIRST_ROOM + 9, 0);
    // Removes the ward and the nurse again, so only the treatable ward row can clear the flags
    // below.
    staff(2, 0);
    h->diseases[WARD_ROW].treatable = 1;
    check_disease_needs(SURGICAL_CONDITION, 0);
    EXPECT_EQ(needs().no_ward, 0);
    EXPECT_EQ(needs().no_nurse, 0);
    // A condition without the ward never asks.
    h->diseases[WARD_ROW].treatable = 0;
    check_disease_needs(DRUG_CONDITION, 0);
    EXPECT_EQ(needs().no_ward, 0);
}

TEST_F(DiseaseNeedsTest, EachCheckStartsFromAnEmptyBlock)
{
    check_disease_needs(SURGICAL_CONDITION, 0);
    EXPECT_NE(needs().surgeons_missing, 0);
    // A row index one past the expertise table yields an empty block, with no leftover from the
    // surgical check.
    check_disease_needs(EXPERTISE_ROWS, 0);
    EXPECT_EQ(needs().surgeons_missing, 0);
    EXPECT_EQ(needs().missing_room_kind, 0);
    check_disease_needs(SURGICAL_CONDITION, 0);
    // An out-of-range player index also yields an empty block, even though the same condition just
    // reported no_ward.
    check_disease_needs(SURGICAL_CONDITION, MAX_PLAYERS);
    EXPECT_EQ(needs().no_ward, 0);
}

} // namespace
