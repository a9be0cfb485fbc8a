/*
 * Checks the player call table, a fixed array of PLAYER_CALLS records in which record 0 is never
 * used. Posting takes the first free record and stamps it with a sequence number above every call
 * in the table. Each player keeps one head per call kind in list slot LIST_FIRST_CALL + kind,
 * pointing at the record that leads that player's calls of that kind. The cases post, remove,
 * count, archive, restore and age calls, then inspect the records, the heads and the per-player
 * archive in player_call_state. Every case expects an empty table at start, so its first post
 * lands in record 1.
 */
#include "game/world/player_calls.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "game/core/players.h"
#include "game/core/rodadezi.h"
#include "game/world/staff_calls.h"
#include "tests/world/world_fixture.h"

namespace {

struct PlayerCallsTest : WorldTest {
    // Returns the record index that leads the player's calls of this kind, or 0 when the player
    // has none.
    static uint16_t head(int player, int kind) { return list_head(player, LIST_FIRST_CALL + kind); }
    static int kind_at(int index) { return val(player_call(index)->kind); }
    static int sequence_at(int index) { return val(player_call(index)->sequence); }
    // The table's bytes, to show an operation changed nothing.
    static std::vector<uint8_t> table_bytes()
    {
        // Copies every record, record 0 included, so a write anywhere in the table shows up as a
        // difference.
        const uint8_t* p = reinterpret_cast<const uint8_t*>(player_call_table());
        return std::vector<uint8_t>(p, p + sizeof(PlayerCall) * PLAYER_CALLS);
    }
};

TEST_F(PlayerCallsTest, PostingTakesTheFirstFreeRecordFromOneWithAGrowingSequence)
{
    // Arguments are kind, argument, countdown and player; the return is the new sequence number,
    // or 0 when the call is refused.
    const uint16_t first = post_player_call(CALL_NEW_DISEASE, 12, 15, 0);
    const uint16_t second = post_player_call(CALL_NEW_DISEASE, 13, 15, 0);
    ASSERT_NE(first, 0);
    EXPECT_EQ(second, first + 1);
    EXPECT_EQ(kind_at(1), CALL_NEW_DISEASE);
    EXPECT_EQ(val(player_call(1)->argument), 12);
    EXPECT_EQ(val(player_call(1)->countdown), 15);
    EXPECT_EQ(player_call(1)->posted, 1);
    EXPECT_EQ(player_call(1)->player, 0);
    EXPECT_EQ(player_call(0), nullptr); // record 0 is never used
    EXPECT_EQ(head(0, CALL_NEW_DISEASE), 1);

    // A freed record is taken again; the head stays the older call.
    remove_player_call(CALL_NEW_DISEASE, first, 0);
    // Removing record 1 by its sequence moves player 0's head to record 2, the remaining call.
    EXPECT_EQ(head(0, CALL_NEW_DISEASE), 2);
    // The epidemic call reuses freed record 1 but still gets the next number, second + 1; heads
    // are kept per player and kind, so player 2's epidemic head is record 1 while player 0's head
    // stays 2.
    EXPECT_EQ(post_player_call(CALL_EPIDEMIC, 1, 20, 2), second + 1);
    EXPECT_EQ(kind_at(1), CALL_EPIDEMIC);
    EXPECT_EQ(head(2, CALL_EPIDEMIC), 1);
}

TEST_F(PlayerCallsTest, AFullTableRefusesANewCallWithoutOverwritingOne)
{
    // Fills records 1 to PLAYER_CALLS - 1, leaving no free slot.
    for (int i = 1; i < PLAYER_CALLS; ++i)
        ASSERT_NE(post_player_call(CALL_PAY_CLAIM, static_cast<uint16_t>(i), 0, 1), 0) << i;
    const std::vector<uint8_t> before = table_bytes();
    // On a full table the post returns 0, the table bytes stay identical and no head is set.
    EXPECT_EQ(post_player_call(CALL_EMERGENCY_OFFER, 0, 20, 0), 0);
    EXPECT_EQ(table_bytes(), before);
    EXPECT_EQ(head(0, CALL_EMERGENCY_OFFER), 0);
}

TEST_F(PlayerCallsTest, BadKindsAndPlayersPostNothing)
{
    // Refused: kind 0, a kind above PLAYER_CALL_KINDS, and players outside 0..MAX_PLAYERS - 1;
    // afterwards no record may carry a kind.
    EXPECT_EQ(post_player_call(0, 1, 0, 0), 0);
    EXPECT_EQ(post_player_call(PLAYER_CALL_KINDS + 1, 1, 0, 0), 0);
    EXPECT_EQ(post_player_call(CALL_EPIDEMIC, 1, 0, MAX_PLAYERS), 0);
    EXPECT_EQ(post_player_call(CALL_EPIDEMIC, 1, 0, -1), 0);
    for (int i = 1; i < PLAYER_CALLS; ++i)
        EXPECT_EQ(kind_at(i), 0);
}

TEST_F(PlayerCallsTest, RemovingBySequenceOrTheFirstInTableOrder)
{
    const uint16_t a = post_player_call(CALL_UNTREATABLE_PATIENT, 100, 0, 0);
    const uint16_t b = post_player_call(CALL_UNTREATABLE_PATIENT, 200, 0, 0);
    post_player_call(CALL_UNTREATABLE_PATIENT, 300, 0, 1);
    // Removing by sequence returns the call's argument, 200 for b; a second removal of b, a
    // matching number under another player or another kind all return 0.
    EXPECT_EQ(remove_player_call(CALL_UNTREATABLE_PATIENT, b, 0), 200);
    EXPECT_EQ(remove_player_call(CALL_UNTREATABLE_PATIENT, b, 0), 0); // gone
    EXPECT_EQ(remove_player_call(CALL_UNTREATABLE_PATIENT, a, 1), 0); // another player's number
    EXPECT_EQ(remove_player_call(CALL_NEW_DISEASE, a, 0), 0);         // another kind
    // Sequence 0 removes the first call of that kind and player in table order: player 1's 300,
    // then player 0's 100, after which both heads fall to 0.
    EXPECT_EQ(remove_player_call(CALL_UNTREATABLE_PATIENT, 0, 1), 300);
    EXPECT_EQ(remove_player_call(CALL_UNTREATABLE_PATIENT, 0, 0), 100);
    EXPECT_EQ(head(0, CALL_UNTREATABLE_PATIENT), 0);
    EXPECT_EQ(head(1, CALL_UNTREATABLE_PATIENT), 0);
}

TEST_F(PlayerCallsTest, RemovingTheHeadFindsTheOldestCallAgain)
{
    post_player_call(CALL_VIP_INVITATION, 1, 20, 0); // record 1
    post_player_call(CALL_VIP_INVITATION, 2, 20, 0); // record 2
    post_player_call(CALL_VIP_INVITATION, 3, 20, 0); // record 3
    // Record 1 freed and taken by a newer call: the head goes to the oldest.
    remove_player_call(CALL_VIP_INVITATION, 0, 0);
    post_player_call(CALL_VIP_INVITATION, 4, 20, 0); // record 1 again, newest
    // Record 1 now holds the highest sequence, so the head is record 2, the oldest by sequence,
    // not record 1, the first in table order.
    EXPECT_EQ(head(0, CALL_VIP_INVITATION), 2);
    // Removing record 2 leaves record 3 (third call) and record 1 (fourth call), so the head moves
    // to 3.
    remove_player_call(CALL_VIP_INVITATION, static_cast<uint16_t>(sequence_at(2)), 0);
    EXPECT_EQ(head(0, CALL_VIP_INVITATION), 3);
}

TEST_F(PlayerCallsTest, CountingAllOfAKindOrThoseWithTheKey)
{
    struct Case {
        int kind;
        int expected; // of two calls with arguments 5 and 6, counted with key 5
    };
    // Kinds expecting 2 count every call of the player whatever its argument; the others count
    // only calls whose argument equals key 5, and player 2's call never counts because the count
    // is for player 3.
    const Case cases[] = {
        {CALL_PAY_CLAIM, 1},       {CALL_EMERGENCY_OFFER, 2}, {CALL_EPIDEMIC, 2},
        {CALL_UNTREATABLE_PATIENT, 2}, {CALL_VERDICT, 1},      {CALL_VIP_INVITATION, 1},
        {CALL_NEW_DISEASE, 1},     {CALL_PATIENT_DECISION, 2},
    };
    for (const Case& c : cases) {
        post_player_call(c.kind, 5, 0, 3);
        post_player_call(c.kind, 6, 0, 3);
        post_player_call(c.kind, 5, 0, 2); // another player's
        EXPECT_EQ(count_player_calls(c.kind, 5, 3), c.expected) << c.kind;
    }
}

TEST_F(PlayerCallsTest, ARestoredCallKeepsItsSequenceAndMayLeadAgain)
{
    // Archiving moves player 0's head call into archive[0][CALL_VERDICT] and empties record 1 and
    // the head.
    const uint16_t old = post_player_call(CALL_VERDICT, VERDICT_EMERGENCY, 20, 0);
    archive_player_call(CALL_VERDICT);
    EXPECT_EQ(kind_at(1), 0);
    EXPECT_EQ(head(0, CALL_VERDICT), 0);
    EXPECT_EQ(val(player_call_state().archive[0][CALL_VERDICT].sequence), old);

    // Record 1 is now taken, so the restored call cannot go back to where it was.
    post_player_call(CALL_EPIDEMIC, 1, 20, 0);                 // record 1
    const uint16_t newer = post_player_call(CALL_VERDICT, 2, 0, 0); // record 2
    EXPECT_GT(newer, old);
    EXPECT_EQ(head(0, CALL_VERDICT), 2);
    // The restored call lands in the first free record, 3, keeping its old sequence and argument;
    // since that sequence is below record 2's, it becomes the head.
    restore_player_call(CALL_VERDICT);
    EXPECT_EQ(kind_at(3), CALL_VERDICT);
    EXPECT_EQ(sequence_at(3), old);
    EXPECT_EQ(val(player_call(3)->argument), VERDICT_EMERGENCY);
    EXPECT_EQ(head(0, CALL_VERDICT), 3); // the older call leads
    // New numbers stay above every call in the table.
    EXPECT_GT(post_player_call(CALL_VERDICT, 2, 0, 0), newer);
}

TEST_F(PlayerCallsTest, ArchivingStopsAtTheFirstPlayerWithoutAHeadCall)
{
    // The archive pass walks players in order and stops at the first with no head call of the
    // kind.
    player_state().player_count = 4;
    for (int p = 0; p < MAX_PLAYERS; ++p)
        rodadezi_record(p)->in_game = IN_GAME;
    post_player_call(CALL_NEW_DISEASE, 9, 15, 1);
    post_player_call(CALL_NEW_DISEASE, 9, 15, 2);
    archive_player_call(CALL_NEW_DISEASE); // player 0 has none: nobody is archived
    EXPECT_EQ(count_player_calls(CALL_NEW_DISEASE, 9, 1), 1);
    EXPECT_EQ(count_player_calls(CALL_NEW_DISEASE, 9, 2), 1);
    // Player 1's archive slot stays empty, because the pass ended at player 0.
    EXPECT_EQ(val(player_call_state().archive[1][CALL_NEW_DISEASE].kind), 0);

    post_player_call(CALL_NEW_DISEASE, 9, 15, 0);
    archive_player_call(CALL_NEW_DISEASE); // 0, 1 and 2; player 3 ends the pass
    for (int p = 0; p < 3; ++p) {
        EXPECT_EQ(count_player_calls(CALL_NEW_DISEASE, 9, p), 0) << p;
        EXPECT_EQ(val(player_call_state().archive[p][CALL_NEW_DISEASE].player), p);
    }
    // Only players 0..2 had archived calls, so player 3 still has none after the restore.
    restore_player_call(CALL_NEW_DISEASE);
    for (int p = 0; p < 3; ++p)
        EXPECT_EQ(count_player_calls(CALL_NEW_DISEASE, 9, p), 1) << p;
    EXPECT_EQ(count_player_calls(CALL_NEW_DISEASE, 9, 3), 0);
}

TEST_F(PlayerCallsTest, AgingExpiresCallsWithTheirDefaultOutcomes)
{
    // The VIP expiry sets visitor_due_tick from this tick, to 5000 + 1500.
    game_clock().tick = 5000;
    Rodadezi& h = *rodadezi_record(1);
    // Set to 1 so that clearing it by the verdict's expiry can be seen.
    h.emergency_state = 1;
    post_player_call(CALL_PAY_CLAIM, 44, 0, 1);                 // never expires
    post_player_call(CALL_VIP_INVITATION, 3, 2, 1);             // in two days
    post_player_call(CALL_VERDICT, VERDICT_EMERGENCY, 1, 1);    // tomorrow
    // Day one: the verdict's countdown of 1 runs out, so record 3 is freed and emergency_state is
    // cleared; the invitation drops from 2 to 1.
    age_player_calls();
    EXPECT_EQ(kind_at(3), 0);
    EXPECT_EQ(h.emergency_state, 0);
    EXPECT_EQ(val(player_call(2)->countdown), 1);
    EXPECT_EQ(h.visitor_state, 0);
    // Day two: the invitation expires, setting visitor_due_tick to 6500 and visitor_state to 2.
    age_player_calls();
    EXPECT_EQ(kind_at(2), 0);
    EXPECT_EQ(val(h.visitor_due_tick), 5000 + 1500);
    EXPECT_EQ(h.visitor_state, 2);
    // A call posted with countdown 0 is never aged: after 100 more days the claim is still there
    // with countdown 0.
    for (int day = 0; day < 100; ++day)
        age_player_calls();
    EXPECT_EQ(kind_at(1), CALL_PAY_CLAIM);
    EXPECT_EQ(val(player_call(1)->countdown), 0);
}

TEST_F(PlayerCallsTest, AfterAnExpiryTheHeadIsTheFirstCallInTableOrder)
{
    post_player_call(CALL_NEW_DISEASE, 1, 1, 0);  // record 1, expires first
    post_player_call(CALL_NEW_DISEASE, 2, 9, 0);  // record 2
    post_player_call(CALL_NEW_DISEASE, 3, 9, 0);  // record 3
    // Record 2 is freed and then reused by the fourth, newest call, while record 1 stays the head.
    remove_player_call(CALL_NEW_DISEASE, static_cast<uint16_t>(sequence_at(2)), 0);
    post_player_call(CALL_NEW_DISEASE, 4, 9, 0);  // record 2 again, the newest
    ASSERT_EQ(head(0, CALL_NEW_DISEASE), 1);
    // When record 1 expires, the new head is the first call in table order, record 2, whereas
    // removing a head picks the oldest by sequence.
    age_player_calls();
    EXPECT_EQ(kind_at(1), 0);
    EXPECT_EQ(head(0, CALL_NEW_DISEASE), 2); // not record 3, the oldest
}

} // namespace
