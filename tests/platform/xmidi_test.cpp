/*
 * Checks the XMIDI reader against images made by the datakit writer and against hand-built FORM
 * XMID bytes. form_with_events wraps a raw EVNT body in the smallest IFF framing, and reads calls
 * xmidi_read. The tests cover a writer-to-reader round trip, choosing one sequence from a
 * collection or a lone FORM, how intervals and durations decode, skipping meta and system
 * exclusive data, and refusing malformed, badly chunked or truncated images. Every failed read
 * must leave the sequence's events empty.
 */
#include <gtest/gtest.h>

#include "platform/xmidi.h"
#include "tools/datakit/xmidi_writer.h"

namespace {

using datakit::xmidi_controller;
using datakit::xmidi_note;
using datakit::xmidi_program;

// A FORM XMID around a hand-made EVNT body.
std::vector<uint8_t> form_with_events(const std::vector<uint8_t>& evnt)
{
    // Writes n high byte first, as IFF lengths are stored: 12 becomes 00 00 00 0C.
    auto be32 = [](std::vector<uint8_t>& v, uint32_t n) {
        for (int i = 3; i >= 0; --i)
            v.push_back(static_cast<uint8_t>(n >> (8 * i)));
    };
    std::vector<uint8_t> out{'F', 'O', 'R', 'M'};
    // The FORM length counts the XMID type (4), the EVNT header (8) and the body, so a 4-byte body
    // gives 16. In the result, bytes 4 to 7 are the FORM length and bytes 16 to 19 the EVNT
    // length.
    be32(out, static_cast<uint32_t>(4 + 8 + evnt.size()));
    out.insert(out.end(), {'X', 'M', 'I', 'D', 'E', 'V', 'N', 'T'});
    be32(out, static_cast<uint32_t>(evnt.size()));
    out.insert(out.end(), evnt.begin(), evnt.end());
    return out;
}

bool reads(const std::vector<uint8_t>& image, platform::XmidiSequence& seq, int index = 0)
{
    return platform::xmidi_read(image.data(), image.size(), index, seq);
}

datakit::XmidiSong sample_song()
{
    datakit::XmidiSong song;
    song.events = {
        xmidi_program(0, 0, 19),
        xmidi_controller(0, 0, 7, 90),
        xmidi_note(0, 0, 60, 100, 30),
        xmidi_note(300, 9, 36, 127, 200), // interval above 127; duration takes two bytes
        {310, 0xE0, 0x00, 0x50, 0},
        {320, 0xD1, 0x40, 0, 0},
    };
    // Flat patch and bank pairs, (19,0) and (36,127), which the reader returns as two timbres.
    song.timbres = {19, 0, 36, 127};
    song.end_tick = 600;
    return song;
}

TEST(XmidiReader, ReadsBackWhatTheWriterWrote)
{
    const auto image = datakit::write_xmidi({sample_song()});
    ASSERT_EQ(platform::xmidi_sequence_count(image.data(), image.size()), 1);
    platform::XmidiSequence seq;
    ASSERT_TRUE(reads(image, seq));
    ASSERT_EQ(seq.events.size(), 6u);
    const datakit::XmidiSong want = sample_song();
    // Every field of every event must survive the round trip unchanged, in the same order.
    for (size_t i = 0; i < want.events.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(seq.events[i].tick, want.events[i].tick);
        EXPECT_EQ(seq.events[i].status, want.events[i].status);
        EXPECT_EQ(seq.events[i].data1, want.events[i].data1);
        EXPECT_EQ(seq.events[i].data2, want.events[i].data2);
        EXPECT_EQ(seq.events[i].duration, want.events[i].duration);
    }
    EXPECT_EQ(seq.end_tick, 600u);
    ASSERT_EQ(seq.timbres.size(), 2u);
    EXPECT_EQ(seq.timbres[1].patch, 36);
    EXPECT_EQ(seq.timbres[1].bank, 127);
}

TEST(XmidiReader, PicksASequenceOfACollectionOrALoneForm)
{
    // Song i holds one note at tick 10*i with key 60+i, so index 2 must give key 62 at tick 20.
    std::vector<datakit::XmidiSong> songs(3);
    for (int i = 0; i < 3; ++i)
        songs[i].events = {xmidi_note(static_cast<uint32_t>(10 * i), 0, static_cast<uint8_t>(60 + i), 100, 5)};
    const auto image = datakit::write_xmidi(songs);
    EXPECT_EQ(platform::xmidi_sequence_count(image.data(), image.size()), 3);
    platform::XmidiSequence seq;
    ASSERT_TRUE(reads(image, seq, 2));
    ASSERT_EQ(seq.events.size(), 1u);
    EXPECT_EQ(seq.events[0].data1, 62);
    EXPECT_EQ(seq.events[0].tick, 20u);
    EXPECT_FALSE(reads(image, seq, 3));
    EXPECT_FALSE(reads(image, seq, -1));
    // The same seq is reused, so a failed read must clear the events left by the successful one.
    EXPECT_TRUE(seq.events.empty());

    // A single FORM with no CAT around it holds one sequence, so only index 0 reads.
    const auto lone = datakit::write_xmidi_form(songs[1]);
    EXPECT_EQ(platform::xmidi_sequence_count(lone.data(), lone.size()), 1);
    ASSERT_TRUE(reads(lone, seq));
    EXPECT_EQ(seq.events[0].data1, 61);
    EXPECT_FALSE(reads(lone, seq, 1));
}

TEST(XmidiReader, WithoutAnEndMarkTheSequenceEndsWithItsLastNote)
{
    // Interval bytes add up: 100 + 27 = tick 127.
    const auto image = form_with_events({0x90, 60, 100, 40, 100, 27, 0x91, 62, 90, 0x81, 0x00});
    platform::XmidiSequence seq;
    ASSERT_TRUE(reads(image, seq));
    ASSERT_EQ(seq.events.size(), 2u);
    EXPECT_EQ(seq.events[1].tick, 127u);
    EXPECT_EQ(seq.events[1].duration, 128u);
    EXPECT_EQ(seq.end_tick, 255u);
}

TEST(XmidiReader, SkipsMetaAndSystemExclusiveAndStopsAtTheEndMark)
{
    // The sysex (length 3) and the tempo meta (length 3) are skipped, the controller is kept,
    // interval 10 moves to the end mark FF 2F 00, and the note after it is never read.
    const auto image = form_with_events({0xF0, 3, 1, 2, 0xF7, 0xFF, 0x51, 3, 7, 7, 7, 0xB0, 7, 100, 10, 0xFF, 0x2F, 0,
                                         0x90, 60, 100, 5});
    platform::XmidiSequence seq;
    ASSERT_TRUE(reads(image, seq));
    ASSERT_EQ(seq.events.size(), 1u);
    EXPECT_EQ(seq.events[0].status, 0xB0);
    // The end comes from the end mark's tick, 10, not from the controller at tick 0.
    EXPECT_EQ(seq.end_tick, 10u);
}

TEST(XmidiReader, RefusesMalformedImages)
{
    const auto good = datakit::write_xmidi({sample_song()});
    auto bad_cat = good;
    // FORM XDIR with its INFO chunk takes 22 bytes; the CAT's type follows
    // its 8-byte header.
    ASSERT_EQ(bad_cat[30], 'X');
    // The assert fails first if the writer's layout moves, instead of corrupting some other byte.
    bad_cat[30] = 'Y';
    struct Case {
        const char* name;
        std::vector<uint8_t> image;
    } cases[] = {
        {"empty", {}},
        {"not IFF", std::vector<uint8_t>(64, 'x')},
        {"CAT of another type", bad_cat},
        {"unknown status byte", form_with_events({0xF3, 1})},
        {"data byte above 127", form_with_events({0x90, 0x80, 100, 5})},
        {"truncated channel message", form_with_events({0xB0, 7})},
        {"note without duration", form_with_events({0x90, 60, 100})},
        {"duration of five bytes", form_with_events({0x90, 60, 100, 0x81, 0x81, 0x81, 0x81, 0x01})},
        {"meta length past the chunk", form_with_events({0xFF, 0x01, 10, 'a'})},
        {"sysex length past the chunk", form_with_events({0xF0, 0x7F})},
        {"meta without its type", form_with_events({0xFF})},
    };
    // A refusal must return false, give a non-empty reason and leave no events.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::XmidiSequence seq;
        std::string why;
        EXPECT_FALSE(platform::xmidi_read(c.image.data(), c.image.size(), 0, seq, &why));
        EXPECT_FALSE(why.empty());
        EXPECT_TRUE(seq.events.empty());
    }
}

