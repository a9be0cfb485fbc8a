/*
 * Drives the XMIDI sequencer against a null synth that records every MIDI message it is sent. Each
 * test builds a song with the data kit, writes it out, reads it back as a sequence and loads it
 * into the player. It then calls start and ticks it. After each tick the fixture renders one
 * frame, so a recorded event's frame number is the tick it was sent on. The tests check note
 * timing, the loop controllers 116 and 117, volume scaling and ramps, and stop, resume and end.
 */
#include <gtest/gtest.h>

#include "platform/sequencer.h"
#include "tools/datakit/xmidi_writer.h"

namespace {

using datakit::xmidi_controller;
using datakit::xmidi_note;
using platform::NullMidiSynth;
using platform::Sequencer;

// tick is the synth frame counter when the event was sent; key is the message's first data byte.
struct Heard {
    uint64_t tick;
    uint8_t key;
};

// Plays a song tick by tick; the null synth's frame counter counts the ticks.
class SequencerTest : public ::testing::Test {
protected:
    // A song that does not survive the write-and-read round trip stops the test before anything is
    // loaded.
    void load(const datakit::XmidiSong& song)
    {
        const auto image = datakit::write_xmidi({song});
        platform::XmidiSequence seq;
        ASSERT_TRUE(platform::xmidi_read(image.data(), image.size(), 0, seq));
        player.load(std::move(seq));
    }

    // Rendering one frame after each tick is what keeps the frame counter equal to the tick count.
    void run(int ticks)
    {
        for (int i = 0; i < ticks; ++i) {
            player.tick(synth);
            synth.render(nullptr, 1);
        }
    }

    // Selects messages by the status high nibble. A note-on with velocity 0 means note-off in
    // MIDI, so it is left out of 0x9.
    std::vector<Heard> heard(uint8_t kind) const
    {
        std::vector<Heard> out;
        for (const auto& e : synth.events())
            if ((e.status >> 4) == kind && (kind != 0x9 || e.data2 != 0))
                out.push_back({e.frame, e.data1});
        return out;
    }

    // Controller 7 is MIDI channel volume. The values come back in the order sent, which the ramp
    // test relies on.
    std::vector<int> volumes_sent(int channel) const
    {
        std::vector<int> out;
        for (const auto& e : synth.events())
            if (e.status == 0xB0 + channel && e.data1 == 7)
                out.push_back(e.data2);
        return out;
    }

