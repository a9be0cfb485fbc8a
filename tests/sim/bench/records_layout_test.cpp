// The hospital records, the books and the saved words as a saved game's
// file holds them: a field set on its own changes exactly its bytes, at its
// place in its region; a saved word survives a save and a load and moves
// the state hash.
#include <cstring>
#include <functional>

#include "game/core/interaction.h"
#include "game/shell/state_topics.h"
#include "game/sim/rat_level.h"
#include "game/sim/saved_words.h"
#include "game/sim/sim_topics.h"
#include "game/ui/panel/advisor.h"
#include "platform/byte_order.h"
#include "sim_bench.h"

namespace {

// Every test in this fixture begins on a freshly started default level, because SetUp runs the
// base bench's setup and then start(); the helpers turn two saved images into lists of byte
// offsets that can be compared directly.
struct RecordsLayout : SimBench {
    void SetUp() override
    {
        SimBench::SetUp();
        start();
    }
    // The offsets of the file's bytes that differ between two images.
    static std::vector<size_t> differing(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b)
    {
        // Only offsets present in both images are compared, so bytes past the end of the shorter
        // image are never reported; for example a = {1,2,3} and b = {1,9,3,4} give {1}.
        std::vector<size_t> at;
        for (size_t i = 0; i < a.size() && i < b.size(); ++i)
            if (a[i] != b[i])
                at.push_back(i);
        return at;
    }
    // Gives the offsets from, from+1, …, from+size-1 in ascending order, the same order
    // differing() produces, so the two vectors can be compared with EXPECT_EQ; span(10, 3) is {10,
    // 11, 12}, and a size of 0 gives an empty list.
    static std::vector<size_t> span(size_t from, size_t size)
    {
        std::vector<size_t> at;
        for (size_t i = 0; i < size; ++i)
            at.push_back(from + i);
        return at;
    }
};

// One field of the saved game: row picks the region whose start save_row_offset() gives, offset is
// where the field lies inside that region, and size is how many consecutive bytes set() must
// change and no others.
struct FieldCase {
    const char* name;
    int row;       // the save region
    size_t offset; // in the region
    size_t size;
    std::function<void()> set; // writes all-ones-but-zero bytes into the field
};

// Every value below fills its field's bytes with non-zero bytes, none of
// them the field's value after the level start.
const std::vector<FieldCase>& field_cases()
{
    // The lambdas below capture these two helpers by value, so each case can look up its player's
    // record when set() runs.
    auto hospital = [](int p) -> Rodadezi& { return *rodadezi_record(p); };
    // Player records lie back to back in the region, so player p's field sits p whole records in;
    // at(2, 43) is 2 * sizeof(Rodadezi) + 43.
    auto at = [](int p, size_t offset) { return static_cast<size_t>(p) * sizeof(Rodadezi) + offset; };
    // The table is built once, on the first call. Array offsets are worked out from row widths;
    // for example, insurance owed [2][11] is 69 + 4 * (2 * 12 + 11) = 209, and graph 7 row 2 month
    // 11 is 32 + 4 * (7 * 36 + 24 + 11) = 1180. The cases touch fields that do not overlap,
    // because every change carries forward into the next case's baseline.
    static const std::vector<FieldCase> cases = {
        {"name", ROW_RODADEZI, at(1, 0), 1, [=] { hospital(1).name[0] = 'Q'; }},
        {"level", ROW_RODADEZI, at(0, 41), 1, [=] { hospital(0).level = 0x77; }},
        {"in game", ROW_RODADEZI, at(2, 43), 1, [=] { hospital(2).in_game = 0x71; }},
        {"score", ROW_RODADEZI, at(0, 45), 4, [=] { hospital(0).score = 0x11223344; }},
        {"balance", ROW_RODADEZI, at(3, 53), 4, [=] { hospital(3).balance = 0x01020304; }},
        {"loan", ROW_RODADEZI, at(0, 61), 4, [=] { hospital(0).loan = 0x05060708; }},
        {"rating", ROW_RODADEZI, at(1, 65), 4, [=] { hospital(1).rating = 0x0A0B0C0D; }},
        {"insurance owed [2][11]", ROW_RODADEZI, at(0, 69 + 4 * (2 * 12 + 11)), 4,
         [=] { hospital(0).insurance_owed[2][11] = 0x0F0E0D0C; }},
        {"research points [46]", ROW_RODADEZI, at(0, 225 + 4 * 46), 4,
         [=] { hospital(0).research_points[46] = 0x21222324; }},
        {"research share [4]", ROW_RODADEZI, at(0, 433 + 2 * 4), 2,
         [=] { hospital(0).research_allocation[4] = 0x3132; }},
        {"market share", ROW_RODADEZI, at(0, 459), 2, [=] { hospital(0).market_share = 0x4142; }},
        {"entrance room [3]", ROW_RODADEZI, at(0, 463 + 6), 2, [=] { hospital(0).entrance_rooms[3] = 0x5152; }},
        {"emergency state", ROW_RODADEZI, at(0, 482), 1, [=] { hospital(0).emergency_state = 0x61; }},
        {"owned cells", ROW_RODADEZI, at(0, 497), 2, [=] { hospital(0).owned_cells = 0x7172; }},
        {"visitor due tick", ROW_RODADEZI, at(0, 499), 4, [=] { hospital(0).visitor_due_tick = 0x13141516; }},
        {"incident days left", ROW_RODADEZI, at(0, 532), 1, [=] { hospital(0).incident_days_left = 0x17; }},
        {"level start byte", ROW_RODADEZI, at(0, 533), 1, [=] { hospital(0).set_at_level_start = 0x18; }},
        {"certainty", ROW_RODADEZI, at(0, 535), 2, [=] { hospital(0).policy_certainty = 0x1920; }},
        {"send-home threshold", ROW_RODADEZI, at(0, 539), 2, [=] { hospital(0).policy_send_home_threshold = 0x2122; }},
        {"staff duty flag", ROW_RODADEZI, at(0, 543), 1, [=] { hospital(0).policy_flag = 0x23; }},
        {"condition 0's reputation", ROW_RODADEZI, at(0, 544), 4,
         [=] { hospital(0).diseases[0].reputation = 0x24252627; }},
        {"condition 46's sent home", ROW_RODADEZI, at(0, 544 + 38 * 46 + 36), 2,
         [=] { hospital(0).diseases[46].sent_home = 0x2829; }},
        {"condition 9's cure percentage", ROW_RODADEZI, at(0, 544 + 38 * 9 + 27), 1,
         [=] { hospital(0).diseases[9].cure_percentage = 0x2A; }},
        {"object kind 0's price", ROW_RODADEZI, at(0, 2330), 4,
         [=] { hospital(0).object_kinds[0].price = 0x2B2C2D2E; }},
        {"object kind 61's improvement", ROW_RODADEZI, at(0, 2330 + 14 * 61 + 13), 1,
         [=] { hospital(0).object_kinds[61].improvement = 0x2F; }},
        {"overall reputation", ROW_RODADEZI, at(0, 3198), 4, [=] { hospital(0).reputation = 0x31323334; }},
        {"patient happiness", ROW_RODADEZI, at(0, 3210), 2, [=] { hospital(0).patient_happiness = 0x3536; }},
        {"price level", ROW_RODADEZI, at(0, 3214), 2, [=] { hospital(0).price_level = 0x3738; }},
        {"heating level", ROW_RODADEZI, at(0, 3220), 1, [=] { hospital(0).heating_level = 0x39; }},
        {"machines exploded", ROW_RODADEZI, at(0, 3224), 2, [=] { hospital(0).machines_exploded = 0x3A3B; }},
        {"rat holes", ROW_RODADEZI, at(0, 3246), 1, [=] { hospital(0).rat_holes_used = 0x3C; }},
        {"rat hole 39's direction", ROW_RODADEZI, at(0, 3247 + 3 * 39 + 2), 1,
         [=] { hospital(0).rat_holes[39].direction = 0x3D; }},
        {"shots fired", ROW_RODADEZI, at(0, 3369), 2, [=] { hospital(0).shots_fired = 0x3E3F; }},
        {"repair jobs", ROW_RODADEZI, at(0, 3949), 1, [=] { hospital(0).repair_jobs[0] = 0x40; }},
        {"held thing", ROW_RODADEZI, at(0, 4596), 2, [=] { hospital(0).held_thing = 0x4142; }},
        {"rival's next action", ROW_RODADEZI, at(2, 4600), 4, [=] { hospital(2).cp_next_action_tick = 0x43444546; }},
        {"rival's task 7", ROW_RODADEZI, at(2, 4612 + 6 * 7 + 4), 2,
         [=] { std::memcpy(&hospital(2).cp_tasks[7][4], "\x47\x48", 2); }},
        {"rival's wage bill", ROW_RODADEZI, at(2, 4660), 4, [=] { hospital(2).cp_wage_bill = 0x494A4B4C; }},
        {"rival's personality", ROW_RODADEZI, at(2, 4677), 1, [=] { hospital(2).cp_personality = 0x4D; }},
        {"rival's skill of kind 4", ROW_RODADEZI, at(2, 4678 + 8), 2, [=] { hospital(2).cp_staff_skill[4] = 0x4E4F; }},
        {"open", ROW_RODADEZI, at(3, 4694), 1, [=] { hospital(3).open = 0x50; }},
        {"countdown", ROW_RODADEZI, at(3, 4695), 2, [=] { hospital(3).opening_countdown = 0x5152; }},
        {"books: staff costs", ROW_CONTROL, 0, 4, [] { control_block()->staff_costs = 0x53545556; }},
        {"books: graph 7 row 2 month 11", ROW_CONTROL, 32 + 4 * (7 * 36 + 2 * 12 + 11), 4,
         [] { control_block()->graphs[7][2][11] = 0x5758595A; }},
        {"books: brought forward", ROW_CONTROL, 1204, 4, [] { control_block()->brought_forward = 0x5B5C5D5E; }},
        {"books: statement row 0", ROW_CONTROL, 1208, 4, [] { control_block()->statement[0].amount = 0x5F606162; }},
        {"books: statement row 49's argument", ROW_CONTROL, 1208 + 8 * 49 + 7, 1,
         [] { control_block()->statement[49].argument = 0x63; }},
        {"books: year", ROW_CONTROL, 1608, 2, [] { control_block()->year = 0x6465; }},
        {"books: rows in use", ROW_CONTROL, 1614, 1, [] { control_block()->statement_rows = 0x26; }},
        {"books: month", ROW_CONTROL, 1616, 1, [] { control_block()->month = 0x67; }},
    };
    return cases;
}

// The values set are markers, not states the game reaches (a balance the
// books do not add up to, indexes past their tables): the bytes a save would
// write are compared, not files the game's own save check would stop.
TEST_F(RecordsLayout, EachFieldLiesAtItsPlaceInTheSavedGamesFile)
{
    // The image is taken once before the loop; after that each case is compared against the image
    // the previous case left, so the changes build up and each comparison shows only the newest
    // field.
    std::vector<uint8_t> before = saved_image();
    for (const FieldCase& c : field_cases()) {
        c.set();
        const std::vector<uint8_t> after = saved_image();
        // Every byte of the field has to change. A value that shared a byte with the field's
        // previous contents would leave a gap in the list; for example, "score" expects exactly
        // region start + 45 through + 48.
        EXPECT_EQ(differing(before, after), span(save_row_offset(c.row) + c.offset, c.size)) << c.name;
        // Moving the baseline forward keeps fields changed by earlier cases from showing up in
        // later comparisons.
        before = after;
    }
}

// The rows of the saved-word table: each lies at its place in regions 17 to
// 19, comes back with a load over a changed game, and has its part in the
// state hash.
TEST_F(RecordsLayout, EachSavedWordLiesAtItsPlaceSurvivesSaveAndLoadAndMovesTheHash)
{
    // This has the same shape as FieldCase, but it covers the saved-word regions (interaction,
    // awards, events, shared flags) and is checked against real save files rather than in-memory
    // images.
    const struct {
        const char* name;
        int row;
        size_t offset;
        size_t size;
        std::function<void()> set;
    } cases[] = {
        {"month index", ROW_INTERACTION, 4 + 10, 2, [] { sim_state().month_index = 0x0102; }},
        {"quake strength", ROW_INTERACTION, 4 + 2, 1, [] { sim_state().quake_strength = 0x03; }},
        {"quake amplitude", ROW_INTERACTION, 4 + 4, 1, [] { sim_state().quake_amplitude = 0x04; }},
        {"focus condition", ROW_INTERACTION, 4 + 12, 2, [] { sim_state().focus_disease = 0x0506; }},
        {"disaster start tick", ROW_INTERACTION, 18 + 5, 4, [] { disaster_state().start_tick = 0x0708090A; }},
        {"disaster rows used", ROW_INTERACTION, 18 + 11, 2, [] { disaster_state().rows_used = 0x0B0C; }},
        {"rat level's return level", ROW_INTERACTION, 31 + 10, 1, [] { rat_level_state().return_level = 0x0D; }},
        {"hire list targets [3]", ROW_INTERACTION, 42 + 10 + 6, 2, [] { hire_list().targets[3] = 0x0E0F; }},
        {"arrival interval", ROW_INTERACTION, 65 + 4, 2, [] { arrival_state().interval = 0x1011; }},
        // A saved game names rows 0..8 of the insurance table, so only the
        // word's low byte moves.
        {"insurer 2", ROW_INTERACTION, 75 + 4, 1,
         [] { level_insurers().company[2] = level_insurers().company[2] % 8 + 1; }},
        {"network criterion's deadline", ROW_INTERACTION, 81 + 8, 2, [] { net_criterion().deadline = 0x1415; }},
        {"emergency rows used", ROW_INTERACTION, 93, 4, [] { emergency_schedule().rows_used = 0x16171819; }},
        {"player 2's offer slot 1", ROW_INTERACTION, 93 + 4 + 8 * (2 * 4 + 1), 2,
         [] { emergency_schedule().offers[2][1].call = 0x1A1B; }},
        {"player 3's offers outstanding", ROW_INTERACTION, 93 + 132 + 3, 1,
         [] { emergency_schedule().offers_outstanding[3] = 0x1C; }},
        {"league table 7 entry 3", ROW_INTERACTION, 229 + 4 * (7 * 4 + 3), 4,
         [] { league_tables().entries[7][3] = 0x1D1E1F20; }},
        {"deaths at the year end", ROW_INTERACTION, 375, 1, [] { deaths_at_year_end().low_byte = 0x21; }},
        {"yearly array 5 slot 12", ROW_AWARDS, 4 * (5 * 13 + 12), 4,
         [] { awards_state().yearly.machines[12] = 0x22232425; }},
        {"yearly shots fired", ROW_AWARDS, 312 + 25, 4, [] { awards_state().statistics.shots_fired = 0x26272829; }},
        {"pending emergency's due tick", ROW_EVENTS, 0, 4, [] { event_state().pending.due_tick = 0x2A2B2C2D; }},
        {"pending emergency's percentage", ROW_EVENTS, 9, 1, [] { event_state().pending.percentage = 0x2E; }},
        {"shared flag word", ROW_SHARED_FLAGS, 0, 4, [] { advisor_state().saved_flags = 0x2F303132; }},
    };
    // Slot 3 always holds the game as it was before the current case, and slot 4 holds it after
    // the case.
    ASSERT_TRUE(save(3));
    std::vector<uint8_t> before = saved_file(3);
    for (const auto& c : cases) {
        // The hash is read just before set(), so any change in it can be put down to this one
        // word.
        const uint32_t hash_before = state_hash();
        c.set();
        EXPECT_NE(state_hash(), hash_before) << c.name;
        ASSERT_TRUE(save(4)) << c.name;
        const std::vector<uint8_t> after = saved_file(4);
        // The comparison is made on the written files, so it checks the save path itself and not
        // only saved_image().
        EXPECT_EQ(differing(before, after), span(save_row_offset(c.row) + c.offset, c.size)) << c.name;
        // Over the game as it was before, the load brings the word back.
        ASSERT_TRUE(load(3));
        EXPECT_EQ(saved_image(), before) << c.name;
        ASSERT_TRUE(load(4));
        EXPECT_EQ(saved_image(), after) << c.name;
        // Both the in-memory baseline and slot 3 move forward together, so the next case compares
        // against a file that already holds this word's change.
        before = after;
        ASSERT_TRUE(save(3));
    }
}

// The simulation's saved words are views over the interaction block: what
// the core clears and the replay restores is what the simulation reads.
TEST_F(RecordsLayout, TheSavedWordsAreViewsOverTheInteractionBlock)
{
    // Addresses are compared as raw byte pointers, so each view's position is measured in bytes
    // from the start of the block.
    const auto* block = reinterpret_cast<const uint8_t*>(&interaction_block());
    // A 4-byte offset here matches the "4 +" in the saved-word cases above, and 375 matches the
    // "deaths at the year end" case.
    EXPECT_EQ(reinterpret_cast<const uint8_t*>(&sim_state()), block + 4);
    EXPECT_EQ(reinterpret_cast<const uint8_t*>(&deaths_at_year_end()), block + 375);
    // Non-zero values are planted before the reset so the byte scan can show that the reset
    // cleared them.
    sim_state().month_index = 77;
    emergency_schedule().offers[1][3].bonus = 900;
    reset_saved_words();
    // Words whose default is not 0: the quake's direction and the rat
    // level's two hit margins.
    const auto* direction = reinterpret_cast<const uint8_t*>(&sim_state().quake_direction);
    const auto* rat = reinterpret_cast<const uint8_t*>(&rat_level_state());
    // Only the first byte of quake_direction is exempt, because the test is an equality on a
    // single address. For the rat level the exempt range is half-open: from inner_margin up to,
    // but not including, shots_left.
    const auto not_zero = [&](const uint8_t* at) {
        return at == direction || (at >= rat + offsetof(RatLevelState, inner_margin) &&
                                   at < rat + offsetof(RatLevelState, shots_left));
    };
    // Every byte of the block is scanned; the ASSERT stops at the first non-zero byte and reports
    // its index.
    for (size_t i = 0; i < sizeof(InteractionBlock); ++i) {
        if (!not_zero(block + i)) {
            ASSERT_EQ(block[i], 0) << i;
        }
    }
    // The exempt bytes are then checked by value: each must have been set back to its default, not
    // merely cleared.
    EXPECT_EQ(sim_state().quake_direction, QUAKE_GROWING) << "each word to its default";
    EXPECT_EQ(rat_inner_margin(), 4);
    EXPECT_EQ(rat_outer_margin(), 16);
}

} // namespace
