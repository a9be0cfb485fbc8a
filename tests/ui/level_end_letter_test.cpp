// The end-of-level letter in process: the word wrap and the joining of a
// template's strings, the choice of template and loss line, the typing a
// character a frame, accepting and staying, and the ways back after a loss.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/core/command_codes.h"
#include "game/core/players.h"
#include "game/core/rodadezi.h"
#include "game/sim/outcome.h"
#include "game/ui/panels.h"
#include "game/ui/screens/level_end.h"
#include "game/ui/window_rects.h"
#include "game/ui/window_tables.h"
#include "game/world/sounds.h"
#include "library/keyboard.h"
#include "tests/shell/front_end_fixture.h"
#include "tests/ui/ui_fixture.h"

namespace {

// What the letter hooks recorded: movies with their captions, the level and score handed to
// accept, and counts of stays and of returns to the front end.
struct LetterRecord {
    std::vector<int> movies;
    std::vector<std::string> captions;
    int accepted_level = -1;
    int32_t accepted_score = 0;
    int stays = 0;
    int to_front_end = 0;
};
// Reached through this function by the hook lambdas, which capture nothing; SetUp clears it for
// each test.
LetterRecord& letter_record()
{
    static LetterRecord r;
    return r;
}

// Templates of two strings each: "T<n> %s %d %s" for the ordinary ones,
// "L<n> %s %d" for the last level's.
std::vector<std::string> letters()
{
    // Each template is its two strings followed by "." to close it, since joining stops there; the
    // eight ordinary templates T0 to T7 come first, then the four last-level ones L0 to L3.
    std::vector<std::string> s;
    for (int i = 0; i < 8; ++i)
        s.insert(s.end(), {"T" + std::to_string(i) + " %s ", "%d %s", "."});
    for (int i = 0; i < 4; ++i)
        s.insert(s.end(), {"L" + std::to_string(i) + " %s ", "%d", "."});
    s.insert(s.end(), {"spare", ".", ".."});
    return s;
}

struct LetterTest : UiTest {
    void SetUp() override
    {
        UiTest::SetUp();
        ASSERT_TRUE(front_end_files::write_fill_sheet("qdata/lettr02v", LETTER_SPRITES, 8) &&
                    front_end_files::write_fill_sheet("qdata/spointer", 41, 8));
        // Section 37 holds the loss lines, one list per movie closed by ".": movie 0 has a0 and
        // a1, movie 1 has b0, movie 2 an empty list, movie 3 d0 to d2, movies 4 and 5 one line
        // each.
        set_texts({{38, letters()},
                   {37, {"a0", "a1", ".", "b0", ".", ".", "d0", "d1", "d2", ".", "e0", ".", "f0", ".", ".."}},
                   {11, {"Town0", "Town1", "Town2", "Town3", "Town4"}}});
        letter_state_reset();
        level_outcome_reset();
        letter_record() = LetterRecord{};
        UiHooks& h = ui_hooks();
        // Returns 1 for every movie and keeps a null caption as an empty string, so captions stays
        // in step with movies.
        h.play_level_end_movie = [](int n, const char* caption) {
            letter_record().movies.push_back(n);
            letter_record().captions.push_back(caption ? caption : "");
            return 1;
        };
        h.accept_level_end = [](int level, int32_t score) {
            letter_record().accepted_level = level;
            letter_record().accepted_score = score;
        };
        h.stay_after_level_end = [] { ++letter_record().stays; };
        h.leave_level_to_front_end = [] { ++letter_record().to_front_end; };
        // The current level is 3, so accepting hands on level 4.
        h.level_number = [] { return 3; };
        Rodadezi* r = rodadezi_record(local_player());
        ASSERT_NE(r, nullptr);
        std::snprintf(r->name, sizeof r->name, "%s", "Ours");
        ui_hooks().select_font(1);
    }

