// The sample data set's sounds and music: a sample for every number the game
// plays, loops without a seam, tunes that fit the music buffer, and the
// generated data set starting the game's sound.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <sys/wait.h>

#include "game/sound/sound_effects.h"
#include "game/world/sounds.h"
#include "platform/wave.h"
#include "platform/xmidi.h"
#include "tests/shell/sound_fixture.h"
#include "tools/datakit/game_music.h"
#include "tools/datakit/game_sounds.h"

namespace {

namespace fs = std::filesystem;

// Every sample number the game plays: the effects' samples and sets, the
// ambient loops and remarks, the announcer's samples.
std::set<int> samples_played()
{
    // Sample-set effects add every member of their set; plain and pitched effects add their own
    // sample unless it is 0, which stands for no sample; other kinds add nothing.
    std::set<int> out;
    for (int n = 0; n < SOUND_EFFECTS; ++n) {
        const SoundEffect& e = sound_effect(n);
        if (e.kind == EFFECT_SAMPLE_SET) {
            const SoundSet& set = sample_set(e.set);
            for (int i = 0; i < set.count; ++i)
                out.insert(set.values[i]);
        } else if (e.kind == EFFECT_PLAY || e.kind == EFFECT_PITCH_SET || e.kind == EFFECT_PITCH_RANGE) {
            if (e.sample != 0)
                out.insert(e.sample);
        }
    }
    for (int n : {CROWD_LOOP_SAMPLE, EMERGENCY_LOOP_SAMPLE, QUAKE_LOOP_SAMPLE})
        out.insert(n);
    for (int n = 0; n < CROWD_REMARKS; ++n)
        out.insert(CROWD_REMARK_FIRST + n);
    // The announcer's samples take every number from 501 to 744, 244 in all.
    for (int n = 501; n <= 744; ++n)
        out.insert(n);
    return out;
}

// Reads 16-bit little-endian frames from a one-channel wave: frame i is byte 2i as the low half
// and byte 2i + 1 as the high half.
std::vector<int16_t> pcm_of(const platform::WaveImage& w)
{
    std::vector<int16_t> pcm(w.frames);
    for (uint32_t i = 0; i < w.frames; ++i)
        pcm[i] = static_cast<int16_t>(w.data[2 * i] | (w.data[2 * i + 1] << 8));
    return pcm;
}

TEST(GameSounds, EverySampleTheGamePlaysIsAShortAudibleWave)
{
    for (int n : samples_played()) {
        const std::vector<uint8_t> image = datakit::game_sample(n);
        platform::WaveImage w;
        ASSERT_TRUE(platform::read_wave_image(image.data(), image.size(), w)) << n;
        EXPECT_EQ(w.channels, 1) << n;
        EXPECT_EQ(w.bits, 16) << n;
        EXPECT_EQ(w.rate, datakit::GAME_SAMPLE_RATE) << n;
        EXPECT_LT(image.size(), SAMPLE_SIZE_LIMIT) << n;
        // More than a hundredth of a second of frames, and a peak above 3000 out of 32767, so no
        // sample is a click or near silence.
        EXPECT_GT(w.frames, datakit::GAME_SAMPLE_RATE / 100) << n;
        int peak = 0;
        for (int16_t v : pcm_of(w))
            peak = std::max(peak, std::abs(int{v}));
        EXPECT_GT(peak, 3000) << n;
    }
    // What nothing plays stays out of the bank.
    for (int n : {0, 242, 269, 300, 500, 745})
        EXPECT_TRUE(datakit::game_sample(n).empty()) << n;
    // The bank's image list holds one entry fewer than GAME_SAMPLE_ROWS.
    EXPECT_EQ(datakit::game_sample_images().size(), static_cast<size_t>(datakit::GAME_SAMPLE_ROWS - 1));
}

TEST(GameSounds, LoopsRunIntoTheirOwnStartWithoutAJump)
{
    std::vector<int> loops = {CROWD_LOOP_SAMPLE, EMERGENCY_LOOP_SAMPLE, QUAKE_LOOP_SAMPLE};
    // Effects whose loop is -1 must also wrap without a seam, so their samples join the fixed
    // loops.
    for (int n = 0; n < SOUND_EFFECTS; ++n)
        if (sound_effect(n).loop == -1)
            loops.push_back(sound_effect(n).sample);
    for (int n : loops) {
        const std::vector<uint8_t> image = datakit::game_sample(n);
        platform::WaveImage w;
        ASSERT_TRUE(platform::read_wave_image(image.data(), image.size(), w)) << n;
        const std::vector<int16_t> pcm = pcm_of(w);
        int largest_step = 0;
        for (size_t i = 1; i < pcm.size(); ++i)
            largest_step = std::max(largest_step, std::abs(pcm[i] - pcm[i - 1]));
        // The wrap from the last frame back to the first may be no larger than the largest step
        // inside the wave, so the loop point sounds like any other step.
        EXPECT_LE(std::abs(pcm.front() - pcm.back()), largest_step) << n;
    }
}

TEST(GameSounds, TheSameNumberGivesTheSameBytes)
{
    // Two calls with the same number must give identical bytes.
    for (int n : {1, 72, 200, 275, 600})
        EXPECT_EQ(datakit::game_sample(n), datakit::game_sample(n)) << n;
}

TEST(GameMusic, TunesAreXmidiThatFitsTheMusicBuffer)
{
    const std::vector<datakit::MusicFile> tracks = datakit::game_music();
    ASSERT_GE(tracks.size(), 1u);
    ASSERT_LE(tracks.size(), static_cast<size_t>(MUSIC_TRACKS));
    for (const datakit::MusicFile& t : tracks) {
        EXPECT_LE(t.image.size(), MUSIC_BUFFER_SIZE) << t.file;
        EXPECT_LT(t.file.size(), static_cast<size_t>(MUSIC_NAME_SIZE)) << t.file;
        EXPECT_LT(t.title.size(), static_cast<size_t>(MUSIC_TITLE_SIZE)) << t.file;
        platform::XmidiSequence song;
        std::string error;
        // Only sequence 0 is read, and the error text is shown when the image is refused.
        ASSERT_TRUE(platform::xmidi_read(t.image.data(), t.image.size(), 0, song, &error)) << t.file << ": " << error;
        // Half a minute or more, with melody, chords, bass and drums.
        EXPECT_GT(song.end_tick, 30u * 120) << t.file;
        std::set<int> channels;
        for (const platform::XmidiEvent& e : song.events)
            if ((e.status & 0xF0) == 0x90)
                channels.insert(e.status & 0x0F);
        EXPECT_EQ(channels, (std::set<int>{0, 1, 2, 9})) << t.file;
    }
    std::string list;
    for (const datakit::MusicFile& t : tracks)
        list += t.file + "\r\n" + t.title + "\r\n";
    // The list gives each track's file name and title, each on its own line ending in CR LF.
    EXPECT_EQ(datakit::music_list_text(tracks), list);
}

// makedata's data set, as the game starts its sound on it.
using GeneratedSoundTest = game_sound_test::GameSoundTest;

TEST_F(GeneratedSoundTest, TheGeneratedDataSetStartsTheGamesSound)
{
    // The set the build generated, which sound start-up only reads.
    const fs::path dir = fs::path(platform::files().root()) / "generated";
    // The build's data folder is linked into the temporary root as "generated", so start-up reads
    // the generated files as they are.
    fs::create_directory_symlink(fs::path(HOSPITAL_BUILD_DIR) / "data", dir);
    ASSERT_TRUE(platform::files().change_dir("generated"));

    ASSERT_EQ(init_sound(), 0);
    EXPECT_EQ(sample_bank().ready, 1);
    EXPECT_EQ(sample_bank().count, static_cast<uint32_t>(datakit::GAME_SAMPLE_ROWS));
    EXPECT_EQ(player_details().music_on, 1);
    for (int n = 0; n < SOUND_EFFECTS; ++n) {
        const SoundEffect& e = sound_effect(n);
        // Only these kinds, and a play effect whose sample is not 0, must return a sample handle;
        // every other effect must return null.
        const bool plays =
            (e.kind == EFFECT_PLAY && e.sample != 0) || e.kind == EFFECT_SAMPLE_SET || e.kind == EFFECT_PITCH_RANGE;
        // As between frames: what has stopped gives its block up.
        GaSoundStopAllSamples();
        // Stopping everything and relocking before each play gives each play the pool's free
        // blocks, so an earlier play cannot decide a later result.
        relock_pool_blocks();
        EXPECT_EQ(play_sound_effect(SOUND_GENERAL, static_cast<Sound>(n), -1, -1) != nullptr, plays) << n;
    }
    for (int n = 0; n < ANNOUNCEMENT_COUNT; ++n) {
        // An offset of 0 marks an announcement with no sample; the others play sample offset +
        // ANNOUNCEMENT_SAMPLE_BASE.
        if (!announcement(n).offset)
            continue;
        GaSoundStopAllSamples();
        relock_pool_blocks();
        EXPECT_NE(
            play_cached_sample(SOUND_ANNOUNCER, announcement(n).offset + ANNOUNCEMENT_SAMPLE_BASE, 100, 64, 100, 0, 2),
            nullptr)
            << n;
    }
    init_music();
    // The loaded track count must match what the generator produced, and track 0 must then show as
    // playing.
    EXPECT_EQ(music_state().track_count, datakit::game_music().size());
    play_music_track(0);
    EXPECT_EQ(AIL_sequence_status(GaSoundGetSequence()), AIL_SEQUENCE_PLAYING);
    shutdown_sound();
}

} // namespace
