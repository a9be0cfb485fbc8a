// A started game for the front-end screens' tests: the language sections
// they show (uppercase, as the test fonts have no lowercase glyphs), the
// fonts they select, and their panel screens as small pictures of one
// colour each with sheets in the fill-run encoding.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/display/font_cache.h"
#include "game/settings/language.h"
#include "game/view/screen_layout.h"
#include "library/screen.h"
#include "tests/shell/font_fixture.h"
#include "tests/shell/shell_fixture.h"
#include "tests/shell/startup_files.h"
#include "tools/datakit/language_file.h"
#include "tools/datakit/sprite_runs.h"
#include "tools/datakit/sprite_sheet.h"

namespace front_end_files {

// The fonts the screens select, each a colour of its own.
constexpr int FONTS[] = {0, 1, 33, 34, 35, 39, 42};
inline uint8_t font_colour(int n) { return static_cast<uint8_t>(100 + n); }

inline datakit::LanguageSections sections()
{
    datakit::LanguageSections s(54);
    s[2] = std::vector<std::string>(31, "M");
    s[2][1] = "PLAYER";
    s[2][29] = "SMALL SCREEN";
    s[2][30] = "LEVEL SET";
    s[29] = std::vector<std::string>(22, "S");
    s[29][0] = "NAME";
    s[29][6] = "TUTORIAL";
    s[29][16] = "YES";
    s[29][17] = "NO";
    s[29][18] = "START";
    s[29][21] = "NO SETS";
    s[39] = {"GAME", "EMPTY"};
    s[41] = {"TOP", "!", ":HEADING", ",", "LAST", ".", "AFTER THE END"};
    s[53] = {"", ".", "FIRST LINE", "SECOND", ".", "LEVEL TWO", "."};
    return s;
}

// A picture of the size in one colour, with a palette.
inline bool write_picture(const std::string& stem, int width, int height, uint8_t colour)
{
    return startup_files::write(stem + ".dat",
                                std::vector<uint8_t>(static_cast<size_t>(width) * static_cast<size_t>(height), colour)) &&
           startup_files::write(stem + ".pal", startup_files::palette(colour));
}

// A fill-run sheet: sprite n (from 1) a square `side` pixels wide in colour
// 200 + n; sprite 0 empty.
inline bool write_fill_sheet(const std::string& stem, int count, int side)
{
    std::vector<datakit::SheetSprite> sprites{datakit::SheetSprite{}};
    for (int n = 1; n < count; ++n)
        sprites.push_back(datakit::fill_run_sprite(datakit::IndexedImage(side, side, static_cast<uint8_t>(200 + n)), 254));
    return datakit::write_sprite_sheet(test_host_path(stem + ".tab"), test_host_path(stem + ".dat"), sprites);
}

} // namespace front_end_files

struct FrontEndTest : ShellTest {
    void SetUp() override
    {
        ShellTest::SetUp();
        ASSERT_TRUE(datakit::write_language_file(test_host_path("data/lang-0.dat"), front_end_files::sections()));
        free_language_file();
        ASSERT_EQ(load_language_file(), 1);
        for (int n : front_end_files::FONTS)
            write_font(font_name_list(RESOLUTION_HIGH)[n], front_end_files::font_colour(n));
        using front_end_files::write_picture;
        ASSERT_TRUE(write_picture("qdata/title01v", 640, 480, 11) && write_picture("qdata/load01v", 640, 480, 12) &&
                    write_picture("qdata/main01m", 320, 200, 13) && write_picture("qdata/pref01v", 640, 480, 14) &&
                    write_picture("qdata/cred01v", 640, 480, 15));
        ASSERT_TRUE(front_end_files::write_fill_sheet("qdata/main02m", 12, 8) &&
                    front_end_files::write_fill_sheet("qdata/pref02v", 3, 26) &&
                    front_end_files::write_fill_sheet("qdata/spointer", 41, 8));
    }

    static void point_at(int x, int y)
    {
        ga_screen().pointer_x = x;
        ga_screen().pointer_y = y;
    }

    static uint8_t pixel(int x, int y)
    {
        const GaScreen& s = ga_screen();
        return s.work_buffer[static_cast<size_t>(y) * static_cast<size_t>(s.buffer_width) + static_cast<size_t>(x)];
    }
};