    // Sets the pointer and the last release to the same point and raises the release flag, so the
    // next step sees a finished left click there without a frame being run.
    static void click_at(int x, int y)
    {
        GaScreen& s = ga_screen();
        s.pointer_x = s.last_release_x = x;
        s.pointer_y = s.last_release_y = y;
        s.release_left = 1;
    }
    static void click_on(int r)
    {
        // Two pixels inside the top-left corner of a rect of the high layout.
        const UiRect& b = WINDOW_LAYOUT_HIGH.rects[r];
        click_at(b.x1 + 2, b.y1 + 2);
    }
};

TEST_F(LetterTest, TheWrapBreaksBeforeAWordThatWouldPassTheWidth)
{
    // The test font: every glyph, the blank too, is 4 pixels wide.
    struct Case {
        const char* text;
        int width;
        const char* wrapped;
    };
    // At width 20 five glyphs fit: "aa " takes 12 pixels and the ten-letter word would pass the
    // rest, so it moves to a line of its own, overflowing. A "/" breaks the line, so a leading one
    // leaves the first line empty; at width 24 "aa bb" and its blank fill 24 pixels and "cc" moves
    // down. Every word comes out followed by one blank, runs of blanks collapse, and empty input
    // stays empty.
    const Case cases[] = {
        {"aa bbbbbbbbbb cc", 20, "aa \nbbbbbbbbbb \ncc "}, // the long word alone, overflowing
        {"/abc", 100, "\nabc "},                           // an empty first line
        {"a//b", 100, "a \n\nb "},
        {"  a   b  ", 100, "a b "}, // blanks between words skipped
        {"aa bb cc", 24, "aa bb \ncc "},
        {"aaaa", 4, "aaaa "},
        {"", 10, ""},
    };
    for (const Case& c : cases) {
        char out[64];
        wrap_text_to_width(out, sizeof out, c.text, c.width);
        EXPECT_STREQ(out, c.wrapped) << c.text;
    }
    // Five bytes keep four characters and the terminator.
    char small[5];
    wrap_text_to_width(small, sizeof small, "abcdefgh ij", 100);
    EXPECT_STREQ(small, "abcd") << "always ended within its size";
}

TEST_F(LetterTest, JoiningStopsAtTheListsEnd)
{
    // Joining appends to what out already holds, so "x" stays in front; it stops at the first ".",
    // so "ef" is never reached, and a null entry ends a list that has no ".".
    const char* list[] = {"ab", "cd", ".", "ef", nullptr};
    char out[16] = "x";
    join_string_list(out, sizeof out, list);
    EXPECT_STREQ(out, "xabcd");
    // Four bytes take "abc" and the terminator.
    char small[4] = "";
    join_string_list(small, sizeof small, list);
    EXPECT_STREQ(small, "abc");
    const char* unended[] = {"gh", nullptr};
    char out2[8] = "";
    join_string_list(out2, sizeof out2, unended);
    EXPECT_STREQ(out2, "gh");
}

TEST_F(LetterTest, TheTemplateFollowsTheVariantTheStaysAndTheLastLevel)
{
    struct Case {
        int level, variant;
        uint16_t continued;
        const char* text;
    };
    // The ordinary template is variant & 3, so variants 1 and 5 both give T1; an odd stay count
    // adds 4, so variant 1 with one stay gives T5 and variant 2 with three gives T6, while two
    // stays give T1 again. Level 12 takes the L templates, which print no town: variant 4 gives
    // L0, and variant 3 with a stay still gives L3.
    const Case cases[] = {
        {3, 1, 0, "T1 Ours 500 Town4"}, {3, 5, 0, "T1 Ours 500 Town4"}, // variant & 3
        {3, 1, 1, "T5 Ours 500 Town4"}, {3, 1, 2, "T1 Ours 500 Town4"}, // staying twice: even again
        {3, 2, 3, "T6 Ours 500 Town4"}, {12, 3, 1, "L3 Ours 500"},      // the last level has no town
        {12, 4, 0, "L0 Ours 500"},
    };
    for (const Case& c : cases) {
        char out[128];
        compose_letter(out, sizeof out, c.level, c.variant, c.continued, "Ours", 500, "Town4");
        EXPECT_STREQ(out, c.text) << c.level << " " << c.variant << " " << c.continued;
    }
}

TEST_F(LetterTest, LossMoviesSkip2AndLossLinesComeFromTheirList)
{
    int count[6] = {};
    // Over six hundred consecutive draws movie 2 never comes, movie 1 comes 200 times and 0, 3, 4
    // and 5 come 100 times each.
    for (uint16_t d = 0; d < 600; ++d)
        ++count[loss_movie(d)];
    EXPECT_EQ(count[2], 0);
    EXPECT_EQ(count[1], 200) << "movie 1 twice as likely";
    for (int m : {0, 3, 4, 5})
        EXPECT_EQ(count[m], 100) << m;
    struct Case {
        int movie;
        uint16_t draw;
        const char* line;
    };
    // Each case matches the draw taken modulo the list's length: draw 3 on movie 0's two lines
    // gives a1, draw 4 on movie 3's three gives d1. Movie 2's empty list, movie 6 past the lists
    // and -1 all leave out empty, overwriting the "x".
    const Case cases[] = {
        {0, 0, "a0"}, {0, 3, "a1"}, {1, 7, "b0"}, {2, 5, ""}, // an empty list: no line
        {3, 4, "d1"}, {5, 0, "f0"}, {6, 0, ""},   {-1, 0, ""},
    };
    for (const Case& c : cases) {
        char out[32] = "x";
        loss_line(out, sizeof out, c.movie, c.draw);
        EXPECT_STREQ(out, c.line) << c.movie << " " << c.draw;
    }
    // A section with fewer lists than the movie's number.
    set_texts({{37, {"a0", ".", ".."}}});
    char out[32] = "x";
    loss_line(out, sizeof out, 4, 0);
    EXPECT_STREQ(out, "");
}

TEST_F(LetterTest, AWonLevelsLetterTypesACharacterAFrameAndAClickElsewhereShowsItAll)
{
    // The first step of a won level plays the win movie, shows the panel screen and composes the
    // letter with the player's name, the win bonus and the town.
    level_outcome().outcome = LEVEL_WON;
    level_outcome().win_bonus = 700;
    end_of_level_letter_step();
    LetterState& l = letter_state();
    ASSERT_EQ(l.step, LETTER_TYPING);
    EXPECT_EQ(letter_record().movies, std::vector<int>{LETTER_WIN_MOVIE});
    EXPECT_TRUE(panel_screen_shown());
    EXPECT_NE(std::string(l.text).find("Ours"), std::string::npos) << l.text;
    EXPECT_NE(std::string(l.text).find("700"), std::string::npos) << l.text;
    EXPECT_NE(std::string(l.text).find("Town4"), std::string::npos) << l.text;
    sounds.clear();
    // Each later step shows one more character and plays one key sound.
    for (int frame = 1; frame <= 3; ++frame) {
        end_of_level_letter_step();
        EXPECT_EQ(l.shown, frame);
        EXPECT_EQ(sounds.size(), static_cast<size_t>(frame));
        EXPECT_EQ(sounds.back(), Sound::LETTER_KEY);
    }
    // A click at 5, 5, on neither answer, shows the whole text in one step; the letter then stays
    // typing, waiting, with no more sounds.
    click_at(5, 5);
    end_of_level_letter_step();
    EXPECT_EQ(l.shown, std::string(l.text).size());
    const size_t typed = sounds.size();
    end_of_level_letter_step();
    EXPECT_EQ(sounds.size(), typed) << "no key sound once the letter is whole";
    EXPECT_EQ(l.step, LETTER_TYPING);
}

TEST_F(LetterTest, StayingPlaysOnAndAcceptingGoesToTheNextLevelWithTheBonus)
{
    level_outcome().outcome = LEVEL_WON;
    level_outcome().win_bonus = 900;
    end_of_level_letter_step();
    LetterState& l = letter_state();
    // A click only posts the answer; its command carries it out.
    click_on(UI_RECT_LT_STAY);
    end_of_level_letter_step();
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0], (PostedCommand{CMD_LETTER_CHOICE, LETTER_CHOICE_STAY, 0}));
    EXPECT_EQ(l.step, LETTER_TYPING);
    EXPECT_EQ(l.continued, 0);
    EXPECT_EQ(level_outcome().skip_check, 0);
    // Stay returns false; it sets the step idle, counts the stay through the hook, sets skip_check
    // and puts the outcome back to undecided so play goes on.
    EXPECT_FALSE(answer_letter(LETTER_CHOICE_STAY));
    EXPECT_EQ(l.step, LETTER_IDLE);
    EXPECT_EQ(l.continued, 1);
    EXPECT_EQ(letter_record().stays, 1);
    EXPECT_EQ(level_outcome().skip_check, 1);
    EXPECT_EQ(+level_outcome().outcome, LEVEL_UNDECIDED);
    // No letter waits: a late or repeated answer changes nothing.
    EXPECT_FALSE(answer_letter(LETTER_CHOICE_STAY));
    EXPECT_FALSE(answer_letter(LETTER_CHOICE_ACCEPT));
    EXPECT_EQ(l.continued, 1);
    EXPECT_EQ(letter_record().stays, 1);
    EXPECT_EQ(letter_record().accepted_level, -1);
    // Won again later: the letter comes back; accepting moves on.
    posted.clear();
    level_outcome().outcome = LEVEL_WON;
    end_of_level_letter_step();
    ASSERT_EQ(l.step, LETTER_TYPING);
    // 0 is neither choice: it returns false and the letter keeps waiting.
    EXPECT_FALSE(answer_letter(0)) << "not an answer";
    EXPECT_EQ(l.step, LETTER_TYPING);
    click_on(UI_RECT_LT_ACCEPT);
    end_of_level_letter_step();
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0], (PostedCommand{CMD_LETTER_CHOICE, LETTER_CHOICE_ACCEPT, 0}));
    EXPECT_EQ(letter_record().accepted_level, -1);
    // Accept returns true and hands on level_number() + 1, here 4, with the win bonus 900 as the
    // score.
    EXPECT_TRUE(answer_letter(LETTER_CHOICE_ACCEPT));
    EXPECT_EQ(l.step, LETTER_IDLE);
    EXPECT_EQ(letter_record().accepted_level, 4);
    EXPECT_EQ(letter_record().accepted_score, 900);
    // On the last level accepting ends the game after the final movie.
    ui_hooks().level_number = [] { return LETTER_LAST_LEVEL; };
    level_outcome().outcome = LEVEL_WON;
    end_of_level_letter_step();
    EXPECT_TRUE(answer_letter(LETTER_CHOICE_ACCEPT));
    EXPECT_EQ(letter_record().accepted_level, 0);
    EXPECT_EQ(letter_record().movies.back(), LETTER_FINAL_MOVIE);
}

