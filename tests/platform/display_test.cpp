/*
 * Checks the emulated display through its public calls: VGA DAC port reads and writes, BIOS mode
 * switches, VESA controller and mode information written into DOS memory, the banked 64 KB window,
 * the saved last frame, BMP output, the frame dump on replacement, and the SDL back end under
 * SDL's dummy video driver. Each fixture test runs on a fresh virtual clock and reset DOS memory,
 * so DOS blocks and clock time do not carry over between tests. VESA structures are read back at
 * their VBE offsets with read_le16. A local BMP reader parses what write_bmp produced, so the file
 * is checked independently of the writer.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>
#include <unistd.h>

#include "platform/byte_order.h"
#include "platform/clock.h"
#include "platform/display.h"
#include "platform/dosmem.h"

namespace {

namespace fs = std::filesystem;


// Every test starts and ends with freshly reset DOS memory, so blocks from dos_allocate in one
// test cannot leak into the next; TearDown also removes the virtual clock again with
// set_clock(nullptr).
struct DisplayTest : ::testing::Test {
    void SetUp() override
    {
        platform::set_clock(std::make_unique<platform::VirtualClock>(platform::virtual_clock_start()));
        platform::dos_memory_reset();
    }
    void TearDown() override
    {
        platform::set_clock(nullptr);
        platform::dos_memory_reset();
    }
};

TEST_F(DisplayTest, DacTakesAnIndexAndThreeComponentsAndReadsThemBack)
{
    platform::Display d;
    // Nine bytes from index 254 fill entries 254 and 255 and then, after the wrap, entry 0: 254
    // gets 1, 2, 0xFF and 255 gets 4, 5, 0x46.
    d.port_write(platform::VGA_DAC_WRITE_INDEX, 254);
    for (uint8_t v : {1, 2, 0xFF, 4, 5, 0x46, 7, 8, 9}) // entries 254, 255, then 0
        d.port_write(platform::VGA_DAC_DATA, v);
    // The DAC holds three bytes per entry at index * 3 + component; 0xFF masked to 6 bits is 0x3F
    // and 0x46 becomes 0x06.
    EXPECT_EQ(d.dac()[254 * 3 + 2], 0x3F) << "components keep 6 bits";
    EXPECT_EQ(d.dac()[255 * 3 + 2], 0x06);
    EXPECT_EQ(d.dac()[0], 7) << "the index wraps after 255";

    // Reading from 255 returns entry 255's stored 4, 5, 6 and then entry 0's 7, 8, 9, so the read
    // index advances and wraps like the write index.
    d.port_write(platform::VGA_DAC_READ_INDEX, 255);
    uint8_t back[6];
    for (uint8_t& b : back)
        b = d.port_read(platform::VGA_DAC_DATA);
    const uint8_t expected[6] = {4, 5, 6, 7, 8, 9};
    EXPECT_EQ(0, std::memcmp(back, expected, 6));

    d.port_write(platform::VGA_DAC_PIXEL_MASK, 0x0F);
    EXPECT_EQ(d.pixel_mask(), 0x0F);
}

TEST_F(DisplayTest, BiosModesSwitchBetweenTextAndTheBiosGraphicsMode)
{
    platform::Display d;
    // In text mode the display reports width 0 and an empty frame; only a graphics mode has a
    // frame.
    EXPECT_EQ(d.bios_get_mode(), platform::BIOS_TEXT_MODE);
    EXPECT_EQ(d.width(), 0);
    EXPECT_TRUE(d.frame().empty());
    d.bios_set_mode(0x13);
    EXPECT_EQ(d.width(), 320);
    EXPECT_EQ(d.height(), 200);
    d.video_memory()[0] = 5;
    // 319 + 199 * 320 = 63999 is the last byte of the 320 x 200 frame, which frame() returns as
    // 64000 bytes, one per pixel.
    d.video_memory()[319 + 199 * 320] = 6;
    std::vector<uint8_t> f = d.frame();
    ASSERT_EQ(f.size(), 64000u);
    EXPECT_EQ(f[0], 5);
    EXPECT_EQ(f.back(), 6);
    // 0x93 is mode 0x13 with bit 7 set, which switches without clearing video memory; the plain
    // 0x13 below clears it to 0.
    d.bios_set_mode(0x13 | 0x80);
    EXPECT_EQ(d.frame()[0], 5) << "bit 7 keeps video memory";
    d.bios_set_mode(0x13);
    EXPECT_EQ(d.frame()[0], 0);
    d.bios_set_mode(0x03);
    EXPECT_EQ(d.width(), 0);
}

TEST_F(DisplayTest, ControllerInformationHoldsTheModeList)
{
    platform::DisplayConfig config;
    config.vesa_modes = {0x101, 0x103};
    platform::Display d(config);
    // The block receives the controller information; vesa_controller_info takes its segment as the
    // buffer address.
    const auto block = platform::dos_allocate(32);
    ASSERT_TRUE(block);
    EXPECT_EQ(d.vesa_controller_info(block->segment), platform::VESA_OK);
    const uint8_t* info = platform::dos_address(block->segment);
    EXPECT_EQ(0, std::memcmp(info, "VESA", 4));
    // Offsets 14 and 16 hold the mode list's far pointer, offset then segment, so its linear
    // address in DOS memory is segment * 16 + offset.
    const uint8_t* list = platform::dos_address(0) + read_le16(info + 16) * 16 + read_le16(info + 14);
    EXPECT_EQ(read_le16(list), 0x101);
    EXPECT_EQ(read_le16(list + 2), 0x103);
    // The list holds the configured modes in order and ends with 0xFFFF.
    EXPECT_EQ(read_le16(list + 4), 0xFFFF);
}

TEST_F(DisplayTest, ModeInformationGivesTheGranularityAndSize)
{
    platform::DisplayConfig config;
    config.granularity_kb = 16;
    platform::Display d(config);
    const auto block = platform::dos_allocate(32);
    ASSERT_TRUE(block);
    const uint8_t* info = platform::dos_address(block->segment);
    EXPECT_EQ(d.vesa_mode_info(0x101, block->segment), platform::VESA_OK);
    // Mode information follows the VBE layout: offset 4 is the window granularity in KB, 16 the
    // bytes per scan line, 18 and 20 the width and height, 25 the bits per pixel; at one byte per
    // pixel the scan line and the width are both 640.
    EXPECT_EQ(read_le16(info + 4), 16);
    EXPECT_EQ(read_le16(info + 16), 640);
    EXPECT_EQ(read_le16(info + 18), 640);
    EXPECT_EQ(read_le16(info + 20), 480);
    EXPECT_EQ(info[25], 8);
    // 0x111 is refused both for information and for setting, and the refused set leaves the
    // display in text mode with width 0.
    EXPECT_EQ(d.vesa_mode_info(0x111, block->segment), platform::VESA_FAILED);
    EXPECT_EQ(d.vesa_set_mode(0x111), platform::VESA_FAILED);
    EXPECT_EQ(d.width(), 0);
}

TEST_F(DisplayTest, WithoutVesaTheCallsAreNotAnswered)
{
    platform::DisplayConfig config;
    config.vesa = false;
    platform::Display d(config);
    const auto block = platform::dos_allocate(32);
    ASSERT_TRUE(block);
    std::memset(platform::dos_address(block->segment), 0xCC, 256);
    // A supported VBE call returns 0x4F in its low byte, so any other low byte means the call went
    // unanswered; the 0xCC fill shows nothing was written into the buffer.
    EXPECT_NE(d.vesa_controller_info(block->segment) & 0xFF, 0x4F);
    EXPECT_NE(d.vesa_set_mode(0x101) & 0xFF, 0x4F);
    EXPECT_EQ(platform::dos_address(block->segment)[0], 0xCC);
    EXPECT_EQ(d.width(), 0);
}

// Video memory is seen through the 64 KB window; its position moves in
// granularity units and what was written stays where it went.
TEST_F(DisplayTest, WindowMovesInGranularityUnits)
{
    platform::DisplayConfig config;
    config.granularity_kb = 4;
    platform::Display d(config);
    ASSERT_EQ(d.vesa_set_mode(0x101), platform::VESA_OK);
    // Mode 0x101 is 640 x 480 at one byte per pixel, larger than the 64 KB window, so later parts
    // of the frame are reached only by moving the window.
    d.video_memory()[10] = 1;
    EXPECT_EQ(d.vesa_set_window(0, 16), platform::VESA_OK); // 64 KB on
    d.video_memory()[10] = 2;
    EXPECT_EQ(d.vesa_set_window(0, 1), platform::VESA_OK); // 4 KB on
    EXPECT_EQ(d.video_memory()[0], 0);
    d.video_memory()[4096 + 10] = 3; // = 8 KB + 10
    d.vesa_set_window(0, 0);
    // Moving back to position 0 shows the first write again: a move changes only which part of
    // video memory the window maps.
    EXPECT_EQ(d.video_memory()[10], 1);
    const std::vector<uint8_t> f = d.frame();
    EXPECT_EQ(f[10], 1);
    EXPECT_EQ(f[65536 + 10], 2);
    EXPECT_EQ(f[8192 + 10], 3);
    // Three moves of window 0 succeeded (to 16, 1 and 0); window 2 is refused below.
    EXPECT_EQ(d.window_moves(), 3u);
    EXPECT_EQ(d.vesa_set_window(2, 0), platform::VESA_FAILED);
}

TEST_F(DisplayTest, WindowPastTheEndOfVideoMemoryLosesItsWrites)
{
    platform::DisplayConfig config;
    config.memory_kb = 512;
    platform::Display d(config);
    ASSERT_EQ(d.vesa_set_mode(0x101), platform::VESA_OK);
    // Position 100 puts the window beyond the 512 KB of video memory configured here; the write
    // there is dropped, so moving away and back reads 0.
    d.vesa_set_window(0, 100);
    d.video_memory()[0] = 9;
    d.vesa_set_window(0, 0);
    d.vesa_set_window(0, 100);
    EXPECT_EQ(d.video_memory()[0], 0);
}

TEST_F(DisplayTest, LastFrameOutlivesTheReturnToText)
{
    platform::Display d;
    uint8_t dac[768];
    std::vector<uint8_t> pixels;
    int w = 0, h = 0;
    // Before any graphics mode there is no last frame to return.
    EXPECT_FALSE(d.last_frame(pixels, w, h, dac));
    d.bios_set_mode(0x13);
    d.video_memory()[7] = 7;
    d.port_write(platform::VGA_DAC_WRITE_INDEX, 7);
    for (int i = 0; i < 3; ++i)
        d.port_write(platform::VGA_DAC_DATA, 40);
    // Switching back to text keeps the graphics frame and palette, so last_frame still gives 320 x
    // 200 pixels and the DAC; dac[21] is entry 7's first component, at 7 * 3.
    d.bios_set_mode(0x03);
    ASSERT_TRUE(d.last_frame(pixels, w, h, dac));
    EXPECT_EQ(w, 320);
    EXPECT_EQ(h, 200);
    EXPECT_EQ(pixels[7], 7);
    EXPECT_EQ(dac[21], 40);
}

// Reads an 8-bit BMP: pixels top row first, palette as 8-bit RGB.
bool read_bmp(const std::string& path, int& w, int& h, std::vector<uint8_t>& pixels, std::vector<uint8_t>& rgb)
{
    std::ifstream f(path, std::ios::binary);
    std::vector<uint8_t> b(std::istreambuf_iterator<char>(f), {});
    // The 54 bytes are the 14-byte file header and the 40-byte info header, followed by a
    // 1024-byte palette of 256 four-byte entries; offset 28 is bits per pixel and offset 2 the
    // file size, which must equal the bytes read.
    if (b.size() < 54 + 1024 || b[0] != 'B' || b[1] != 'M' || read_le16(&b[28]) != 8 || read_le32(&b[2]) != b.size())
        return false;
    w = static_cast<int>(read_le32(&b[18]));
    h = static_cast<int>(read_le32(&b[22]));
    const uint32_t offset = read_le32(&b[10]);
    // Rows are padded to a multiple of four bytes: a width of 5 gives a stride of 8.
    const uint32_t stride = (static_cast<uint32_t>(w) + 3) & ~3u;
    // The pixel data must end exactly at the end of the file, so a wrong stride or extra bytes
    // fail the read.
    if (offset + stride * static_cast<uint32_t>(h) != b.size())
        return false;
    rgb.resize(768);
    for (int i = 0; i < 256; ++i) {
        // Palette entries are stored blue, green, red and a spare byte, so they are reversed into
        // RGB order here.
        rgb[i * 3] = b[54 + i * 4 + 2];
        rgb[i * 3 + 1] = b[54 + i * 4 + 1];
        rgb[i * 3 + 2] = b[54 + i * 4];
    }
    pixels.resize(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        std::memcpy(&pixels[static_cast<size_t>(y) * w], &b[offset + (h - 1 - y) * stride], static_cast<size_t>(w));
    return true;
}

TEST_F(DisplayTest, BmpHoldsPixelsTopRowFirstAndTheWidenedPalette)
{
    // The process id in the name keeps concurrent test runs from sharing one file.
    const fs::path path = fs::temp_directory_path() / ("display_test_" + std::to_string(getpid()) + ".bmp");
    const int w = 5, h = 3; // rows padded to 8 bytes
    std::vector<uint8_t> px(w * h);
    for (int i = 0; i < w * h; ++i)
        px[i] = static_cast<uint8_t>(i * 17);
    uint8_t dac[768] = {};
    dac[0] = 63;
    dac[4] = 32;
    dac[767] = 1;
    ASSERT_TRUE(platform::write_bmp(path, px.data(), w, h, dac));
    int rw = 0, rh = 0;
    std::vector<uint8_t> back, rgb;
    ASSERT_TRUE(read_bmp(path, rw, rh, back, rgb));
    EXPECT_EQ(rw, w);
    EXPECT_EQ(rh, h);
    EXPECT_EQ(back, px);
    // 6-bit components are widened to 8 bits: 63 becomes 255, 32 becomes 130 and 1 becomes 4.
    EXPECT_EQ(rgb[0], 255);
    EXPECT_EQ(rgb[4], 130);
    EXPECT_EQ(rgb[767], 4);
    fs::remove(path);
    // A path in a folder that does not exist makes write_bmp report failure.
    EXPECT_FALSE(platform::write_bmp("/nonexistent-dir/x.bmp", px.data(), w, h, dac));
}

TEST_F(DisplayTest, ReplacedDisplayWritesItsFrameDumpWhenAsked)
{
    const fs::path path = fs::temp_directory_path() / ("display_dump_" + std::to_string(getpid()) + ".bmp");
    // Removing the file first means the existence check below can only see a file written by this
    // test.
    fs::remove(path);
    auto d = platform::make_null_display();
    d->bios_set_mode(0x13);
    d->video_memory()[321] = 44;
    platform::set_display(std::move(d));
    unsetenv("HOSPITAL_FRAME_DUMP");
    // With HOSPITAL_FRAME_DUMP unset, replacing the installed display writes no file for the
    // display being replaced.
    platform::set_display(platform::make_null_display());
    EXPECT_FALSE(fs::exists(path)) << "no dump unless asked";

    platform::display().bios_set_mode(0x13);
    platform::display().video_memory()[321] = 44;
    setenv("HOSPITAL_FRAME_DUMP", path.c_str(), 1);
    // Setting the display to nullptr replaces the installed one while the variable names the path,
    // so its 320 x 200 frame is written there; index 321 is row 1, column 1.
    platform::set_display(nullptr);
    unsetenv("HOSPITAL_FRAME_DUMP");
    int w = 0, h = 0;
    std::vector<uint8_t> px, rgb;
    ASSERT_TRUE(read_bmp(path, w, h, px, rgb));
    EXPECT_EQ(w, 320);
    EXPECT_EQ(px[321], 44);
    fs::remove(path);
}

// A driver that shows nothing is a window only when the user named it; the
// refusal says what SDL tried before it fell back.
TEST(SdlVideoRefusal, DriversThatShowNothingServeOnlyWhenAskedFor)
{
    // Drivers in the order SDL tries them; in the cases below, offscreen, dummy and evdev are the
    // ones treated as showing nothing.
    const std::vector<std::string> drivers = {"x11", "wayland", "KMSDRM", "offscreen", "dummy", "evdev"};
    struct Case {
        const char* picked;
        const char* requested;
        const char* refusal; // "" for none
    };
    // A refusal comes only when the picked driver shows nothing and no driver was requested, null
    // or empty. It names every driver listed before the picked one as failed, joined with commas
    // and a final "and". "EVDEV" matches evdev regardless of case and is quoted as picked. Any
    // request, even for a different driver, gives no refusal.
    const Case cases[] = {
        {"offscreen", nullptr,
         "No display for a window: SDL's video drivers x11, wayland and KMSDRM failed, and it fell back to "
         "\"offscreen\", which shows nothing"},
        {"offscreen", "",
         "No display for a window: SDL's video drivers x11, wayland and KMSDRM failed, and it fell back to "
         "\"offscreen\", which shows nothing"},
        {"dummy", nullptr,
         "No display for a window: SDL's video drivers x11, wayland, KMSDRM and offscreen failed, and it fell back "
         "to \"dummy\", which shows nothing"},
        {"EVDEV", nullptr,
         "No display for a window: SDL's video drivers x11, wayland, KMSDRM, offscreen and dummy failed, and it "
         "fell back to \"EVDEV\", which shows nothing"},
        {"offscreen", "offscreen", ""},
        {"dummy", "dummy", ""},
        {"dummy", "x11", ""},
        {"x11", nullptr, ""},
        {"KMSDRM", nullptr, ""},
        {"wayland", "", ""},
        {nullptr, nullptr, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::sdl_video_refusal(drivers, c.picked, c.requested), c.refusal)
            << (c.picked ? c.picked : "null") << " " << (c.requested ? c.requested : "null");
    // When the picked driver is first in the list, nothing failed before it, so the message says
    // SDL started it instead.
    EXPECT_EQ(platform::sdl_video_refusal({"offscreen", "x11"}, "offscreen", nullptr),
              "No display for a window: SDL started its video driver \"offscreen\", which shows nothing");
}

// The real back end under SDL's dummy video driver: the window opens at the
// first graphics mode and shows the frame as the largest 4:3 picture, by
// nearest neighbour.
TEST_F(DisplayTest, SdlWindowShowsTheFrameScaledToFourByThree)
{
    // The variable is set before make_sdl_display, so SDL starts its dummy driver.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    std::string error;
    std::unique_ptr<platform::Display> d = platform::make_sdl_display(&error);
    ASSERT_TRUE(d) << error;
    d->bios_set_mode(0x13);
    // Entry 1 red, entry 2 green; a green column at x = 0 and a red row at y = 199.
    d->port_write(platform::VGA_DAC_WRITE_INDEX, 1);
    // 63 is full intensity in 6 bits, so entry 1 shows as 0xFF0000 and entry 2 as 0x00FF00 below.
    for (uint8_t v : {63, 0, 0, 0, 63, 0})
        d->port_write(platform::VGA_DAC_DATA, v);
    for (int y = 0; y < 200; ++y)
        d->video_memory()[y * 320] = 2;
    for (int x = 0; x < 320; ++x)
        d->video_memory()[199 * 320 + x] = 1;
    d->frame_changed(); // as the library's copies to video memory do
    d->pump();

    std::vector<uint32_t> shown;
    int w = 0, h = 0;
    ASSERT_TRUE(d->read_window(shown, w, h));
    // A 320 x 200 frame opens a 640 x 480 window, which is 4:3, so each source pixel is 2 window
    // pixels across and 2.4 down.
    ASSERT_EQ(w, 640);
    ASSERT_EQ(h, 480);
    // The mask drops the top byte, so only the red, green and blue bytes are compared.
    auto px = [&](int x, int y) { return shown[static_cast<size_t>(y) * w + x] & 0xFFFFFF; };
    EXPECT_EQ(px(0, 0), 0x00FF00u);
    EXPECT_EQ(px(1, 240), 0x00FF00u) << "a source pixel is two window pixels wide";
    EXPECT_EQ(px(2, 240), 0x000000u);
    EXPECT_EQ(px(300, 479), 0xFF0000u) << "the last row reaches the bottom";
    EXPECT_EQ(px(300, 476), 0x000000u) << "and is 2.4 window rows high";

    // A wider window: the picture stays 4:3, centred.
    d->resize_window(800, 480);
    platform::clock().sleep_ms(20);
    d->pump();
    ASSERT_TRUE(d->read_window(shown, w, h));
    ASSERT_EQ(w, 800);
    // At 800 x 480 the largest 4:3 picture is 640 x 480, centred with (800 - 640) / 2 = 80 black
    // columns on each side: the green column is window columns 80 and 81, and the picture ends at
    // column 719.
    EXPECT_EQ(px(79, 100), 0x000000u);
    EXPECT_EQ(px(80, 100), 0x00FF00u);
    EXPECT_EQ(px(82, 100), 0x000000u);
    EXPECT_EQ(px(719, 479), 0xFF0000u);
    EXPECT_EQ(px(720, 479), 0x000000u);
    EXPECT_FALSE(d->close_requested());
}

} // namespace
