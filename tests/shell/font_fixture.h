// Fonts for tests, written with the data kit into the DOS root: a glyph for
// each of ' ' to 'Z', every one a box of the font's colour, so a drawn
// caption shows which font drew it and where. And a fixture that draws text
// into a small work buffer of its own with an empty font cache at 640 x 480.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/display/font_cache.h"
#include "game/shell/main_loop.h"
#include "game/view/screen_layout.h"
#include "library/files.h"
#include "library/screen.h"
#include "library/spritesheet.h"
#include "library/text.h"
#include "platform/files.h"
#include "tools/datakit/binary_file.h"
#include "tools/datakit/font.h"
#include "tools/datakit/rnc_pack.h"

constexpr int TEST_FONT_LINE = 6;

inline std::string test_host_path(const std::string& dos_name) { return platform::files().host_path(dos_name); }

// Writes STEM.tab and STEM.dat, glyphs `width` wide (the space 3). With
// `total` the .dat is padded (bytes no sprite uses, which the format allows)
// so that the pair holds exactly that many bytes; `packed` RNC-packs the
// .dat. The pair's size unpacked.
inline int write_font(const std::string& stem, uint8_t colour, int width = 4, int total = 0, bool packed = false)
{
    std::vector<datakit::IndexedImage> glyphs;
    glyphs.emplace_back(3, TEST_FONT_LINE, 0);
    for (int c = '!'; c <= 'Z'; ++c)
        glyphs.emplace_back(width, TEST_FONT_LINE, colour);
    const datakit::SheetFiles f = datakit::make_sprite_sheet(datakit::make_font_sprites(glyphs, 0));
    std::vector<uint8_t> dat = f.dat;
    if (total) {
        EXPECT_GE(total, static_cast<int>(f.tab.size() + dat.size()));
        dat.resize(static_cast<size_t>(total) - f.tab.size(), 0xEE);
    }
    const int size = static_cast<int>(f.tab.size() + dat.size());
    if (packed) {
        auto p = datakit::rnc_pack(dat);
        EXPECT_TRUE(p.has_value());
        dat = *p;
    }
    EXPECT_TRUE(datakit::write_binary_file(test_host_path(stem + ".tab"), f.tab));
    EXPECT_TRUE(datakit::write_binary_file(test_host_path(stem + ".dat"), dat));
    return size;
}

template <int W, int H>
struct TextScreenTest : ::testing::Test {
    std::vector<uint8_t> buffer = std::vector<uint8_t>(W * H, 0);

    void SetUp() override
    {
        platform::set_files(platform::make_temp_files());
        ASSERT_EQ(GaDirCreate("qdata"), 1);
        ASSERT_EQ(GaDirCreate("qdatam"), 1);
        GaScreenStateReset();
        GaTextStateReset();
        GaSpriteSheetStateReset();
        font_cache_state_reset();
        screen_layout_reset();
        main_loop_state_reset();
        GaScreen& s = ga_screen();
        s.work_buffer = buffer.data();
        s.buffer_width = W;
        s.buffer_height = H;
        s.screen_width = W;
        s.screen_height = H;
        GaScreenSetGraphicsWindow(0, 0, W, H);
        GaTextSetWindow(0, 0, W, H);
    }

    void TearDown() override
    {
        font_cache_state_reset();
        GaSpriteSheetStateReset();
        GaTextStateReset();
        GaScreenStateReset();
        platform::set_files(nullptr);
    }

    uint8_t at(int x, int y) const { return buffer[static_cast<size_t>(y) * W + x]; }
    void clear() { std::fill(buffer.begin(), buffer.end(), 0); }
};
