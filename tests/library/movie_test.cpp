// The movie player over the fake decoder: where each mode puts the frames,
// the palette, pacing, the skip keys and clicks, looping, the post-frame
// hook, memory and sound.
#include <gtest/gtest.h>

#include <algorithm>

#include "library/keyboard.h"
#include "library/memory.h"
#include "library/movie.h"
#include "library/sound.h"
#include "platform/audio_device.h"
#include "platform/files.h"
#include "platform/movie_decoder.h"
#include "platform/movie_kit.h"
#include "platform/soundkit.h"
#include "tests/library/screen_fixture.h"

namespace {

// Since movie_pixel stays between 1 and 200, no movie pixel can equal this value. A byte that
// still holds MARK after play was never written by the movie.
constexpr uint8_t MARK = 0xEE; // what the work buffer holds before a movie

// The pixel a test movie shows at (x, y) of frame f: never 0 or MARK.
uint8_t movie_pixel(uint32_t x, uint32_t y, uint32_t f) { return static_cast<uint8_t>(1 + (x + 3 * y + 7 * f) % 200); }

// Builds a fake movie whose frame f holds movie_pixel(x, y, f), row-major with rows of w bytes.
// frame_us is the frame time in microseconds. Only frame 0 carries a palette, with byte i set to i
// cut to 8 bits, so byte 300 holds 44.
platform::FakeMovie make_movie(uint32_t w, uint32_t h, uint32_t frames, uint32_t frame_us = 40000)
{
    platform::FakeMovie m;
    m.info = {w, h, frames, frame_us};
    for (uint32_t f = 0; f < frames; ++f) {
        platform::MovieFrame frame;
        frame.pixels.resize(size_t{w} * h);
        for (uint32_t y = 0; y < h; ++y)
            for (uint32_t x = 0; x < w; ++x)
                frame.pixels[size_t{y} * w + x] = movie_pixel(x, y, f);
        m.frames.push_back(frame);
    }
    m.frames[0].has_palette = true;
    for (int i = 0; i < 768; ++i)
        m.frames[0].palette[i] = static_cast<uint8_t>(i);
    return m;
}

// Per frame, a copy of the work buffer as the hook saw it.
std::vector<std::vector<uint8_t>> hooked_frames;
int hooked_width = 0;
int hooked_height = 0;
void (*hook_action)(int frame) = nullptr;

// Post-frame hook: copies width x height bytes of the buffer into hooked_frames and keeps the last
// size. It then lets hook_action act at that frame's zero-based index, so the third frame gives 2.
void record_frame(uint8_t* buffer, int32_t width, int32_t height)
{
    hooked_frames.emplace_back(buffer, buffer + static_cast<size_t>(width) * height);
    hooked_width = width;
    hooked_height = height;
    if (hook_action)
        hook_action(static_cast<int>(hooked_frames.size()) - 1);
}

// Each test gets a fresh heap and fresh movie, keyboard and sound state, temporary files, and the
// null movie and audio backends. The hook globals are namespace-level, so SetUp clears them or
// they would carry over between tests.
class MovieTest : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        GaMemoryStateReset();
        ASSERT_EQ(GaMemorySetup(), 1);
        GaMovieStateReset();
        GaKeyboardStateReset();
        GaSoundStateReset();
        platform::sound_kit_reset();
        platform::set_files(platform::make_temp_files());
        platform::set_movie_backend(platform::MovieBackend::null);
        platform::set_audio_backend(platform::AudioBackend::null);
        platform::clear_fake_movies();
        hooked_frames.clear();
        hook_action = nullptr;
    }

    void TearDown() override
    {
        // Every test must have closed the movies it opened, counted both by the player and by the
        // fake decoder.
        EXPECT_EQ(platform::movies_open(), 0);
        EXPECT_EQ(platform::fake_movies_open(), 0);
        platform::set_pump_hook(nullptr);
        platform::movie_kit_reset();
        platform::clear_fake_movies();
        // Puts the real movie backend back and undoes the setup roughly in reverse, resetting
        // memory before the screen fixture goes.
        platform::set_movie_backend(platform::MovieBackend::real);
        platform::sound_kit_reset();
        GaSoundStateReset();
        GaKeyboardStateReset();
        GaMovieStateReset();
        platform::set_files(nullptr);
        GaMemoryStateReset();
        ScreenTest::TearDown();
    }

    void screen_640()
    {
        ASSERT_EQ(setup(MODE_640_480_8, 640, 480), 1);
        std::fill(work.begin(), work.end(), MARK);
    }

    void screen_320()
    {
        ASSERT_EQ(setup(MODE_320_200_8, 320, 200), 1);
        std::fill(work.begin(), work.end(), MARK);
    }
};

