// The events' fax messages: each text builder's lines from its message's
// texts and the hospital's record, and the answers each message sends.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/core/players.h"
#include "game/core/rodadezi.h"
#include "game/sim/emergencies.h"
#include "game/sim/event_state.h"
#include "game/sim/level_tables.h"
#include "game/sim/screen_flags.h"
#include "game/ui/screens/fax.h"
#include "game/ui/screens/fax_event_texts.h"
#include "game/world/interface_hooks.h"
#include "game/world/player_calls.h"
#include "ui_fixture.h"

namespace {

// Index of the only named condition, "Sniffles", in section 3.
constexpr int ILLNESS = 16;

struct FaxEventTexts : UiTest {
    // Static, so the captureless answer hook can record into it.
    static inline std::vector<int> answers;

    void SetUp() override
    {
        UiTest::SetUp();
        // Lists in the order the message types take them; every text shows
        // its number and the values it is given.
        const std::vector<std::vector<std::string>> lists = {
            {"Accept", "Refuse", "!", "HEAD %s", "%d with %s", "DRUG %s %d", "EQUIPPED", "NEED %s %s", "NEED %s",
             "NEED STAFF %s", "UNKNOWN", "BONUS %d", "H0", "H1", "H2", "H3"},
            {"Close", "!", "MONEY %d %d", "SAVED %d %d"},
            {"Send home", "!", "call"},
            {"Close", "!", "call"},
            {"Declare", "Cover up", "!", "OUTBREAK %s", "FINE %d", "E2", "E3"},
            {"Close", "!", "FOUND %s", "F1", "CLEAN %s", "C3", "PAID %d", "FINED %d", "NAMED %d", "CLOSED"},
            {"Welcome", "Decline", "!", "VISIT %s"},
            {"Close", "!",  "AT %s", "BY %s", "GIFT %d", "GOOD", "BAD", "R0",  "R1",  "R2",  "R3",
             "R4",    "R5", "R6",    "R7",    "R8",      "R9",   "R10", "R11", "R12", "R13", "R14"},
            {"Close", "!", "patient"},
        };
        // Section 43 is a head of three entries, followed by each list and then a "." entry, so
        // text numbers run on from one message to the next.
        std::vector<std::string> s = {"code", "..", "."};
        for (const auto& l : lists) {
            s.insert(s.end(), l.begin(), l.end());
            s.push_back(".");
        }
        std::vector<std::string> conditions(40, "");
        conditions[ILLNESS] = "Sniffles";
        set_texts({{43, s}, {3, conditions}, {40, {"the Mayor", "a Star", "a Critic"}}});
        answers.clear();
        interface_hooks().post_fax_choice = [](int answer) { answers.push_back(answer); };
        fax_state_reset();
        // All choices start enabled, so a builder that clears bit 0 shows up.
        fax_state().choice_mask = 0xFFFF;
        h = rodadezi_record(local_player());
        std::snprintf(h->name, sizeof h->name, "%s", "St Elsewhere");
    }
    void TearDown() override
    {
        interface_hooks_reset();
        UiTest::TearDown();
    }
    static std::string text(int type)
    {
        char out[600];
        fax_message_text(type, out, sizeof out);
        return out;
    }
    Rodadezi* h = nullptr;
};

TEST_F(FaxEventTexts, TheOfferNamesItsPatientsTreatmentAndBonus)
{
    EmergencySchedule& s = emergency_schedule();
    s = EmergencySchedule{};
    event_state().pending = PendingEmergency{};
    PendingEmergency& e = event_state().pending;
    e.illness = ILLNESS;
    e.patients = 3;
    e.bonus = 250;
    const int p = local_player();
    // The posted call's index records the offer, giving one outstanding offer for this player.
    record_emergency_offer(post_player_call(CALL_EMERGENCY_OFFER, 0, 20, p), p);
    ASSERT_EQ(+s.offers_outstanding[p], 1);

    h->diseases[ILLNESS].treatable = 1;
    h->diseases[ILLNESS].cure_percentage = 70;
    level_tables().expertise[ILLNESS].object_kind = CURED_BY_DRUG;
    std::string t = text(FAX_EMERGENCY_OFFER);
    EXPECT_EQ(t.substr(0, 6), "HEAD H") << t;
    // The bonus line reads 750, which is 3 patients times a bonus of 250.
    EXPECT_NE(t.find("\n3 with Sniffles\nDRUG Sniffles 70\nBONUS 750"), std::string::npos) << t;
    EXPECT_EQ(fax_state().choice_mask & 1, 1);

    // Any object kind other than CURED_BY_DRUG gives the EQUIPPED line instead of the drug line.
    level_tables().expertise[ILLNESS].object_kind = 5;
    t = text(FAX_EMERGENCY_OFFER);
    EXPECT_NE(t.find("\nEQUIPPED\n"), std::string::npos) << t;

    // While an emergency runs the offer cannot be accepted.
    h->emergency_state = 3;
    text(FAX_EMERGENCY_OFFER);
    EXPECT_EQ(fax_state().choice_mask & 1, 0);
}

TEST_F(FaxEventTexts, TheResultCountsWhatWasAndCouldHaveBeenEarned)
{
    h->emergency_bonus = 100;
    h->emergency_total = 4;
    h->emergency_win_percent = 50;
    h->emergency_saved = 2;
    // The possible total is 100 times 4, giving 400. Saving 2 of 4, half, meets the win percent of
    // 50 and earns 200; saving 1 of 4 earns 0.
    EXPECT_EQ(text(FAX_EMERGENCY_RESULT), "MONEY 400 200\nSAVED 2 4");
    h->emergency_saved = 1;
    EXPECT_EQ(text(FAX_EMERGENCY_RESULT), "MONEY 400 0\nSAVED 1 4");
}

TEST_F(FaxEventTexts, TheEpidemicAndTheInspectorsVerdicts)
{
    h->epidemic_condition = ILLNESS;
    h->epidemic_fine = 600;
    EXPECT_EQ(text(FAX_EPIDEMIC), "OUTBREAK Sniffles\nFINE 600\nE2\nE3");

    h->last_epidemic_condition = ILLNESS;
    h->epidemic_fine = 450;
    const struct {
        uint8_t verdict;
        const char* text;
    } cases[] = {
        {0, "CLEAN Sniffles\nC3\nPAID 450"},
        {1, "FOUND Sniffles\nF1\nFINED 450"},
        {2, "FOUND Sniffles\nF1\nNAMED 450"},
        {3, "FOUND Sniffles\nF1\nCLOSED"},
    };
    // Verdict 0 gives the clean lines and a payment. Verdicts 1 to 3 give the found lines followed
    // by a fine, a naming, or a closure.
    for (const auto& c : cases) {
        h->inspector_verdict = c.verdict;
        EXPECT_EQ(text(FAX_INSPECTOR_VERDICT), c.text) << int(c.verdict);
    }
}

TEST_F(FaxEventTexts, TheVisitorsInvitationAndVerdict)
{
    // Value 1 picks the second visitor name in section 40.
    fax_state().value = 1;
    EXPECT_EQ(text(FAX_VIP_INVITATION), "VISIT a Star");

    h->visitor_kind = 2;
    const struct {
        uint16_t rating;
        const char* text;
    } cases[] = {
        {0, "AT St Elsewhere\nBY a Critic\nR0\nGIFT 4000\nGOOD"},
        {6, "AT St Elsewhere\nBY a Critic\nR6\nGIFT 200"},
        {7, "AT St Elsewhere\nBY a Critic\nR7"},
        {14, "AT St Elsewhere\nBY a Critic\nR14\nBAD"},
    };
    for (const auto& c : cases) {
        h->visitor_rating = c.rating;
        EXPECT_EQ(text(FAX_VIP_VERDICT), c.text) << c.rating;
    }
}

TEST_F(FaxEventTexts, TheAnswersOfEachMessage)
{
    emergency_fax_choice(0);
    emergency_fax_choice(1);
    vip_invitation_choice(0);
    vip_invitation_choice(1);
    // Declaring leaves the cover-up flag clear; only choice 1 sets it.
    epidemic_fax_choice(0);
    EXPECT_EQ(+screen_flags().cover_up, 0);
    fax_state().value = 7;
    epidemic_fax_choice(1);
    EXPECT_EQ(fax_state().value, 0) << "cleared, so that the cover-up closes the fax";
    EXPECT_EQ(+screen_flags().cover_up, SCREEN_COVER_UP);
    EXPECT_EQ(answers, (std::vector<int>{FAX_ACCEPT_EMERGENCY, FAX_DECLINE_EMERGENCY, FAX_ACCEPT_VIP, FAX_DECLINE_VIP,
                                         FAX_DECLARE_EPIDEMIC, FAX_COVER_UP}));
    // The results close themselves and send nothing.
    for (void (*close)(int) : {emergency_result_choice, epidemic_result_choice, vip_result_choice}) {
        fax_state().step = FAX_RUNNING;
        close(0);
        EXPECT_EQ(fax_state().step, FAX_LEAVE);
    }
    EXPECT_EQ(answers.size(), 6u);
}

} // namespace
