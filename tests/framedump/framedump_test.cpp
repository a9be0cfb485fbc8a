// A headless program that sets 640 x 480, draws, shows the frame, returns
// to text mode and exits leaves the frame as a BMP when HOSPITAL_FRAME_DUMP
// names one. The program is a child process of the test.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "library/boxes.h"
#include "library/lines.h"
#include "library/palette.h"
#include "library/screen.h"
#include "library/triangle.h"
#include "library/vesa.h"
#include "platform/clock.h"
#include "platform/display.h"
#include "platform/dosmem.h"

namespace {

namespace fs = std::filesystem;

// Builds a 256-entry palette of 6-bit components (0 to 63), three bytes per entry: red is i % 64,
// green is (i / 4) % 64 and blue is 63 - i % 64. For example, entry 70 is red 6, green 17, blue
// 57.
std::vector<uint8_t> scene_palette()
{
    std::vector<uint8_t> p(768);
    for (int i = 0; i < 256; ++i) {
        p[i * 3] = static_cast<uint8_t>(i % 64);
        p[i * 3 + 1] = static_cast<uint8_t>((i / 4) % 64);
        p[i * 3 + 2] = static_cast<uint8_t>(63 - i % 64);
    }
    return p;
}

// Sets 640 x 480 on a fresh null display and draws boxes and lines into
// `work`; true when the mode was set.
bool draw_scene(std::vector<uint8_t>& work)
{
    // Installs a fresh virtual clock and null display and resets the screen and VESA state. The
    // child and the parent both call this, so both start from the same state and their frames can
    // be compared byte for byte.
    platform::set_clock(std::make_unique<platform::VirtualClock>(platform::virtual_clock_start()));
    platform::set_display(platform::make_null_display());
    GaScreenStateReset();
    GaVesaStateReset();
    // The real-mode address of this DOS block becomes the VESA state buffer. If no block is
    // allocated, nothing is drawn and the caller gets false.
    auto block = platform::dos_allocate(32);
    if (!block)
        return false;
    ga_vesa_state().buffer = platform::dos_address(block->segment);
    // Drawing goes into `work`, which is zeroed here. The caller's vector must stay alive while
    // the screen points at it; the child calls GaScreenReset before `work` goes out of scope.
    work.assign(640 * 480, 0);
    ga_screen().work_buffer = work.data();
    const std::vector<uint8_t> palette = scene_palette();
    // GaScreenSetup returns 1 on success; any other value means the scene is not drawn.
    if (GaScreenSetup(MODE_640_480_8, 640, 480, palette.data()) != 1)
        return false;
    GaScreenClear(17);
    GaDrawBox(20, 30, 200, 100, 200);
    // The outline flag applies to the second box only. Clearing it afterwards makes the lines and
    // the triangle draw with no flags.
    ga_screen().draw_flags = GA_DRAW_OUTLINE;
    GaDrawBox(300, 250, 120, 60, 77);
    ga_screen().draw_flags = 0;
    GaDrawLine(0, 0, 639, 479, 3);
    // Both ends of this line lie outside the 640-pixel width, so the line is clipped.
    GaDrawLine(-50, 400, 700, 380, 250);
    GaDrawAxisLine(10, 470, 630, 470, 128);
    GaDrawTriangle(500, 20, 620, 120, 450, 200, 99);
    GaScreenSwap();
    return true;
}

// Reads an 8-bit BMP: a 54-byte header, 256 four-byte palette entries, then rows stored bottom-up
// and padded to four bytes. It returns false unless the file starts with "BM", has 8 bits per
// pixel at byte 28, holds at least the header and palette, and its size is exactly the pixel
// offset plus stride times height.
bool read_bmp(const std::string& path, int& w, int& h, std::vector<uint8_t>& pixels, std::vector<uint8_t>& rgb)
{
    std::ifstream f(path, std::ios::binary);
    std::vector<uint8_t> b(std::istreambuf_iterator<char>(f), {});
    // Little-endian reads at a byte offset. u32 is built from two u16 reads.
    auto u16 = [&](size_t at) { return static_cast<uint32_t>(b[at] | b[at + 1] << 8); };
    auto u32 = [&](size_t at) { return u16(at) | u16(at + 2) << 16; };
    if (b.size() < 54 + 1024 || b[0] != 'B' || b[1] != 'M' || u16(28) != 8)
        return false;
    w = static_cast<int>(u32(18));
    h = static_cast<int>(u32(22));
    const uint32_t offset = u32(10);
    // Rounds the width up to a multiple of four: 640 stays 640, and a width of 5 would give 8.
    const uint32_t stride = (static_cast<uint32_t>(w) + 3) & ~3u;
    if (w <= 0 || h <= 0 || offset + stride * static_cast<uint32_t>(h) != b.size())
        return false;
    rgb.resize(768);
    for (int i = 0; i < 256; ++i)
        for (int c = 0; c < 3; ++c)
            rgb[i * 3 + c] = b[54 + i * 4 + 2 - c];
    pixels.resize(static_cast<size_t>(w) * h);
    // File rows run bottom-up, so image row y is read from file row h - 1 - y.
    for (int y = 0; y < h; ++y)
        std::memcpy(&pixels[static_cast<size_t>(y) * w], &b[offset + (h - 1 - y) * stride], static_cast<size_t>(w));
    return true;
}

TEST(FrameDump, HeadlessProgramLeavesItsLastFrameAsABmp)
{
    // The process id in the name keeps concurrent runs apart. Removing the file first means a
    // leftover file cannot make the test pass.
    const fs::path path = fs::temp_directory_path() / ("frame_dump_" + std::to_string(getpid()) + ".bmp");
    fs::remove(path);

    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The variable is set only in the child's environment, so the parent's later drawing runs
        // without it.
        setenv("HOSPITAL_FRAME_DUMP", path.c_str(), 1);
        std::vector<uint8_t> work;
        const bool drawn = draw_scene(work);
        GaScreenReset(); // as the program does at shut-down
        // Exit code 3 marks a scene that could not be set up; the parent requires exit code 0.
        std::exit(drawn ? 0 : 3);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);

    int w = 0, h = 0;
    std::vector<uint8_t> pixels, rgb;
    ASSERT_TRUE(read_bmp(path, w, h, pixels, rgb));
    fs::remove(path);
    ASSERT_EQ(w, 640);
    ASSERT_EQ(h, 480);

    // The same drawing here gives the expected frame.
    std::vector<uint8_t> expected;
    ASSERT_TRUE(draw_scene(expected));
    // Releases the display installed by the parent's own draw_scene.
    platform::set_display(nullptr);
    EXPECT_EQ(pixels, expected);
    // Spot checks that do not lean on the drawing code.
    EXPECT_EQ(pixels[35 * 640 + 25], 200);
    EXPECT_EQ(pixels[250 * 640 + 350], 77);
    EXPECT_EQ(pixels[260 * 640 + 350], 17);
    EXPECT_EQ(pixels[470 * 640 + 300], 128);
    EXPECT_EQ(pixels[0], 3);
    EXPECT_EQ(pixels[479 * 640 + 639], 3);
    EXPECT_EQ(pixels[479 * 640 + 0], 17);

    const std::vector<uint8_t> palette = scene_palette();
    for (int i = 0; i < 768; ++i)
        ASSERT_EQ(rgb[i], (palette[i] << 2) | (palette[i] >> 4)) << i;
}

} // namespace
