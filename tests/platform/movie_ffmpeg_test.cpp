// The real movie decoder (FFmpeg) on Smacker files written by the data kit
// and on files that are not movies, alone and under the movie kit.
#include <gtest/gtest.h>

#include <filesystem>

#include "library/movie.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/movie_decoder.h"
#include "platform/movie_kit.h"
#include "tools/datakit/binary_file.h"
#include "tools/datakit/smacker_writer.h"
#include "tools/datakit/wave_writer.h"

namespace {

using Palette = std::array<uint8_t, 768>;
using Bytes = std::vector<uint8_t>;

// Fills all 256 RGB entries with one 6-bit level, so whichever entry a test reads back, it names
// the frame that brought the palette.
Palette grey(uint8_t level)
{
    Palette p{};
    p.fill(level);
    return p;
}

// 32 x 8 pixels: two rows of eight blocks.
datakit::SmackerMovie small_movie(int frames)
{
    // With 4-by-4 blocks, 32 by 8 pixels hold 8 blocks a row and 2 rows, so 16 blocks. Fill colour
    // i is 100 + i, and frame f paints block b with colour (b + f) % 16. For example, frame 2
    // block 15 uses colour 1 and so pixel value 101. Only frame 0 brings a palette. A frame rate
    // field of 50 gives 50,000 microseconds a frame, as the rate test shows.
    datakit::SmackerMovie m;
    m.width = 32;
    m.height = 8;
    m.frame_rate = 50;
    for (int i = 0; i < 16; ++i)
        m.fill_colours[static_cast<size_t>(i)] = static_cast<uint8_t>(100 + i);
    // frames must be at least one, because frame 0 is then given the palette.
    m.frames.resize(static_cast<size_t>(frames));
    for (int f = 0; f < frames; ++f)
        for (int b = 0; b < 16; ++b)
            m.frames[static_cast<size_t>(f)].blocks.push_back(static_cast<uint8_t>((b + f) % 16));
    m.frames[0].palette = grey(10);
    return m;
}

class FfmpegMovieTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::set_files(platform::make_temp_files());
        platform::set_clock(std::make_unique<platform::VirtualClock>(platform::virtual_clock_start()));
        platform::set_movie_backend(platform::MovieBackend::real);
        platform::use_real_movies();
    }

    // The kit is reset while the clock and files it was opened with still exist, and only then are
    // they cleared.
    void TearDown() override
    {
        platform::movie_kit_reset();
        platform::set_clock(nullptr);
        platform::set_files(nullptr);
    }

    // Writes under the temp root in upper case with '/'. The tests then open lower-case names with
    // backslashes, which the decoder must resolve to these files.
    void put(const std::string& name, const Bytes& bytes)
    {
        const std::filesystem::path path = platform::files().root() + "/" + name;
        std::filesystem::create_directories(path.parent_path());
        ASSERT_TRUE(datakit::write_binary_file(path.string(), bytes));
    }

    // On failure, records the decoder's own message and returns null, so each caller's ASSERT_TRUE
    // stops the test. A rate of 0 is used where no sound is asked for.
    std::unique_ptr<platform::MovieDecoder> open(const std::string& name, int rate, platform::MovieInfo& info)
    {
        auto decoder = platform::make_ffmpeg_movie_decoder();
        std::string error;
        if (!decoder->open(name, rate, info, error)) {
            ADD_FAILURE() << error;
            return nullptr;
        }
        return decoder;
    }
};