    NullMidiSynth synth;
    Sequencer player;
};

TEST_F(SequencerTest, NotesEndWhenTheirDurationsRunOut)
{
    datakit::XmidiSong song;
    // The notes start at ticks 0, 5 and 5 with durations 10, 2 and 0, so they should end at 10, 7
    // and 5. The song ends at tick 20, which is why 21 ticks are run.
    song.events = {xmidi_note(0, 0, 60, 100, 10), xmidi_note(5, 1, 64, 90, 2), xmidi_note(5, 1, 67, 90, 0)};
    song.end_tick = 20;
    load(song);
    player.start(synth);
    EXPECT_EQ(player.status(), Sequencer::PLAYING);
    run(21);

    const auto on = heard(0x9);
    ASSERT_EQ(on.size(), 3u);
    EXPECT_EQ(on[0].tick, 0u);
    EXPECT_EQ(on[1].tick, 5u);
    const auto off = heard(0x8);
    auto off_tick = [&](uint8_t key) {
        for (const Heard& h : off)
            if (h.key == key)
                return static_cast<int64_t>(h.tick);
        return int64_t(-1);
    };
    EXPECT_EQ(off_tick(60), 10);
    EXPECT_EQ(off_tick(64), 7);
    EXPECT_EQ(off_tick(67), 5); // no duration: ends at once
    EXPECT_EQ(player.status(), Sequencer::DONE);
    EXPECT_EQ(synth.notes_on(), 0);
}

TEST_F(SequencerTest, LoopControllersRepeatBreakAndNest)
{
    struct Case {
        const char* name;
        std::vector<datakit::XmidiNote> events;
        size_t notes;
    } cases[] = {
        {"three passes",
         {xmidi_controller(0, 0, 116, 3), xmidi_note(0, 0, 60, 100, 5), xmidi_controller(10, 0, 117, 127)},
         3},
        {"break",
         {xmidi_controller(0, 0, 116, 3), xmidi_note(0, 0, 60, 100, 5), xmidi_controller(10, 0, 117, 0)},
         1},
        {"nested two by two",
         {xmidi_controller(0, 0, 116, 2), xmidi_controller(0, 0, 116, 2), xmidi_note(0, 0, 60, 100, 2),
          xmidi_controller(4, 0, 117, 127), xmidi_note(4, 0, 62, 100, 2), xmidi_controller(8, 0, 117, 127)},
         6},
        {"next without a loop", {xmidi_note(0, 0, 60, 100, 5), xmidi_controller(10, 0, 117, 127)}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture's synth and player are shared by all cases, so old events are cleared and
        // the song is reloaded each time.
        synth.clear_events();
        datakit::XmidiSong song;
        song.events = c.events;
        load(song);
        player.start(synth);
        run(400);
        EXPECT_EQ(heard(0x9).size(), c.notes);
        EXPECT_EQ(player.status(), Sequencer::DONE);
    }
}

TEST_F(SequencerTest, LoopPassesTakeTheLoopsLength)
{
    datakit::XmidiSong song;
    song.events = {xmidi_controller(0, 0, 116, 3), xmidi_note(0, 0, 60, 100, 5), xmidi_controller(10, 0, 117, 127)};
    load(song);
    player.start(synth);
    run(100);
    const auto on = heard(0x9);
    ASSERT_EQ(on.size(), 3u);
    // Each pass runs from tick 0 to the 117 at tick 10, so the notes are 10 ticks apart.
    EXPECT_EQ(on[1].tick - on[0].tick, 10u);
    EXPECT_EQ(on[2].tick - on[1].tick, 10u);
}

TEST_F(SequencerTest, EndlessLoopPlaysUntilEnded)
{
    datakit::XmidiSong song;
    // A count of 0 loops without end: 1,000 ticks at 10 a pass give exactly 100 notes. Only end
    // stops it and silences the notes.
    song.events = {xmidi_controller(0, 0, 116, 0), xmidi_note(0, 0, 60, 100, 5), xmidi_controller(10, 0, 117, 127)};
    load(song);
    player.start(synth);
    run(1000);
    EXPECT_EQ(player.status(), Sequencer::PLAYING);
    EXPECT_EQ(heard(0x9).size(), 100u);
    player.end(synth);
    EXPECT_EQ(player.status(), Sequencer::DONE);
    EXPECT_EQ(synth.notes_on(), 0);
}

TEST_F(SequencerTest, ALoopOfNoLengthDoesNotHang)
{
    datakit::XmidiSong song;
    song.events = {xmidi_controller(0, 0, 116, 0), xmidi_note(0, 0, 60, 100, 1), xmidi_controller(0, 0, 117, 127)};
    load(song);
    player.start(synth);
    run(10); // returns: at most one jump a tick
    EXPECT_EQ(player.status(), Sequencer::PLAYING);
}

TEST_F(SequencerTest, ChannelVolumeScalesBySequenceAndMasterVolume)
{
    datakit::XmidiSong song;
    song.events = {xmidi_controller(0, 0, 7, 100), xmidi_note(0, 0, 60, 100, 50)};
    load(song);
    player.set_volume(synth, 64, 0);
    player.start(synth);
    run(1);
    // The channel volume is the song's value times the player volume over 127, in integer
    // arithmetic: 100 * 64 / 127 = 50. Channel 1 never had a volume, so its default is scaled the
    // same way. Changing the master volume resends at once, with no tick.
    EXPECT_EQ(synth.controller(0, 7), 100 * 64 / 127);
    EXPECT_EQ(synth.controller(1, 7), Sequencer::DEFAULT_CHANNEL_VOLUME * 64 / 127);
    player.set_master_volume(synth, 0);
    EXPECT_EQ(synth.controller(0, 7), 0);
    player.set_master_volume(synth, 127);
    EXPECT_EQ(synth.controller(0, 7), 100 * 64 / 127);
}

TEST_F(SequencerTest, VolumeRampsOverItsTime)
{
    datakit::XmidiSong song;
    song.events = {xmidi_controller(0, 0, 7, 127), xmidi_note(0, 0, 60, 100, 500)};
    load(song);
    player.start(synth);
    run(1);
    synth.clear_events();
    player.set_volume(synth, 0, 1000); // 120 ticks
    run(60);
    // 1,000 ms is 120 ticks, so after 60 ticks the volume is about half of 127.
    EXPECT_NEAR(synth.controller(0, 7), 63, 2);
    run(60);
    EXPECT_EQ(synth.controller(0, 7), 0);
    EXPECT_EQ(player.volume(), 0);
    const auto sent = volumes_sent(0);
    for (size_t i = 1; i < sent.size(); ++i)
        EXPECT_LE(sent[i], sent[i - 1]);
    // The sent values never rise, and there are more than 50 of them.
    EXPECT_GT(sent.size(), 50u); // moved in steps, not at once
}

TEST_F(SequencerTest, StopPausesAndResumeGoesOn)
{
    datakit::XmidiSong song;
    song.events = {xmidi_note(0, 0, 60, 100, 50), xmidi_note(20, 0, 62, 100, 5)};
    load(song);
    player.start(synth);
    run(10);
    // Stopping silences held notes and freezes song time. The 100 ticks while stopped bring no new
    // note, and after resume, 10 played plus 15 more ticks pass the second note at song tick 20.
    player.stop(synth);
    EXPECT_EQ(player.status(), Sequencer::STOPPED);
    EXPECT_EQ(synth.notes_on(), 0);
    run(100);
    EXPECT_EQ(heard(0x9).size(), 1u);
    player.resume();
    EXPECT_EQ(player.status(), Sequencer::PLAYING);
    run(15);
    EXPECT_EQ(heard(0x9).size(), 2u);
}

TEST_F(SequencerTest, NothingPlaysBeforeALoadOrAStart)
{
    // Starting with nothing loaded ends at once. Loading alone does not start, and resume cannot
    // start a song that was never started.
    player.start(synth);
    EXPECT_EQ(player.status(), Sequencer::DONE);
    datakit::XmidiSong song;
    song.events = {xmidi_note(0, 0, 60, 100, 5)};
    load(song);
    run(10);
    EXPECT_TRUE(heard(0x9).empty());
    player.resume();
    EXPECT_EQ(player.status(), Sequencer::DONE);
}

} // namespace