// The last player of a network game: the letter loops by itself, a pass a
// frame, until it is accepted or the program is to end.
struct FinalLetterPasses {
    std::vector<uint16_t> shown; // characters shown after each pass
    int click_elsewhere_at = 0, accept_at = 0, end_at = 0;
};
FinalLetterPasses& passes()
{
    static FinalLetterPasses p;
    return p;
}

TEST_F(LetterTest, TheFinalLetterOfANetworkGameLoopsUntilAcceptedOrTheProgramEnds)
{
    // Called once a pass: records the characters shown, clicks elsewhere or on accept in the pass
    // the test chose, and returns false in pass end_at to stop the loop; passes count from 1, so
    // an end_at of 0 never stops it.
    ui_hooks().run_screen_frame = [] {
        FinalLetterPasses& p = passes();
        // Shown is recorded before this pass's click, so the click of pass 3 first shows in pass
        // 4's entry.
        p.shown.push_back(letter_state().shown);
        const int pass = static_cast<int>(p.shown.size());
        if (pass == p.click_elsewhere_at)
            click_at(5, 5);
        if (pass == p.accept_at)
            click_on(UI_RECT_LT_ACCEPT);
        return pass != p.end_at;
    };
    passes() = FinalLetterPasses{};
    passes().click_elsewhere_at = 3;
    passes().accept_at = 6;
    // One step runs the whole loop, pass by pass through the hook, before returning.
    set_end_of_level_letter_state(LETTER_NETWORK_WON);
    end_of_level_letter_step();
    const LetterState& l = letter_state();
    EXPECT_EQ(l.step, LETTER_IDLE);
    EXPECT_EQ(letter_record().movies, (std::vector<int>{LETTER_WIN_MOVIE, LETTER_FINAL_MOVIE}));
    EXPECT_EQ(letter_record().to_front_end, 1);
    EXPECT_EQ(letter_record().accepted_level, -1) << "no next level after a network game";
    // A last level's letter with the network game's score.
    EXPECT_EQ(l.text[0], 'L') << l.text;
    EXPECT_NE(std::string(l.text).find("Ours 100000"), std::string::npos) << l.text;
    // A character a pass; the click elsewhere showed all of it; the accept
    // came in the pass after the sixth.
    const uint16_t whole = static_cast<uint16_t>(std::string(l.text).size());
    EXPECT_EQ(passes().shown, (std::vector<uint16_t>{1, 2, 3, whole, whole, whole}));
    EXPECT_TRUE(posted.empty()) << "the session is over: nothing is sent";

    // The program's end (frame limit, window closed) ends the loop too.
    letter_record() = LetterRecord{};
    passes() = FinalLetterPasses{};
    // Stopping in pass 4 comes before any accept: four passes, the win movie only and no return to
    // the front end.
    passes().end_at = 4;
    set_end_of_level_letter_state(LETTER_NETWORK_WON);
    end_of_level_letter_step();
    EXPECT_EQ(l.step, LETTER_IDLE);
    EXPECT_EQ(passes().shown.size(), 4u);
    EXPECT_EQ(letter_record().movies, std::vector<int>{LETTER_WIN_MOVIE});
    EXPECT_EQ(letter_record().to_front_end, 0);
}