// --- where the frames go -----------------------------------------------------------

TEST_F(MovieTest, EachModePutsTheMovieWhereItBelongs)
{
    // Each screen pixel's source: (x - left) / sx, (y - top) / sy, on rows
    // whose offset from `top` is a multiple of `step`.
    struct Case {
        const char* name;
        uint32_t flags;
        uint32_t w, h;
        int left, top, sx, sy, step;
    } cases[] = {
        {"double width and interlace", MOVIE_DOUBLE_WIDTH | MOVIE_INTERLACE, 320, 240, 0, 0, 2, 2, 2},
        {"double and double width", MOVIE_DOUBLE | MOVIE_DOUBLE_WIDTH, 320, 240, 0, 0, 2, 2, 1},
        {"double", MOVIE_DOUBLE, 320, 200, 160, 40, 1, 2, 1},
        {"double width", MOVIE_DOUBLE_WIDTH, 320, 200, 0, 140, 2, 1, 1},
        {"interlace", MOVIE_INTERLACE, 320, 200, 160, 40, 1, 2, 2},
        {"none", 0, 320, 200, 160, 140, 1, 1, 1},
        {"to the screen, ignored at 640 x 480", MOVIE_TO_SCREEN, 320, 200, 160, 140, 1, 1, 1},
    };
    // Each case sets the screen again, which refills the work buffer with MARK, and registers its
    // own movie under the same name.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        screen_640();
        // The movie is registered with capitals and backslashes but played in lower case with a
        // forward slash. Play has to find it across both differences to return GA_MOVIE_ENDED.
        platform::add_fake_movie("ANIMS\\M.SMK", make_movie(c.w, c.h, 1));
        ASSERT_EQ(GaMoviePlay("anims/m.smk", c.flags), GA_MOVIE_ENDED);
        // For the double case, 320 x 200 scaled by 1 and 2 gives 320 x 400. It is centred at left
        // (640 - 320) / 2 = 160 and top (480 - 400) / 2 = 40.
        const int out_w = static_cast<int>(c.w) * c.sx;
        const int out_h = static_cast<int>(c.h) * c.sy;
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x) {
                const bool inside =
                    x >= c.left && x < c.left + out_w && y >= c.top && y < c.top + out_h && (y - c.top) % c.step == 0;
                // Example for interlace (left 160, top 40, step 2): screen (161, 42) is inside and
                // shows movie pixel (1, 1). Row 43 is off the step and must still hold MARK.
                const uint8_t want = inside ? movie_pixel(static_cast<uint32_t>((x - c.left) / c.sx),
                                                          static_cast<uint32_t>((y - c.top) / c.sy), 0)
                                            : MARK;
                ASSERT_EQ(work[static_cast<size_t>(y) * 640 + x], want) << x << ", " << y;
            }
        // What the work buffer holds has been shown.
        EXPECT_EQ(display().frame(), work);
    }
}

