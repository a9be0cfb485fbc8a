// The music list and the stepping between tracks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/world/sounds.h"
#include "library/clock.h"
#include "library/files.h"
#include "platform/midi_synth.h"
#include "tests/shell/sound_fixture.h"
#include "tools/datakit/xmidi_writer.h"

namespace {

using namespace game_sound_test;

// A track of `ticks` 120 Hz ticks whose one note's key tells it apart.
Bytes track(uint8_t key, uint32_t ticks = 60)
{
    datakit::XmidiSong s;
    s.events.push_back(datakit::xmidi_note(0, 0, key, 100, ticks));
    return datakit::write_xmidi({s});
}

struct MusicTest : GameSoundTest {
    void SetUp() override
    {
        GameSoundTest::SetUp();
        put_drivers();
        put_bank(numbered(3));
        ASSERT_EQ(init_sound(), 0);
        ASSERT_EQ(player_details().music_on, 1);
    }

    void put_tracks(int count)
    {
        std::string list;
        for (int i = 0; i < count; ++i) {
            const std::string name = std::string("t").append(std::to_string(i)).append(".xmi");
            put("Sound/midi/" + name, track(static_cast<uint8_t>(60 + i)));
            list += name + "\r\nTrack " + std::to_string(i) + "\r\n";
        }
        put_text("Sound/midi/midi.txt", list);
    }

    static uint32_t status() { return GaSoundGetSequence() ? AIL_sequence_status(GaSoundGetSequence()) : 0; }

    // Lets the current track run out.
    void finish() { wait_ms(1000, 40); }

