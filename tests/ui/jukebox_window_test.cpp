// The jukebox over a recorded music state: repeat holds previous and next
// and lights only the current track, taking the current track out of the
// playlist moves on at once, selecting the current track does nothing, and
// pause then play resumes the same track; a row acts only on a release
// over it.
#include <string>
#include <vector>

#include "game/ui/staff_card.h"
#include "game/ui/windows/jukebox_window.h"
#include "game/world/sounds.h"
#include "tests/ui/ui_fixture.h"

namespace {

// Recorded music state behind the window's hooks: m is what read_music hands out, and events lists
// each hook call in order, as "out 1", "play 2" or "end", so a test can compare the exact sequence
// one press produced.
struct FakeMusic {
    JukeboxMusic m{};
    bool sequence_playing = false; // the front end's test of whether a track may start
    bool sequence = true;          // a sequence is loaded (paused or playing)
    std::vector<std::string> events;
};

// The hook lambdas capture nothing and reach this one state through here; SetUp replaces it before
// each test so nothing from an earlier test remains.
FakeMusic& music()
{
    static FakeMusic f;
    return f;
}

struct JukeboxTest : UiTest {
    void SetUp() override
    {
        UiTest::SetUp();
        music() = FakeMusic{};
        JukeboxMusic& m = music().m;
        // Four enabled tracks with track 1 current and playing; the tests treat row 1 as the
        // current track and rows 2 and 3 as other tracks.
        m.track_count = 4;
        m.current = 1;
        m.playing = true;
        m.music_on = true;
        for (int i = 0; i < 4; ++i) {
            m.enabled[i] = true;
            m.titles[i] = "Track";
        }
        UiHooks& h = ui_hooks();
        // The window gets a whole copy of m, so a change a test makes to music().m directly, such
        // as disabling a track or clearing playing, is what the window reads next.
        h.read_music = [](JukeboxMusic* out) { *out = music().m; };
        h.set_music_flags = [](int playing, int repeat) {
            // A negative argument leaves that flag as it is, so one call can change playing
            // without touching repeat.
            if (playing >= 0)
                music().m.playing = playing != 0;
            if (repeat >= 0)
                music().m.repeat = repeat != 0;
        };
        h.set_track_enabled = [](int t, bool on) {
            music().m.enabled[t] = on;
            music().events.push_back((on ? "in " : "out ") + std::to_string(t));
        };
        h.play_music_track = [](int t) {
            music().m.current = t;
            music().events.push_back("play " + std::to_string(t));
        };
        h.next_music_track = [] { music().events.push_back("next"); };
        h.previous_music_track = [] { music().events.push_back("previous"); };
        h.pause_music_sequence = [] {
            music().sequence_playing = false;
            music().events.push_back("pause");
        };
        h.resume_music_sequence = [] {
            music().sequence_playing = music().sequence;
            music().events.push_back("resume");
        };
        h.stop_music = [] {
            music().sequence = music().sequence_playing = false;
            music().events.push_back("stop");
        };
        h.end_music_sequence = [] {
            music().sequence = music().sequence_playing = false;
            music().events.push_back("end");
        };
        // Reports sequence_playing as stored: true after SetUp and after resuming a loaded
        // sequence, false after pause, stop or end.
        h.music_unavailable = [] { return music().sequence_playing; };
        music().sequence_playing = true;
        window_state().stage = 1;
        window_state().chosen_room_kind = 0;
        window_state().choice = 0;
        jukebox = open(WINDOW_13);
    }
    Window* jukebox = nullptr;