// On a 320 x 200 screen the 160 x 100 movie is centred at (80, 50). Screen (239, 149) therefore
// holds movie pixel (159, 99) of the last frame, and the row just above the picture keeps the
// mode's black, 0.
TEST_F(MovieTest, ToTheScreenAt320x200GoesStraightIntoVideoMemory)
{
    screen_320();
    platform::add_fake_movie("M.SMK", make_movie(160, 100, 2));
    ASSERT_EQ(GaMoviePlay("M.SMK", MOVIE_TO_SCREEN), GA_MOVIE_ENDED);
    EXPECT_EQ(std::count(work.begin(), work.end(), MARK), 320 * 200) << "the work buffer is left alone";
    const std::vector<uint8_t> shown = display().frame();
    EXPECT_EQ(shown[50 * 320 + 80], movie_pixel(0, 0, 1));
    EXPECT_EQ(shown[149 * 320 + 239], movie_pixel(159, 99, 1));
    EXPECT_EQ(shown[49 * 320 + 80], 0);
}

// A 160 x 100 movie doubled both ways fills the 320 x 200 screen from its corner, so screen (319,
// 199) is movie pixel (159, 99).
TEST_F(MovieTest, The320x200ModeTakesTheDoubledCopiesStraightToVideoMemoryUnlessAHookWatches)
{
    screen_320();
    platform::add_fake_movie("M.SMK", make_movie(160, 100, 1));
    ASSERT_EQ(GaMoviePlay("M.SMK", MOVIE_DOUBLE | MOVIE_DOUBLE_WIDTH), GA_MOVIE_ENDED);
    EXPECT_EQ(std::count(work.begin(), work.end(), MARK), 320 * 200);
    EXPECT_EQ(display().frame()[199 * 320 + 319], movie_pixel(159, 99, 0));

    // With a hook set, the same play goes through the work buffer: the hook sees the full 320 x
    // 200 screen once, and the doubled picture stays in work afterwards.
    ga_movie_state().post_frame_hook = record_frame;
    ASSERT_EQ(GaMoviePlay("M.SMK", MOVIE_DOUBLE | MOVIE_DOUBLE_WIDTH), GA_MOVIE_ENDED);
    ASSERT_EQ(hooked_frames.size(), 1u);
    EXPECT_EQ(hooked_width, 320);
    EXPECT_EQ(hooked_height, 200);
    EXPECT_EQ(work[199 * 320 + 319], movie_pixel(159, 99, 0));
}

// At 640 x 480 the 64 x 48 movie is centred at (288, 216), so the probe at (295, 221) is movie
// pixel (7, 5) of each frame. MOVIE_TO_SCREEN is set, yet the hook still receives the 640 x 480
// work buffer.
TEST_F(MovieTest, AHookForcesTheBufferedPathAndSeesEveryFrameBeforeItIsShown)
{
    screen_640();
    platform::add_fake_movie("M.SMK", make_movie(64, 48, 3));
    ga_movie_state().post_frame_hook = record_frame;
    ASSERT_EQ(GaMoviePlay("M.SMK", MOVIE_TO_SCREEN), GA_MOVIE_ENDED);
    ASSERT_EQ(hooked_frames.size(), 3u);
    EXPECT_EQ(hooked_width, 640);
    EXPECT_EQ(hooked_height, 480);
    for (uint32_t f = 0; f < 3; ++f)
        EXPECT_EQ(hooked_frames[f][(216 + 5) * 640 + 288 + 7], movie_pixel(7, 5, f)) << f;
}