TEST(XmidiReader, RefusesBadChunks)
{
    platform::XmidiSequence seq;
    // EVNT missing: a FORM XMID with only a TIMB chunk.
    std::vector<uint8_t> no_events{'F', 'O', 'R', 'M', 0, 0, 0, 14, 'X', 'M', 'I', 'D',
                                   'T', 'I', 'M', 'B', 0, 0, 0, 2, 0, 0};
    EXPECT_FALSE(reads(no_events, seq));
    // TIMB whose count runs past its chunk.
    auto big_timb = no_events;
    // Byte 20 starts the TIMB body, where the entry count sits; 5 asks for more pairs than the
    // two-byte body can hold.
    big_timb[20] = 5;
    EXPECT_FALSE(reads(big_timb, seq));
    // A chunk inside the FORM whose length runs past the FORM.
    auto long_chunk = form_with_events({0x90, 60, 100, 5});
    // Byte 19 is the low byte of the EVNT length; 0x40 asks for 64 bytes where the FORM has room
    // for 4.
    long_chunk[19] = 0x40;
    EXPECT_FALSE(reads(long_chunk, seq));
    // The FORM's own length past the image.
    auto long_form = form_with_events({0x90, 60, 100, 5});
    // Byte 4 is the top byte of the FORM length, which now claims far more than the image holds.
    long_form[4] = 0x10;
    EXPECT_FALSE(reads(long_form, seq));
}

TEST(XmidiReader, EveryTruncationIsRefused)
{
    // Two songs force a collection, so prefixes cut through the directory, the CAT and both FORMs;
    // every strict prefix, including zero bytes, must read nothing and count no sequences.
    const auto image = datakit::write_xmidi({sample_song(), sample_song()});
    for (size_t n = 0; n < image.size(); ++n) {
        platform::XmidiSequence seq;
        EXPECT_FALSE(platform::xmidi_read(image.data(), n, 0, seq)) << "prefix of " << n << " bytes";
        EXPECT_EQ(platform::xmidi_sequence_count(image.data(), n), 0);
    }
}

} // namespace