TEST_F(FfmpegMovieTest, GivesEachFramesBlocksAndThePalettesTheyBring)
{
    datakit::SmackerMovie m = small_movie(3);
    m.frames[2].palette = grey(40);
    put("ANIMS/TEST.SM2", datakit::write_smacker(m));
    platform::MovieInfo info;
    auto decoder = open("anims\\test.sm2", 0, info);
    ASSERT_TRUE(decoder);
    EXPECT_EQ(info.width, 32u);
    EXPECT_EQ(info.height, 8u);
    EXPECT_EQ(info.frame_count, 3u);
    const bool palette_expected[] = {true, false, true};
    for (int f = 0; f < 3; ++f) {
        platform::MovieFrame frame;
        ASSERT_TRUE(decoder->read_frame(frame)) << f;
        // Worked index: block 9, y 1, x 2 lies in row 4 + 1 = 5 and column 4 + 2 = 6, so index 5 *
        // 32 + 6 = 166.
        ASSERT_EQ(frame.pixels.size(), 32u * 8u);
        // Block b covers columns 4 (b % 8) to 4 (b % 8) + 3 of rows 4 (b / 8) on.
        for (int b = 0; b < 16; ++b)
            for (int y = 0; y < 4; ++y)
                for (int x = 0; x < 4; ++x)
                    ASSERT_EQ(frame.pixels[static_cast<size_t>((b / 8 * 4 + y) * 32 + b % 8 * 4 + x)],
                              100 + (b + f) % 16)
                        << "frame " << f << " block " << b;
        EXPECT_EQ(frame.has_palette, palette_expected[f]) << f;
        // 6-bit values come back as 8-bit ones whose top six bits they are.
        if (frame.has_palette) {
            // Levels 10 and 40 come back as 8-bit bytes whose value shifted right by two gives the
            // level again.
            EXPECT_EQ(frame.palette[767] >> 2, f == 0 ? 10 : 40);
        }
    }
    platform::MovieFrame after;
    // Reading past the last frame fails. After that, rewind must bring back frame 0 complete: its
    // palette and colour 100 + (0 + 0) % 16 = 100.
    EXPECT_FALSE(decoder->read_frame(after));
    ASSERT_TRUE(decoder->rewind());
    ASSERT_TRUE(decoder->read_frame(after));
    EXPECT_TRUE(after.has_palette);
    EXPECT_EQ(after.pixels[0], 100);
}

TEST_F(FfmpegMovieTest, FrameTimeFollowsTheHeadersRateField)
{
    const struct {
        int32_t field;
        uint32_t us;
    } cases[] = {{50, 50000}, {-6667, 66670}, {0, 100000}, {-1, 1000}, {100000, 2000000}};
    for (const auto& c : cases) {
        datakit::SmackerMovie m = small_movie(1);
        m.frame_rate = c.field;
        put("RATE.SMK", datakit::write_smacker(m));
        platform::MovieInfo info;
        auto decoder = open("RATE.SMK", 0, info);
        ASSERT_TRUE(decoder);
        EXPECT_EQ(info.frame_us, c.us) << c.field;
    }
}

TEST_F(FfmpegMovieTest, SoundComesOutAsStereoAtTheAskedRate)
{
    const struct {
        uint32_t rate;
        bool sixteen;
        bool stereo;
    } cases[] = {{11025, false, false}, {22050, true, true}};
    for (const auto& c : cases) {
        datakit::SmackerMovie m = small_movie(4);
        m.audio_rate = c.rate;
        m.audio_16_bit = c.sixteen;
        m.audio_stereo = c.stereo;
        // A fifth of a second of a loud square wave a frame.
        const size_t frames = c.rate / 5;
        for (auto& f : m.frames) {
            Bytes pcm;
            for (size_t i = 0; i < frames; ++i)
                for (int ch = 0; ch < (c.stereo ? 2 : 1); ++ch) {
                    // The square wave flips every 20 samples, which gives a 40-sample period.
                    const bool high = (i / 20) % 2;
                    if (c.sixteen) {
                        const int16_t v = high ? 12000 : -12000;
                        pcm.push_back(static_cast<uint8_t>(v));
                        // The low byte goes first, since the samples are written little-endian.
                        pcm.push_back(static_cast<uint8_t>(static_cast<uint16_t>(v) >> 8));
                    } else {
                        pcm.push_back(high ? 200 : 56);
                    }
                }
            f.audio = pcm;
        }
        put("SOUND.SMK", datakit::write_smacker(m));
        platform::MovieInfo info;
        auto decoder = open("SOUND.SMK", 44100, info);
        ASSERT_TRUE(decoder);
        size_t total = 0;
        int peak = 0;
        platform::MovieFrame frame;
        // Output is interleaved stereo int16, so half the sample count is the number of frames.
        // The expected total is 4 * 44,100 / 5 = 35,280.
        while (decoder->read_frame(frame)) {
            EXPECT_EQ(frame.audio.size() % 2, 0u);
            total += frame.audio.size() / 2;
            for (int16_t v : frame.audio)
                peak = std::max(peak, std::abs(int{v}));
        }
        // Four fifths of a second at 44,100 Hz, give or take the
        // resampler's delay.
        EXPECT_NEAR(static_cast<double>(total), 4 * 44100 / 5, 200) << c.rate;
        // Eight-bit input swings only 72 either side of 128, so a peak over 8,000 shows it was
        // widened to 16 bits and not lost.
        EXPECT_GT(peak, 8000) << c.rate;
    }
}