TEST_F(MovieTest, AMovieLargerThanTheScreenIsCutToIt)
{
    screen_640();
    platform::add_fake_movie("BIG.SMK", make_movie(400, 300, 1));
    // Doubling both ways makes the picture 800 x 600, placed at (-80, -60). Screen (0, 0) is then
    // picture (80, 60), which is movie pixel (40, 30). Screen (639, 479) is picture (719, 539),
    // which is movie pixel (359, 269).
    ASSERT_EQ(GaMoviePlay("BIG.SMK", MOVIE_DOUBLE | MOVIE_DOUBLE_WIDTH), GA_MOVIE_ENDED);
    // The picture (800 x 600) is centred: its middle is the screen's.
    EXPECT_EQ(work[0], movie_pixel(40, 30, 0));
    EXPECT_EQ(work[479 * 640 + 639], movie_pixel(359, 269, 0));
    // Straight in, it starts at the corner.
    platform::add_fake_movie("HUGE.SMK", make_movie(800, 600, 1));
    // Unscaled, the 800 x 600 movie is not centred but clipped. Screen (x, y) shows movie (x, y),
    // up to (639, 479).
    ASSERT_EQ(GaMoviePlay("HUGE.SMK", 0), GA_MOVIE_ENDED);
    EXPECT_EQ(work[0], movie_pixel(0, 0, 0));
    EXPECT_EQ(work[479 * 640 + 639], movie_pixel(639, 479, 0));
}

TEST_F(MovieTest, DoublingCopiesMoveWholeGroupsOfFourPixels)
{
    screen_640();
    // Doubled in width, the 10 x 2 movie is 20 columns at left (640 - 20) / 2 = 310 and top (480 -
    // 2) / 2 = 239. Groups of four take 8 of the 10 pixels, so only columns 310 to 325 are
    // written.
    platform::add_fake_movie("ODD.SMK", make_movie(10, 2, 1));
    ASSERT_EQ(GaMoviePlay("ODD.SMK", MOVIE_DOUBLE_WIDTH), GA_MOVIE_ENDED);
    // 20 columns from 310; the last two movie pixels are not copied.
    EXPECT_EQ(work[239 * 640 + 310], movie_pixel(0, 0, 0));
    EXPECT_EQ(work[239 * 640 + 310 + 15], movie_pixel(7, 0, 0));
    EXPECT_EQ(work[239 * 640 + 310 + 16], MARK);
    // The work buffer is not refilled here. Interlace gives 10 x 4 at left 315 and top 238, and
    // column 324 is movie pixel 9, the last one.
    ASSERT_EQ(GaMoviePlay("ODD.SMK", MOVIE_INTERLACE), GA_MOVIE_ENDED);
    EXPECT_EQ(work[238 * 640 + 315 + 9], movie_pixel(9, 0, 0)) << "plain copies take every pixel";
}

// --- palette and pacing ------------------------------------------------------------

TEST_F(MovieTest, PalettesGoToTheDacInSixBitValuesWhenAFrameBringsOne)
{
    // The palette checks run on both the plain and the doubled path.
    for (uint32_t flags : {0u, uint32_t{MOVIE_DOUBLE}}) {
        screen_640();
        platform::FakeMovie m = make_movie(32, 32, 3);
        // Frame 2 brings a second palette after frame 0's, so the DAC must end on frame 2's. Byte
        // 0 is 255 >> 2 = 63, and byte 256 wraps to 255 again and also gives 63.
        m.frames[2].has_palette = true;
        for (int i = 0; i < 768; ++i)
            m.frames[2].palette[i] = static_cast<uint8_t>(255 - i % 256);
        platform::add_fake_movie("P.SMK", m);
        ASSERT_EQ(GaMoviePlay("P.SMK", flags), GA_MOVIE_ENDED);
        for (int i = 0; i < 768; ++i)
            ASSERT_EQ(display().dac()[i], (255 - i % 256) >> 2) << "entry byte " << i << " flags " << flags;
        // Frames without a palette keep the DAC as it is.
        platform::FakeMovie plain = make_movie(32, 32, 2);
        // With frame 0's palette turned off, no frame of this movie brings one.
        plain.frames[0].has_palette = false;
        platform::add_fake_movie("Q.SMK", plain);
        std::vector<uint8_t> before(display().dac(), display().dac() + 768);
        ASSERT_EQ(GaMoviePlay("Q.SMK", flags), GA_MOVIE_ENDED);
        EXPECT_EQ(std::vector<uint8_t>(display().dac(), display().dac() + 768), before);
    }
}

