/*
 * Checks the hospital's research. The tests cover how update_research splits the waiting point
 * pool among the category shares, how set_research_share refuses shares, which item
 * pick_cheapest_research chooses, and how advance_research finds and improves machines and drugs.
 * They also cover month-based object availability, researchers' point gifts, and how a
 * researcher's room is chosen. ResearchTest clears every expertise row and then opens only two
 * cure machines, one diagnosis machine and one drug, so only these rows can take points. Looping
 * tests call fresh() before each case. Advisor events pass through an interface hook into a static
 * list that tests count by kind, and TearDown restores the hooks so no later test posts into it.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <vector>

#include "game/core/players.h"
#include "game/core/random.h"
#include "game/sim/awards.h"
#include "game/sim/level_tables.h"
#include "game/sim/research.h"
#include "game/sim/screen_flags.h"
#include "game/sim/sim_state.h"
#include "game/sim/staff.h"
#include "game/sim/staff_duty.h"
#include "game/world/interface_hooks.h"
#include "game/world/object_types.h"
#include "game/world/rooms.h"
#include "game/world/staff_calls.h"
#include "game/world/things.h"
#include "tests/sim/hospital_fixture.h"

namespace {

// Expertise rows the tests give research work: two cure machines, a
// diagnosis machine and a drug.
constexpr int CURE_ROW = 20;
constexpr int CURE_ROW_2 = 21;
constexpr int DIAGNOSIS_ROW = 38;
constexpr int DRUG_ROW = 12;
// Object kinds named by the machine rows; machine() makes each one available for the level with a
// list price of 900.
constexpr int CURE_KIND = 30;
constexpr int CURE_KIND_2 = 31;
constexpr int DIAGNOSIS_KIND = 32;
// A requirement that no single update in these tests reaches, so a row set to it stays open and
// keeps taking its share.
constexpr int BIG = 1000000;

// One call of the post_advisor_event hook, kept so a test can count how many events of a kind were
// posted.
struct AdvisorEvent {
    int kind;
    int value;
};
// The hook lambda captures nothing, so it reaches this list through a function-local static that
// lives across tests; SetUp and fresh() clear it.
std::vector<AdvisorEvent>& advisor_events()
{
    static std::vector<AdvisorEvent> events;
    return events;
}

struct ResearchTest : HospitalTest {
    void SetUp() override
    {
        HospitalTest::SetUp();
        LevelTables& t = level_tables();
        // Every row starts with no research type and nothing required, so only the rows set below
        // can ever be picked.
        for (ExpertiseRow& r : t.expertise) {
            r.research_type = 0;
            r.RschReqd = 0;
        }
        machine(CURE_ROW, CURE_KIND, RESEARCH_TYPE_CURE_MACHINE, BIG);
        machine(CURE_ROW_2, CURE_KIND_2, RESEARCH_TYPE_CURE_MACHINE, BIG);
        machine(DIAGNOSIS_ROW, DIAGNOSIS_KIND, RESEARCH_TYPE_DIAGNOSIS_MACHINE, BIG);
        t.expertise[DRUG_ROW].research_type = RESEARCH_TYPE_DRUG;
        t.expertise[DRUG_ROW].object_kind = CURED_BY_DRUG;
        t.expertise[DRUG_ROW].RschReqd = BIG;
        // The drug row takes points only while its disease is known; the first test sets known to
        // 0 and the drug gets nothing.
        h->diseases[DRUG_ROW].known = 1;
        // A newly found drug starts at these values: the drug test expects a cure percentage of 60
        // and a cost of 50.
        t.gbv.StartRating = 60;
        t.gbv.StartCost = 50;
        t.gbv.RschImproveCostPercent = 10;
        t.gbv.RschImproveIncrementPercent = 5;
        t.gbv.ResearchIncrement = 3;
        t.gbv.MaxObjectStrength = 20;
        t.gbv.DrugImproveRate = 5;
        // Tiredness thresholds: a researcher above 500 gives less, and one above 800 gives less
        // still.
        t.gbv.Tired = 500;
        t.gbv.VeryTired = 800;
        // With every share at 0, nothing is researched until a test calls shares().
        for (int c = 0; c < RESEARCH_CATEGORIES; ++c)
            h->research_allocation[c] = 0;
        advisor_events().clear();
        interface_hooks().post_advisor_event = [](int kind, int value) { advisor_events().push_back({kind, value}); };
    }
    void TearDown() override
    {
        interface_hooks() = InterfaceHooks{};
        HospitalTest::TearDown();
    }
    // Turns a row into researchable work of the given type, naming the kind and the points it
    // needs. The kind is opened for the level at a list price of 900, whose third (300) is the
    // price floor checked later.
    static void machine(int row, int kind, uint8_t type, uint32_t points)
    {
        ExpertiseRow& r = level_tables().expertise[row];
        r.research_type = type;
        r.object_kind = static_cast<uint8_t>(kind);
        r.RschReqd = points;
        object_type_table().rows[kind].AvailableForLevel = 1;
        object_type_table().rows[kind].StartCost = 900;
    }
    // Sets the five shares in index order; the first test's points show that index 0 goes to cure
    // machines, 1 to diagnosis machines and 2 to drugs.
    void shares(int a, int b, int c, int d, int e)
    {
        const int s[RESEARCH_CATEGORIES] = {a, b, c, d, e};
        for (int i = 0; i < RESEARCH_CATEGORIES; ++i)
            h->research_allocation[i] = static_cast<uint16_t>(s[i]);
    }
    // The hospital's research as a level starts it, the tables kept.
    void fresh()
    {
        // Zeroes the whole per-disease points array from its offset, which relies on
        // research_points being DISEASE_COUNT int32 values inside the record.
        std::memset(reinterpret_cast<uint8_t*>(h) + offsetof(Rodadezi, research_points), 0,
                    sizeof(int32_t) * DISEASE_COUNT);
        // Default kinds, so a machine found in an earlier case is unknown again.
        for (RodadeziObjectKind& o : h->object_kinds)
            o = RodadeziObjectKind{};
        h->research_points_waiting = 0;
        awards_state_reset();
        advisor_events().clear();
    }
    int events_of(int kind) const
    {
        int n = 0;
        for (const AdvisorEvent& e : advisor_events())
            n += e.kind == kind ? 1 : 0;
        return n;
    }
};

TEST_F(ResearchTest, EachShareIsTakenOfThePoolAsTheDayBeganAndUnusedSharesComeBack)
{
    struct Case {
        const char* what;
        bool cure, diagnosis, drug;
        int32_t cure_points, diagnosis_points, drug_points, pool_left, spent;
    };
    // With 1000 waiting and shares of 40/30/30, the categories take 400, 300 and 300. A category
    // with nothing to research takes nothing, and its share stays in the pool, so 300 is left and
    // only 700 counts as spent.
    const Case cases[] = {
        {"all three at work", true, true, true, 400, 300, 300, 0, 1000},
        {"no diagnosis machine to research", true, false, true, 400, 0, 300, 300, 700},
        {"no drug to find or improve", true, true, false, 400, 300, 0, 300, 700},
        {"nothing at all", false, false, false, 0, 0, 0, 1000, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        fresh();
        shares(40, 30, 30, 0, 0);
        // Only the first cure row is ever open here, so all the cure points land on it.
        level_tables().expertise[CURE_ROW].RschReqd = k.cure ? BIG : 0;
        level_tables().expertise[CURE_ROW_2].RschReqd = 0;
        level_tables().expertise[DIAGNOSIS_ROW].RschReqd = k.diagnosis ? BIG : 0;
        h->diseases[DRUG_ROW].known = k.drug ? 1 : 0;
        h->research_points_waiting = 1000;
        update_research();
        EXPECT_EQ(+h->research_points[CURE_ROW], k.cure_points);
        EXPECT_EQ(+h->research_points[DIAGNOSIS_ROW], k.diagnosis_points);
        EXPECT_EQ(+h->research_points[DRUG_ROW], k.drug_points);
        EXPECT_EQ(+h->research_points_waiting, k.pool_left);
        EXPECT_EQ(+awards_state().statistics.research_spent, k.spent);
        // A cure or diagnosis category with nothing left is marked RESEARCH_EXHAUSTED in place of
        // its share.
        EXPECT_EQ(+h->research_allocation[0] == RESEARCH_EXHAUSTED, !k.cure);
        EXPECT_EQ(+h->research_allocation[1] == RESEARCH_EXHAUSTED, !k.diagnosis);
        EXPECT_EQ(+h->research_allocation[2], 30) << "a drug category is never marked exhausted";
    }
}

TEST_F(ResearchTest, AnExhaustedCategoryIsMarkedOnceAndItsShareNoLongerCounts)
{
    level_tables().expertise[CURE_ROW].RschReqd = 0;
    level_tables().expertise[CURE_ROW_2].RschReqd = 0;
    shares(40, 30, 30, 0, 0);
    h->research_points_waiting = 1000;
    update_research();
    // The second update finds the category already marked, so advisor event kind 3 is posted only
    // once.
    update_research();
    EXPECT_EQ(+h->research_allocation[0], RESEARCH_EXHAUSTED);
    EXPECT_EQ(events_of(3), 1);
    EXPECT_EQ(screen_flags().research_done, 1);
    // 30 + 30 + the 40 moved to improvements: the exhausted 40 no longer counts.
    set_research_share(RESEARCH_IMPROVEMENTS, 40, 0);
    EXPECT_EQ(+h->research_allocation[RESEARCH_IMPROVEMENTS], 40);
}

TEST_F(ResearchTest, AShareThatTakesTheSumAboveAHundredIsRefused)
{
    struct Case {
        int category, share;
        uint16_t expected;
    };
    // With 70 already shared, drugs at 30 make exactly 100 and are taken, while 31 would make 101
    // and the old 0 stays. A share of 255 is refused outright.
    const Case cases[] = {{RESEARCH_DRUGS, 30, 30},
                          {RESEARCH_DRUGS, 31, 0},
                          {RESEARCH_FOCUS, 255, 0},
                          {RESEARCH_CURE_MACHINES, 40, 40},
                          {RESEARCH_CURE_MACHINES, 0, 0}};
    for (const Case& k : cases) {
        shares(40, 30, 0, 0, 0);
        set_research_share(k.category, k.share, 0);
        const uint16_t before[] = {40, 30, 0, 0, 0};
        for (int c = 0; c < RESEARCH_CATEGORIES; ++c)
            EXPECT_EQ(+h->research_allocation[c], c == k.category ? k.expected : before[c])
                << "category " << k.category << " share " << k.share;
    }
    // Categories outside 0 to RESEARCH_CATEGORIES-1 change no share at all.
    for (const int outside : {-1, 5, 255}) {
        shares(10, 10, 10, 10, 10);
        set_research_share(outside, 5, 0);
        for (int c = 0; c < RESEARCH_CATEGORIES; ++c)
            EXPECT_EQ(+h->research_allocation[c], 10) << "category " << outside;
    }
}

TEST_F(ResearchTest, OfEqualCostsTheHigherRowIsResearchedFirst)
{
    // Both rows cost 700, and the higher row, 21, wins; dropping row 20 to 699 makes it the
    // cheaper one.
    level_tables().expertise[CURE_ROW].RschReqd = 700;
    level_tables().expertise[CURE_ROW_2].RschReqd = 700;
    EXPECT_EQ(pick_cheapest_research(0, RESEARCH_CURE_MACHINES), CURE_ROW_2);
    level_tables().expertise[CURE_ROW].RschReqd = 699;
    EXPECT_EQ(pick_cheapest_research(0, RESEARCH_CURE_MACHINES), CURE_ROW);
    shares(100, 0, 0, 0, 0);
    h->research_points_waiting = 699;
    // All 699 waiting points go to cure machines, which is just enough to find CURE_KIND. Its cost
    // comes off the row's points, leaving 0, and posts advisor event 5.
    update_research();
    EXPECT_EQ(+h->object_kinds[CURE_KIND].available, 1);
    EXPECT_EQ(+h->object_kinds[CURE_KIND_2].available, 0);
    EXPECT_EQ(+h->research_points[CURE_ROW], 0) << "the cost is taken from the gathered points";
    EXPECT_EQ(events_of(5), 1);
    // CURE_KIND is now found and CURE_KIND_2 has left the level, so no cure machine is left and 0
    // is returned.
    object_type_table().rows[CURE_KIND_2].AvailableForLevel = 0;
    EXPECT_EQ(pick_cheapest_research(0, RESEARCH_CURE_MACHINES), 0) << "kinds not in the level are left alone";
}

TEST_F(ResearchTest, AMachinesPointsGoToTheFirstRowNamingItsKind)
{
    // Points sent for row 21 land on row 20, the first row naming the kind, and the category's
    // research_needed records that row's 500.
    level_tables().expertise[CURE_ROW_2].object_kind = CURE_KIND; // both rows name one machine
    level_tables().expertise[CURE_ROW].RschReqd = 500;
    advance_research(0, CURE_ROW_2, 200, RESEARCH_CURE_MACHINES);
    EXPECT_EQ(+h->research_points[CURE_ROW], 200);
    EXPECT_EQ(+h->research_points[CURE_ROW_2], 0);
    EXPECT_EQ(+h->research_needed[RESEARCH_CURE_MACHINES], 500);
    // 200 + 300 reaches the 500 needed and the machine becomes available.
    advance_research(0, CURE_ROW_2, 300, RESEARCH_CURE_MACHINES);
    EXPECT_EQ(+h->object_kinds[CURE_KIND].available, 1);
}

TEST_F(ResearchTest, ADrugIsFoundThenImprovedUntilFullAndCheap)
{
    level_tables().expertise[DRUG_ROW].RschReqd = 100;
    RodadeziDisease& d = h->diseases[DRUG_ROW];
    // Exactly the 100 required finds the drug: it becomes treatable with the starting rating and
    // cost, and advisor event 6 is posted.
    advance_research(0, DRUG_ROW, 100, RESEARCH_DRUGS);
    EXPECT_EQ(+d.treatable, 1);
    EXPECT_EQ(+d.cure_percentage, 60);
    EXPECT_EQ(+d.drug_cost, 50);
    EXPECT_EQ(events_of(6), 1);
    EXPECT_EQ(pick_cheapest_research(0, RESEARCH_DRUGS), 0) << "nothing left to find";
    // Improvements follow until the drug is at 100 %; each makes it better.
    for (int i = 0; i < 200 && d.cure_percentage < 100; ++i) {
        const int cure = d.cure_percentage;
        const int cost = d.drug_cost;
        // Each BIG call is one improvement step, which must raise the cure percentage or lower the
        // cost, never taking the cost below 10 or the cure above 100.
        advance_research(0, DRUG_ROW, BIG, RESEARCH_DRUGS);
        EXPECT_TRUE(d.cure_percentage > cure || d.drug_cost < cost);
        EXPECT_GE(+d.drug_cost, 10);
        EXPECT_LE(+d.cure_percentage, 100);
    }
    EXPECT_EQ(+d.cure_percentage, 100);
    d.drug_cost = 10;
    // Once the drug is at 100 % and cost 10 nothing remains, so research_cost gives 0 for it.
    EXPECT_EQ(research_cost(0, DRUG_ROW, RESEARCH_CATEGORIES), 0) << "a drug at 100 % and cost 10 is done";
    h->research_allocation[RESEARCH_DRUGS] = 100;
    h->research_points_waiting = 5000;
    // The whole drug share finds nothing to do, so all 5000 points stay in the pool.
    update_research();
    EXPECT_EQ(+h->research_points_waiting, 5000) << "its points come back";
    EXPECT_EQ(+d.cure_percentage, 100);
    EXPECT_EQ(+d.drug_cost, 10);
}

TEST_F(ResearchTest, EveryThirdImprovementOfAMachineChangesNothingButCounts)
{
    struct Case {
        uint8_t level;
        uint16_t strength;
        int32_t price;
    };
    // Strength 10 + 3 at level 2; the price 7/8 rounded down to tens, not
    // below a third of 900, at level 4.
    const Case cases[] = {{0, 10, 1000}, {2, 13, 1000}, {4, 10, 870},  {6, 10, 1000},
                          {8, 13, 1000}, {10, 10, 870}, {12, 10, 1000}};
    for (const Case& k : cases) {
        RodadeziObjectKind& o = h->object_kinds[CURE_KIND];
        o = RodadeziObjectKind{};
        o.available = 1;
        o.improvement = k.level;
        o.strength = 10;
        o.price = 1000;
        h->research_points[CURE_ROW] = 0;
        level_tables().expertise[CURE_ROW].RschReqd = 100;
        advance_research(0, CURE_ROW, BIG, RESEARCH_IMPROVEMENTS);
        EXPECT_EQ(+o.improvement, k.level + 2) << int(k.level);
        EXPECT_EQ(+o.strength, k.strength) << int(k.level);
        EXPECT_EQ(+o.price, k.price) << int(k.level);
    }
    RodadeziObjectKind& o = h->object_kinds[CURE_KIND];
    o.improvement = 4;
    o.price = 320;
    // 320 × 7/8 is 280, which is lifted to 300, a third of the 900 list price.
    advance_research(0, CURE_ROW, BIG, RESEARCH_IMPROVEMENTS);
    EXPECT_EQ(+o.price, 300) << "never below a third of the list price";
    o.improvement = RESEARCH_MAX_IMPROVEMENT;
    // At the improvement limit a machine needs no more research.
    EXPECT_EQ(research_cost(0, CURE_ROW, RESEARCH_IMPROVEMENTS), 0);
}

TEST_F(ResearchTest, ObjectsBecomeAvailableByTheirMonthButNeverAtMonthZero)
{
    // With month index 30, a kind opens when its available_month equals it; month 0 never opens,
    // and month 31 has not come yet.
    sim_state().month_index = 30;
    h->object_kinds[CURE_KIND].available_month = 0;
    h->object_kinds[CURE_KIND_2].available_month = 30;
    h->object_kinds[DIAGNOSIS_KIND].available_month = 31;
    update_object_availability();
    EXPECT_EQ(+h->object_kinds[CURE_KIND].available, 0);
    EXPECT_EQ(+h->object_kinds[CURE_KIND_2].available, 1);
    EXPECT_EQ(+h->object_kinds[DIAGNOSIS_KIND].available, 0);
    // Only the one kind opened, so advisor event 9 is posted once.
    EXPECT_EQ(events_of(9), 1);
}

TEST_F(ResearchTest, ResearchersGiveLessWhenTiredAndCrackedUpDoctorsTakeAway)
{
    struct Case {
        int tiredness;
        bool cracked;
        int32_t start, pool;
    };
    // A rested researcher with skill 40 turns 100 points into 140; past Tired the gift is 120, and
    // past VeryTired it is 110. A cracked-up doctor takes 70 away, or 55 when very tired, and a
    // pool of 30 stops at 0 rather than going below it.
    const Case cases[] = {{0, false, 0, 140},   {501, false, 0, 120},   {801, false, 0, 110},
                          {0, true, 1000, 930}, {801, true, 1000, 945}, {0, true, 30, 0}};
    for (const Case& k : cases) {
        const int staff = allocate_thing(0);
        // A slot must be allocated, since each case fills and deletes its own staff member.
        ASSERT_NE(staff, 0);
        Thing* t = thing_record(staff);
        t->kind = THING_STAFF;
        t->sub_kind = 1;
        t->owner = 0;
        t->staff.skill = 40;
        t->staff.tiredness = static_cast<int16_t>(k.tiredness);
        t->staff.cracked_up = k.cracked ? 1 : 0;
        h->research_points_waiting = k.start;
        add_research_points(static_cast<uint16_t>(staff), 100);
        EXPECT_EQ(+h->research_points_waiting, k.pool) << k.tiredness << " " << k.cracked;
        delete_thing(staff);
    }
}

// Research rooms for a researcher: objects of the kinds given and staff
// linked into each room as the world links them.
struct ResearchRoomTest : HospitalTest {
    // Each object is pushed onto the front of the room's object list, linked through next_object.
    static void objects(Room& r, std::initializer_list<int> kinds)
    {
        for (int kind : kinds) {
            const uint16_t o = put_thing(THING_OBJECT, 60, 60);
            thing_record(o)->sub_kind = static_cast<uint8_t>(kind);
            thing_record(o)->object.next_object = r.first_object;
            r.first_object = o;
        }
    }
    // A qualified doctor and researcher of the given thing kind. A room of 0 leaves the person
    // outside every room; otherwise they are pushed onto the front of the room's occupant list.
    static uint16_t person(int kind, uint16_t room, int owner = 0)
    {
        const uint16_t t = put_thing(kind, 61, 61);
        Thing& p = *thing_record(t);
        p.owner = static_cast<uint8_t>(owner);
        p.sub_kind = STAFF_DOCTOR;
        p.staff.qualifications = QUALIFIED_DOCTOR | QUALIFIED_RESEARCHER;
        if (Room* r = room ? room_record(room) : nullptr) {
            p.room = room;
            p.next_in_room = r->first_occupant;
            r->first_occupant = t;
        }
        return t;
    }
    static Room& research_room(int index, int owner = 0)
    {
        return make_room(index, ROOM_KIND_RESEARCH, owner, 2 * index, 4, 2, 2);
    }
};

TEST_F(ResearchRoomTest, FromOutsideTheRoomWithMostResearchObjectsLessStaffIsChosen)
{
    // Only kinds 40, 41, 55, 1 and 2 count as research objects. A room's score is its count less
    // the staff inside it, and another player's rooms or rooms of other kinds are not weighed.
    objects(research_room(2), {55, 1, 2});                // 3, with one inside: 2
    objects(research_room(3), {40, 41, 55, 1});           // 4
    objects(research_room(4), {40, 41, 55, 2});           // 4 as well: the first stays
    objects(research_room(5), {43, 44, 45, 50});          // none of the kinds: 0
    objects(research_room(6, 1), {40, 41, 55, 1, 2, 40}); // another player's
    objects(make_room(7, ROOM_KIND_GP_OFFICE, 0, 40, 4, 3, 3), {40, 41, 55, 1, 2, 1});
    person(THING_STAFF, 2);
    person(THING_PATIENT, 3); // a patient inside is no staff
    const uint16_t researcher = person(THING_STAFF, 0);
    const RandomState before = random_state();
    // Room 3 scores 4, ties with room 4 and comes first. The choice is made without drawing a
    // random number.
    EXPECT_EQ(choose_research_room(researcher), 3);
    EXPECT_EQ(random_state().main_seed, before.main_seed) << "no number drawn";
    // Staff in room 3 tip the choice to room 4, where he is sent: his work
    // left, the machines' duty after the walk, leaving should it fail.
    person(THING_STAFF, 3);
    // Room 3 now scores 3, so room 4 wins.
    EXPECT_EQ(choose_research_room(researcher), 4);
    // Sending sets the room on the way and the state after arrival (machine duty), plus the state
    // to take if the walk fails (leaving the room).
    ASSERT_EQ(send_researcher_to_research_room(researcher), 1);
    const Thing& sent = *thing_record(researcher);
    EXPECT_EQ(+sent.room_on_way, 4);
    EXPECT_EQ(sent.return_state, STAFF_MACHINE_DUTY);
    EXPECT_EQ(sent.fail_state, STAFF_STATE_LEAVE_ROOM);
    const uint16_t doctor = person(THING_STAFF, 0);
    thing_record(doctor)->staff.qualifications = QUALIFIED_DOCTOR;
    EXPECT_EQ(send_researcher_to_research_room(doctor), 0) << "only a researcher";
    EXPECT_EQ(+thing_record(doctor)->room_on_way, 0);
    // Nothing but rooms being rebuilt or of other kinds: none.
    for (int i : {2, 3, 4, 5})
        room_record(i)->awaiting_clear = 1;
    EXPECT_EQ(choose_research_room(researcher), 0);
    EXPECT_EQ(choose_research_room(person(THING_PATIENT, 0)), 0) << "no staff member";
}

TEST_F(ResearchRoomTest, FromAResearchRoomAnotherIsDrawnAmongTheFirstThirty)
{
    // A researcher already in room 1 draws one random number and picks among rooms 2 up to LAST-1;
    // room LAST, though best furnished, is never a candidate.
    constexpr int LAST = RESEARCH_ROOM_CANDIDATES + 2;
    for (int i = 1; i <= LAST; ++i)
        research_room(i);
    objects(*room_record(LAST), {40, 41, 55, 1, 2});
    const uint16_t researcher = person(THING_STAFF, 1);
    std::vector<int> drawn(LAST + 1, 0);
    // Six hundred different seeds, enough for every candidate room to be drawn at least once.
    for (uint32_t seed = 1; seed <= 600; ++seed) {
        random_state().main_seed = seed * 2654435761u;
        const uint32_t before = random_state().main_seed;
        const uint16_t room = choose_research_room(researcher);
        ASSERT_GE(room, 2) << "never his own room";
        ASSERT_LT(room, LAST) << "the 32nd room is not weighed, however well furnished";
        EXPECT_NE(random_state().main_seed, before) << "one number drawn";
        ++drawn[room];
    }
    for (int i = 2; i < LAST; ++i)
        EXPECT_GT(drawn[i], 0) << i;
    // Alone in the only research room: nowhere to go, nothing drawn.
    for (int i = 2; i <= LAST; ++i)
        room_record(i)->kind = 0;
    const uint32_t before = random_state().main_seed;
    EXPECT_EQ(choose_research_room(researcher), 0);
    EXPECT_EQ(random_state().main_seed, before);
}

} // namespace