TEST_F(FfmpegMovieTest, FilesThatAreNotMoviesAreRefused)
{
    const Bytes movie = datakit::write_smacker(small_movie(2));
    // Assumes the written movie is longer than 60 bytes.
    Bytes cut(movie.begin(), movie.begin() + 60);
    Bytes huge = movie;
    huge[4] = 0xFF; // a width of 65,567
    huge[5] = 0xFF;
    const struct {
        const char* name;
        Bytes bytes;
    } cases[] = {
        {"A.WAV", datakit::write_wave16(std::vector<int16_t>(1000, 5), 1, 22050)},
        {"B.SMK", Bytes(2000, 'x')},
        {"C.SMK", Bytes{}},
        {"D.SMK", cut},
        {"E.SMK", huge},
    };
    for (const auto& c : cases) {
        put(c.name, c.bytes);
        auto decoder = platform::make_ffmpeg_movie_decoder();
        platform::MovieInfo info;
        std::string error;
        // Each refusal must come with a message. For the missing file, only the refusal itself is
        // checked.
        EXPECT_FALSE(decoder->open(c.name, 0, info, error)) << c.name;
        EXPECT_FALSE(error.empty()) << c.name;
    }
    auto decoder = platform::make_ffmpeg_movie_decoder();
    platform::MovieInfo info;
    std::string error;
    EXPECT_FALSE(decoder->open("NONE.SMK", 0, info, error));
}

TEST_F(FfmpegMovieTest, AMovieCutShortGivesTheFramesItHolds)
{
    const Bytes movie = datakit::write_smacker(small_movie(3));
    // The last frame loses its end.
    put("CUT.SMK", Bytes(movie.begin(), movie.end() - 10));
    platform::MovieInfo info;
    auto decoder = open("CUT.SMK", 0, info);
    ASSERT_TRUE(decoder);
    EXPECT_EQ(info.frame_count, 3u);
    platform::MovieFrame frame;
    int read = 0;
    // The bound of 10 keeps a decoder that never stops returning frames from hanging the test.
    while (read < 10 && decoder->read_frame(frame))
        ++read;
    EXPECT_GE(read, 2);
    EXPECT_LE(read, 3);
}

TEST_F(FfmpegMovieTest, TheKitOpensRealMoviesAndRefusesOthers)
{
    put("INTRO/INTRO.SM4", datakit::write_smacker(small_movie(2)));
    put("INTRO/TEXT.SM4", Bytes(3000, 'a'));
    Movie* movie = MovieOpen("intro\\intro.sm4", 0, -1);
    ASSERT_NE(movie, nullptr);
    EXPECT_EQ(movie->width, 32u);
    EXPECT_EQ(movie->frame_count, 2u);
    // The kit's Movie reports frame 0's grey(10) palette as new.
    EXPECT_EQ(movie->new_palette, 1u);
    EXPECT_EQ(movie->palette[0] >> 2, 10);
    MovieClose(movie);
    EXPECT_EQ(MovieOpen("intro\\text.sm4", 0, -1), nullptr);
    EXPECT_EQ(MovieOpen("intro\\none.sm4", 0, -1), nullptr);
    // No movie is left open once the good one is closed, not even by the two refused opens.
    EXPECT_EQ(platform::movies_open(), 0);
}

TEST_F(FfmpegMovieTest, ThePlayerPlaysNothingForAMissingFileOrOneThatIsNotAMovie)
{
    put("INTRO/INTRO.SM2", Bytes(5000, 'z'));
    // Both with and without MOVIE_DOUBLE, a non-movie and a missing .sm4 play nothing and leave no
    // movie open.
    for (uint32_t flags : {0u, uint32_t{MOVIE_DOUBLE}}) {
        EXPECT_EQ(GaMoviePlay("intro\\intro.sm2", flags), GA_MOVIE_NOT_PLAYED) << flags;
        EXPECT_EQ(GaMoviePlay("intro\\intro.sm4", flags), GA_MOVIE_NOT_PLAYED) << flags;
    }
    EXPECT_EQ(platform::movies_open(), 0);
}

} // namespace