TEST_F(MovieTest, FramesArePacedByTheMoviesFrameTime)
{
    for (uint32_t flags : {0u, uint32_t{MOVIE_INTERLACE}}) {
        screen_640();
        // 80000 microseconds is 80 ms a frame, so five frames give the 400 ms lower bound on the
        // fixture's clock. The upper bound leaves 40 ms of slack.
        platform::add_fake_movie("T.SMK", make_movie(32, 32, 5, 80000));
        const uint64_t start = clock->milliseconds();
        ASSERT_EQ(GaMoviePlay("T.SMK", flags), GA_MOVIE_ENDED);
        const uint64_t took = clock->milliseconds() - start;
        // Five frames of 80 ms; a retrace wait may add a little.
        EXPECT_GE(took, 400u) << flags;
        EXPECT_LE(took, 440u) << flags;
    }
}

// What a window showed at each pump that took a change of the frame: the
// pixel at `shown_probe`.
ScreenTest::WatchedDisplay* shown_display = nullptr;
// The probe is a byte index into the display's frame, y * 320 + x for the movie's corner.
size_t shown_probe = 0;
std::vector<uint8_t> shown_pixels;

// Pump hook: records the probe pixel only when take_frame_change reports a change on the watched
// display. Pumps that see no change add nothing.
void show_changed_frame()
{
    if (shown_display && shown_display->take_frame_change())
        shown_pixels.push_back(shown_display->frame()[shown_probe]);
}

// However a frame reaches video memory, a window shows it: each frame of
// the movie is seen at a pump, in order.
TEST_F(MovieTest, AWindowShowsEveryFrameHoweverItReachesVideoMemory)
{
    // Doubled, the 160 x 100 movie becomes 320 x 200 and fills the screen from (0, 0). Otherwise
    // it is centred at (80, 50).
    const struct {
        const char* name;
        uint32_t flags;
        int x, y; // where the movie's corner lands
    } cases[] = {
        {"decoded into video memory", MOVIE_TO_SCREEN, 80, 50},
        {"doubled into video memory", MOVIE_DOUBLE | MOVIE_DOUBLE_WIDTH, 0, 0},
        {"swapped from the work buffer", 0, 80, 50},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        shown_display = &watch_display();
        screen_320();
        platform::add_fake_movie("M.SMK", make_movie(160, 100, 3));
        shown_probe = static_cast<size_t>(c.y) * 320 + static_cast<size_t>(c.x);
        shown_pixels.clear();
        // Every pump during play now samples the display. This catches frames written straight to
        // video memory as well as frames swapped from the work buffer.
        platform::set_pump_hook(show_changed_frame);
        ASSERT_EQ(GaMoviePlay("M.SMK", c.flags), GA_MOVIE_ENDED);
        // One more pump after the movie ends, so the last frame's change is also taken.
        platform::pump();
        platform::set_pump_hook(nullptr);
        // Several pumps can see the same frame, so runs of equal samples collapse to one. What
        // remains must be the three frames, each once and in order.
        shown_pixels.erase(std::unique(shown_pixels.begin(), shown_pixels.end()), shown_pixels.end());
        std::erase(shown_pixels, uint8_t{0}); // the mode's black, before the first frame
        EXPECT_EQ(shown_pixels,
                  (std::vector<uint8_t>{movie_pixel(0, 0, 0), movie_pixel(0, 0, 1), movie_pixel(0, 0, 2)}));
    }
    shown_display = nullptr;
}

// --- skipping ----------------------------------------------------------------------