    // Clears events and sounds first so each check sees only this press; the hold and the release
    // each get their own frame at the same point, since a row acts only on a release over it.
    void press_at(int x, int y)
    {
        music().events.clear();
        sounds.clear();
        point(x, y);
        hold_left();
        frame();
        release_left();
        frame();
    }
    void click(int button)
    {
        const Button* b = window_button(jukebox, button);
        press_at(middle_x(jukebox, b), middle_y(jukebox, b));
    }
};

TEST_F(JukeboxTest, RepeatHoldsPreviousAndNextAndLightsOnlyTheCurrentTrack)
{
    click(JUKEBOX_REPEAT);
    ASSERT_TRUE(music().m.repeat);
    // With repeat on, neither button makes any hook call.
    for (int button : {JUKEBOX_PREVIOUS, JUKEBOX_NEXT}) {
        click(button);
        EXPECT_TRUE(music().events.empty()) << button;
    }
    // While repeat is on, only track 1, the current one, is lit.
    for (int t = 0; t < 4; ++t)
        EXPECT_EQ(jukebox_lamp_lit(music().m, t), t == 1) << t;
    click(JUKEBOX_REPEAT);
    // Repeat is off again, so previous ends the current sequence before stepping back.
    click(JUKEBOX_PREVIOUS);
    EXPECT_EQ(music().events, (std::vector<std::string>{"end", "previous"}));
    click(JUKEBOX_NEXT);
    EXPECT_EQ(music().events, (std::vector<std::string>{"end"})) << "the front end moves on when it has ended";
    // A track out of the playlist is unlit, and so is 7, a number past the four tracks.
    music().m.enabled[2] = false;
    EXPECT_FALSE(jukebox_lamp_lit(music().m, 2));
    EXPECT_FALSE(jukebox_lamp_lit(music().m, 7));
}

TEST_F(JukeboxTest, TakingTheCurrentTrackOutMovesOnAtOnce)
{
    const JukeboxRow current = jukebox_row(jukebox, 1);
    // A press just inside the row's left edge toggles the track's place in the playlist; for the
    // current track it also ends the sequence and steps to the next one, with a single click
    // sound.
    press_at(current.x1 + 1, current.y1 + 1);
    EXPECT_EQ(music().events, (std::vector<std::string>{"out 1", "end", "next"}));
    EXPECT_EQ(sounds, std::vector<Sound>{Sound::CLICK});
    const JukeboxRow other = jukebox_row(jukebox, 3);
    // The same press on track 3, which is not current, only takes it out.
    press_at(other.x1 + 1, other.y1 + 1);
    EXPECT_EQ(music().events, (std::vector<std::string>{"out 3"}));
}

TEST_F(JukeboxTest, SelectingATrackPlaysItUnlessItIsCurrent)
{
    const JukeboxRow current = jukebox_row(jukebox, 1);
    // A press near the row's right edge selects the track; selecting the current one makes no hook
    // call at all.
    press_at(current.x2 - 2, current.y1 + 1);
    EXPECT_TRUE(music().events.empty());
    const JukeboxRow other = jukebox_row(jukebox, 2);
    // Repeat is set beforehand to show that playing another track clears it and sets playing.
    music().m.repeat = true;
    press_at(other.x2 - 2, other.y1 + 1);
    EXPECT_EQ(music().events, (std::vector<std::string>{"play 2"}));
    EXPECT_FALSE(music().m.repeat);
    EXPECT_TRUE(music().m.playing);
}

// A click ends where it is released: after a button's click, a pointer
// that only passes over the list changes no track.
TEST_F(JukeboxTest, APointerPassingOverTheListAfterAButtonsClickChangesNothing)
{
    click(JUKEBOX_REPEAT);
    click(JUKEBOX_REPEAT);
    ASSERT_FALSE(music().m.repeat);
    music().events.clear();
    const JukeboxRow other = jukebox_row(jukebox, 2);
    // Moves the pointer over the row's select area and then its toggle area, a frame each, with no
    // button held.
    for (const int x : {other.x2 - 2, other.x1 + 1}) {
        point(x, other.y1 + 1);
        frame();
    }
    EXPECT_TRUE(music().events.empty()) << "neither played nor taken out of the playlist";
    EXPECT_EQ(music().m.current, 1);
    EXPECT_TRUE(music().m.enabled[2]);
}

TEST_F(JukeboxTest, PauseThenPlayResumesTheSameTrack)
{
    // Play pauses while m.playing is set and resumes while it is clear; the current track stays 1
    // throughout.
    click(JUKEBOX_PLAY);
    EXPECT_EQ(music().events, (std::vector<std::string>{"pause"}));
    EXPECT_FALSE(music().m.playing);
    click(JUKEBOX_PLAY);
    EXPECT_EQ(music().events, (std::vector<std::string>{"resume"}));
    EXPECT_TRUE(music().m.playing);
    EXPECT_EQ(music().m.current, 1);
    // Stop only while playing; play then starts the current track again.
    click(JUKEBOX_STOP);
    EXPECT_EQ(music().events, (std::vector<std::string>{"stop"}));
    // The stop hook leaves m.playing set, so the test clears it by hand; stop then does nothing,
    // and play, with the sequence already dropped by stop, resumes and also starts track 1 again.
    music().m.playing = false;
    click(JUKEBOX_STOP);
    EXPECT_TRUE(music().events.empty());
    click(JUKEBOX_PLAY);
    EXPECT_EQ(music().events, (std::vector<std::string>{"resume", "play 1"}));
}

} // namespace