    // The track that plays, by the key of the last note that started
    // (track i plays 60 + i), which must be the current one; -1 when none
    // plays.
    int playing_track()
    {
        if (status() != AIL_SEQUENCE_PLAYING)
            return -1;
        wait_ms(10);
        const auto& events = platform::null_midi_synth()->events();
        for (auto e = events.rbegin(); e != events.rend(); ++e)
            if ((e->status & 0xF0) == 0x90 && e->data2 != 0) {
                EXPECT_EQ(e->data1 - 60, music_state().current);
                return e->data1 - 60;
            }
        return -2;
    }
};

TEST_F(MusicTest, TheListPairsNamesWithTitlesAndPassesOverMissingFiles)
{
    put("Sound/midi/a.xmi", track(60));
    put("Sound/midi/b.xmi", track(61));
    put("Sound/midi/c.xmi", track(62));
    // LF and CR LF endings; a missing file's title is read as a name; an
    // unprintable character cuts its line; names and titles are cut to
    // 29 and 25 characters.
    put_text("Sound/midi/midi.txt", "a.xmi\nFirst\r\nmissing.xmi\nb.xmi\r\nSec\tond\nc.xmi\n"
                                    "A title that goes on much longer than it may\n");
    init_music();
    const MusicState& m = music_state();
    ASSERT_EQ(m.track_count, 3);
    EXPECT_STREQ(m.tracks[0].file, "a.xmi");
    EXPECT_STREQ(m.tracks[0].title, "First");
    EXPECT_STREQ(m.tracks[1].file, "b.xmi");
    EXPECT_STREQ(m.tracks[1].title, "Sec");
    EXPECT_STREQ(m.tracks[2].file, "c.xmi");
    EXPECT_STREQ(m.tracks[2].title, "A title that goes on much");
    EXPECT_EQ(m.current, MUSIC_FIRST_CURRENT);
    EXPECT_EQ(m.music_wanted, 1);
    for (int i = 0; i < MUSIC_TRACKS; ++i)
        EXPECT_EQ(m.enabled[i], 1);
}

TEST_F(MusicTest, TheListTakesTenTracksAndNoNamesThatLeaveTheFolder)
{
    std::string list = "../sound-0.dat\nEscape\ndata\\x.xmi\nDeeper\n";
    put("Sound/data/x.xmi", track(60));
    std::string long_name(40, 'n');
    put("Sound/midi/" + long_name.substr(0, 29), track(61));
    list += long_name + "\nLong\n";
    for (int i = 0; i < 12; ++i) {
        const std::string name = std::string("m").append(std::to_string(i));
        put("Sound/midi/" + name, track(62));
        list += name + "\nT\n";
    }
    put_text("Sound/midi/midi.txt", list);
    init_music();
    const MusicState& m = music_state();
    ASSERT_EQ(m.track_count, MUSIC_TRACKS);
    EXPECT_EQ(std::string(m.tracks[0].file), long_name.substr(0, 29));
    EXPECT_STREQ(m.tracks[1].file, "m0");
    EXPECT_STREQ(m.tracks[9].file, "m8");
}

// A track is a file that opens: a folder of the name is passed over as a
// missing file is. An empty line (LF or CR LF alone) or a byte 0xFF ends
// the list; a title ended by it is the last one taken.
TEST_F(MusicTest, AFolderIsNoTrackAndAnEmptyLineOrTheEndMarkEndsTheList)
{
    put("Sound/midi/a.xmi", track(60));
    put("Sound/midi/b.xmi", track(61));
    ASSERT_EQ(GaDirCreate("Sound/midi/folder.xmi"), 1);
    struct Case {
        const char* what;
        std::string list;
        std::vector<std::string> files;
        std::vector<std::string> titles;
    };
    const Case cases[] = {
        {"a folder", "folder.xmi\na.xmi\nFirst\n", {"a.xmi"}, {"First"}},
        {"an empty line", "a.xmi\nFirst\n\nb.xmi\nSecond\n", {"a.xmi"}, {"First"}},
        {"an empty CR LF line", "a.xmi\r\nFirst\r\n\r\nb.xmi\r\nSecond\r\n", {"a.xmi"}, {"First"}},
        {"an empty title line", "a.xmi\n\nb.xmi\nSecond\n", {"a.xmi"}, {""}},
        {"the end mark between pairs", std::string("a.xmi\nFirst\n\xFF") + "b.xmi\nSecond\n", {"a.xmi"}, {"First"}},
        {"the end mark in a title", std::string("a.xmi\nFir\xFFst\nb.xmi\nSecond\n"), {"a.xmi"}, {"Fir"}},
        {"the end mark after a name", std::string("b.xmi\xFF\nFirst\na.xmi\n"), {"b.xmi"}, {""}},
        {"no empty line", "a.xmi\nFirst\nb.xmi\nSecond", {"a.xmi", "b.xmi"}, {"First", "Second"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        put_text("Sound/midi/midi.txt", c.list);
        init_music();
        const MusicState& m = music_state();
        ASSERT_EQ(m.track_count, c.files.size());
        for (size_t i = 0; i < c.files.size(); ++i) {
            EXPECT_EQ(m.tracks[i].file, c.files[i]);
            EXPECT_EQ(m.tracks[i].title, c.titles[i]);
        }
        for (size_t i = c.files.size(); i < MUSIC_TRACKS; ++i)
            EXPECT_STREQ(m.tracks[i].file, "");
    }
}

TEST_F(MusicTest, AMissingListSwitchesMusicOffButNotTheSoundEffects)
{
    init_music();
    EXPECT_EQ(music_state().track_count, 0);
    EXPECT_EQ(music_state().music_wanted, 0);
    EXPECT_EQ(sample_bank().ready, 1);
    EXPECT_EQ(player_details().sound_on, 1);
    EXPECT_NE(play_sound_effect(SOUND_GENERAL, static_cast<Sound>(1), -1, -1), nullptr);
    play_music_track(0);
    EXPECT_NE(status(), AIL_SEQUENCE_PLAYING);
}

TEST_F(MusicTest, TheNextTrackStartsOnlyWhenTheCurrentOneHasEnded)
{
    put_tracks(3);
    init_music();
    next_music_track();
    EXPECT_NE(status(), AIL_SEQUENCE_PLAYING) << "no track started yet";
    play_music_track(1);
    EXPECT_EQ(playing_track(), 1);
    next_music_track();
    EXPECT_EQ(playing_track(), 1) << "still playing";
    finish();
    next_music_track();
    EXPECT_EQ(playing_track(), 2);
    finish();
    next_music_track();
    EXPECT_EQ(playing_track(), 0) << "wraps round";
    finish();
    game_clock().paused = 1;
    next_music_track();
    EXPECT_NE(status(), AIL_SEQUENCE_PLAYING);
    game_clock().paused = 0;
    player_details().music_on = 0;
    next_music_track();
    EXPECT_NE(status(), AIL_SEQUENCE_PLAYING);
}

// A level starts a track chosen by the millisecond clock, and the next one
// follows when it ends; with music off it is wanted but nothing plays; an
// empty list starts nothing.
TEST_F(MusicTest, ALevelStartsATrackChosenByTheClock)
{
    put_tracks(3);
    init_music();
    for (int start = 0; start < 3; ++start) {
        SCOPED_TRACE(start);
        stop_music();
        music_state().music_wanted = 0;
        const int chosen = static_cast<int>(GaTimerMilliseconds() % 3);
        start_level_music();
        EXPECT_EQ(music_state().music_wanted, 1);
        EXPECT_EQ(playing_track(), chosen);
        finish();
        next_music_track();
        EXPECT_EQ(playing_track(), (chosen + 1) % 3);
        wait_ms(7); // another clock reading for the next level
    }

    stop_music();
    music_state().music_wanted = 0;
    player_details().music_on = 0;
    start_level_music();
    EXPECT_EQ(music_state().music_wanted, 1);
    EXPECT_NE(status(), AIL_SEQUENCE_PLAYING);

    player_details().music_on = 1;
    put_text("Sound/midi/midi.txt", "missing.xmi\nNone\n");
    init_music();
    music_state().music_wanted = 0;
    start_level_music();
    EXPECT_EQ(music_state().music_wanted, 0);
    EXPECT_NE(status(), AIL_SEQUENCE_PLAYING);
}

TEST_F(MusicTest, DisabledAndUnloadableTracksArePassedOver)
{
    put_tracks(4);
    put("Sound/midi/t2.xmi", Bytes(MUSIC_BUFFER_SIZE + 1, 0)); // too large for the buffer
    init_music();
    music_state().enabled[1] = 0;
    play_music_track(0);
    finish();
    next_music_track();
    EXPECT_EQ(playing_track(), 3);
    finish();
    previous_music_track();
    EXPECT_EQ(playing_track(), 0);
    // A chosen track that is disabled steps on to the next.
    play_music_track(1);
    EXPECT_EQ(playing_track(), 3);
    // Nothing left that plays: the music is no longer wanted.
    for (int i = 0; i < 4; ++i)
        music_state().enabled[i] = 0;
    finish();
    next_music_track();
    EXPECT_EQ(music_state().music_wanted, 0);
}

TEST_F(MusicTest, WithOneEnabledTrackOrRepeatTheSameTrackPlaysAgain)
{
    put_tracks(3);
    init_music();
    music_state().enabled[0] = 0;
    music_state().enabled[2] = 0;
    play_music_track(1);
    finish();
    next_music_track();
    EXPECT_EQ(playing_track(), 1);

    music_state().enabled[2] = 1;
    music_state().music_repeat = 1;
    finish();
    next_music_track();
    EXPECT_EQ(playing_track(), 1);
    // Repeating a track taken out of the playlist leaves the music off.
    music_state().enabled[1] = 0;
    finish();
    next_music_track();
    EXPECT_NE(status(), AIL_SEQUENCE_PLAYING);
}

TEST_F(MusicTest, StopPauseAndResume)
{
    put_tracks(2);
    init_music();
    play_music_track(0);
    pause_music();
    EXPECT_EQ(status(), AIL_SEQUENCE_STOPPED);
    resume_music();
    EXPECT_EQ(status(), AIL_SEQUENCE_PLAYING);
    music_state().music_repeat = 1;
    stop_music();
    EXPECT_EQ(music_state().music_playing, 0);
    EXPECT_EQ(music_state().music_repeat, 0);
    EXPECT_NE(status(), AIL_SEQUENCE_PLAYING);
    // No track follows a stop on its own.
    finish();
    next_music_track();
    EXPECT_NE(status(), AIL_SEQUENCE_PLAYING);
    resume_music();
    EXPECT_NE(status(), AIL_SEQUENCE_PLAYING);
}

} // namespace