TEST_F(MovieTest, EscEnterOrSpaceHeldDownSkipsOtherKeysDoNot)
{
    // Scan codes held down before the call. 1, 28 and 57 are the keys the test's name lists and
    // must skip; with 30 and 72 the movie plays to its end.
    const struct {
        uint8_t scan;
        int result;
    } cases[] = {{1, GA_MOVIE_SKIPPED},
                 {28, GA_MOVIE_SKIPPED},
                 {57, GA_MOVIE_SKIPPED},
                 {30, GA_MOVIE_ENDED},
                 {72, GA_MOVIE_ENDED}};
    for (uint32_t flags : {0u, uint32_t{MOVIE_DOUBLE}}) {
        for (const auto& c : cases) {
            screen_640();
            platform::add_fake_movie("S.SMK", make_movie(32, 32, 4));
            // Clears the key held by the previous case, so only c.scan is down.
            GaKeyboardStateReset();
            ga_keyboard_state().key_state.keys[c.scan] = 1;
            EXPECT_EQ(GaMoviePlay("S.SMK", flags), c.result) << "scan " << int{c.scan} << " flags " << flags;
            // The key is still held, and MOVIE_NO_SKIP makes the movie end anyway.
            EXPECT_EQ(GaMoviePlay("S.SMK", flags | MOVIE_NO_SKIP), GA_MOVIE_ENDED) << int{c.scan};
        }
    }
}

TEST_F(MovieTest, AClickBeforeTheCallIsForgottenOneDuringItSkips)
{
    screen_640();
    platform::add_fake_movie("C.SMK", make_movie(32, 32, 6));
    // A left press set before the call is cleared by the player. All six frames play and
    // press_left reads 0 afterwards.
    ga_screen().press_left = 1;
    EXPECT_EQ(GaMoviePlay("C.SMK", 0), GA_MOVIE_ENDED);
    EXPECT_EQ(ga_screen().press_left, 0);

    ga_movie_state().post_frame_hook = record_frame;
    // A press arriving at the third frame (index 2) skips, so the hook runs three times and no
    // more.
    hook_action = [](int frame) {
        if (frame == 2)
            ga_screen().press_left = 1;
    };
    EXPECT_EQ(GaMoviePlay("C.SMK", 0), GA_MOVIE_SKIPPED);
    EXPECT_EQ(hooked_frames.size(), 3u);
    hooked_frames.clear();
    // With MOVIE_NO_SKIP no press ends the movie, and the hook runs for all six frames.
    EXPECT_EQ(GaMoviePlay("C.SMK", MOVIE_NO_SKIP), GA_MOVIE_ENDED);
    EXPECT_EQ(hooked_frames.size(), 6u);
}

TEST_F(MovieTest, ALoopStartsOverUntilSkipped)
{
    screen_640();
    platform::add_fake_movie("L.SMK", make_movie(32, 32, 3));
    ga_movie_state().post_frame_hook = record_frame;
    // Esc goes down at hook index 7. With a 3-frame loop the indices map to movie frames 0 1 2 0 1
    // 2 0 1, so eight frames are recorded. Index 7 is movie frame 7 mod 3 = 1, probed at (304 + 4,
    // 224 + 3) for the 32 x 32 movie centred in 640 x 480.
    hook_action = [](int frame) {
        if (frame == 7)
            ga_keyboard_state().key_state.keys[1] = 1;
    };
    EXPECT_EQ(GaMoviePlay("L.SMK", MOVIE_LOOP), GA_MOVIE_SKIPPED);
    ASSERT_EQ(hooked_frames.size(), 8u);
    // Frame 7 is the movie's frame 1 again.
    EXPECT_EQ(hooked_frames[7][(224 + 3) * 640 + 304 + 4], movie_pixel(4, 3, 1));
}

// --- what cannot be played -----------------------------------------------------------