TEST_F(LetterTest, ALossShowsItsLineThenWaitsAndANetworkLossGoesStraightBack)
{
    // A loss plays one movie, never 2, with a line of its list as the caption, and then waits in
    // LETTER_AFTER_LOSS.
    level_outcome().outcome = LEVEL_LOST;
    end_of_level_letter_step();
    LetterState& l = letter_state();
    ASSERT_EQ(letter_record().movies.size(), 1u);
    const int movie = letter_record().movies[0];
    EXPECT_NE(movie, 2);
    EXPECT_FALSE(letter_record().captions[0].empty()) << "the line of the movie's list";
    EXPECT_EQ(l.step, LETTER_AFTER_LOSS);
    EXPECT_EQ(letter_record().to_front_end, 0);
    end_of_level_letter_step();
    EXPECT_EQ(letter_record().to_front_end, 0) << "waits for a click or key";
    // A scan code left in last_scan_code is the key that ends the wait.
    ga_keyboard_state().key_state.last_scan_code = 30;
    end_of_level_letter_step();
    EXPECT_EQ(letter_record().to_front_end, 1);
    EXPECT_EQ(l.step, LETTER_IDLE);

    letter_record() = LetterRecord{};
    // With two players the letter state is set to lost directly, and one step plays the movie and
    // returns to the front end with no wait.
    player_state().player_count = 2;
    set_end_of_level_letter_state(LETTER_LOST);
    end_of_level_letter_step();
    EXPECT_EQ(letter_record().movies.size(), 1u);
    EXPECT_EQ(letter_record().to_front_end, 1) << "straight back after the movie";
    EXPECT_EQ(l.step, LETTER_IDLE);
}

} // namespace