TEST_F(MovieTest, AMissingMovieOrNoRoomForTheFrameBufferPlaysNothing)
{
    screen_640();
    // A name with no fake movie behind it plays nothing, on both the plain and the doubling path.
    EXPECT_EQ(GaMoviePlay("NONE.SMK", 0), GA_MOVIE_NOT_PLAYED);
    EXPECT_EQ(GaMoviePlay("NONE.SMK", MOVIE_DOUBLE), GA_MOVIE_NOT_PLAYED);
    // 4000 x 4000 bytes: more than the whole heap.
    platform::add_fake_movie("HUGE.SMK", make_movie(4000, 4000, 1));
    // Doubling needs a 4000 x 4000 = 16,000,000-byte frame buffer here, so play fails. All 640 x
    // 480 work bytes must still hold MARK.
    EXPECT_EQ(GaMoviePlay("HUGE.SMK", MOVIE_DOUBLE), GA_MOVIE_NOT_PLAYED);
    EXPECT_EQ(std::count(work.begin(), work.end(), MARK), 640 * 480);
}

// --- memory and sound ----------------------------------------------------------------

int allocations = 0;
int releases = 0;
// Counting allocator and deallocator that pass through to the library heap, so a test can check
// that every block taken was given back.
void* counting_alloc(uint32_t size)
{
    ++allocations;
    return GaMemoryAlloc(size);
}
int counting_free(void* block)
{
    ++releases;
    return GaMemoryFree(block);
}

TEST_F(MovieTest, TheDecodersMemoryComesThroughTheKitFunctions)
{
    // The kit allocator returns null for a zero size and for the largest 32-bit size.
    EXPECT_EQ(GaMovieKitAlloc(0), nullptr);
    EXPECT_EQ(GaMovieKitAlloc(UINT32_MAX), nullptr);
    screen_640();
    platform::add_fake_movie("M.SMK", make_movie(32, 32, 2));
    allocations = releases = 0;
    GaMovieSetAllocator(counting_alloc);
    GaMovieSetDeallocator(counting_free);
    ASSERT_EQ(GaMoviePlay("M.SMK", 0), GA_MOVIE_ENDED);
    EXPECT_GE(allocations, 1);
    // Every block the decoder took during play was freed by the time play ended.
    EXPECT_EQ(allocations, releases);
    // An allocator that always fails leaves the decoder without memory, so the movie reports
    // GA_MOVIE_NOT_PLAYED.
    GaMovieSetAllocator([](uint32_t) -> void* { return nullptr; });
    EXPECT_EQ(GaMoviePlay("M.SMK", 0), GA_MOVIE_NOT_PLAYED);
}

TEST_F(MovieTest, SoundPlaysThroughTheDigitalDriverOnlyWhenOneIsInstalled)
{
    screen_640();
    platform::FakeMovie m = make_movie(32, 32, 3);
    for (auto& f : m.frames)
        f.audio.assign(2 * 900, 9000);
    platform::add_fake_movie("A.SMK", m);

    // No driver: silent, and nothing asks for one.
    ASSERT_EQ(GaMoviePlay("A.SMK", 0), GA_MOVIE_ENDED);

    // The clock's waits deliver the sound as the program's do.
    platform::set_pump_hook(platform::audio_pump);
    // With a driver in the sound state and sound_installed set, the player has a digital driver to
    // play through.
    AIL_startup();
    AilDigitalDriver* driver = AIL_install_DIG_driver_file("MIXER.DIG", nullptr);
    ASSERT_NE(driver, nullptr);
    ga_sound_state().digital_driver = driver;
    ga_sound_state().sound_installed = 1;
    for (uint32_t flags : {0u, uint32_t{MOVIE_SILENT}}) {
        // A new capture starts before each play, so each flag setting is judged on its own output.
        platform::null_audio_device()->capture(22050);
        ASSERT_EQ(GaMoviePlay("A.SMK", flags), GA_MOVIE_ENDED);
        // The clock moves 200 ms and the audio is pumped once more, so sound still pending after
        // play reaches the device.
        clock->advance_ms(200);
        platform::audio_pump();
        const auto& out = platform::null_audio_device()->captured();
        const bool heard = std::any_of(out.begin(), out.end(), [](int16_t v) { return v == 9000; });
        // The movie's samples are heard only without MOVIE_SILENT.
        EXPECT_EQ(heard, flags == 0) << flags;
    }
}

} // namespace
