// The thing windows' pictures are drawn to the window layouts: a layout
// whose push button lies over one of a window's wells (its counts, meters,
// figures) is refused, so the data set is never made from one.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "tests/datakit/sample_palette.h"
#include "tools/datakit/staff_window_art.h"
#include "tools/datakit/window_art.h"

namespace {

// A queue window of 200 x 60 with its wells; the close button's line is
// given by the case.
datakit::WindowLayoutSource queue_layout(const std::string& close_button)
{
    return datakit::parse_window_layout("window 6 0 0 200 60 10 10 640 480 0x15 0x00 draw_queue_window\n"
                                        "button 6 0 0 200 60 0 - 1 1 1\n"
                                        "button 6 150 40 16 14 0x210 queue_window_click 2 3 4\n"
                                        "button 6 168 40 16 14 0x210 queue_window_click 5 6 7\n" +
                                        close_button +
                                        "\n"
                                        "rect queue_front 2 2 12 36\n"
                                        "rect queue_back 100 2 110 36\n"
                                        "rect queue_row 14 2 98 36\n"
                                        "rect queue_labels 120 2 196 36\n");
}

TEST(ThingWindowArt, APushButtonOverAWellIsRefused)
{
    struct Case {
        const char* button;
        const char* covered; // null: the layout draws
    };
    const Case cases[] = {
        {"button 6 186 40 12 12 0x210 queue_window_click 8 9 10", nullptr},     // beside the limit buttons
        {"button 6 184 2 12 12 0x210 queue_window_click 8 9 10", "queue_labels"}, // over the counts
        {"button 6 196 36 4 4 0x210 queue_window_click 8 9 10", "queue_labels"},  // one corner pixel shared
        {"button 6 197 37 3 3 0x210 queue_window_click 8 9 10", nullptr},       // touching the corner only
        {"button 6 50 30 12 12 0x210 queue_window_click 8 9 10", "queue_row"},
        {"button 6 0 30 12 12 0x210 queue_window_click 8 9 10", "queue_front"},
    };
    for (const Case& c : cases) {
        const auto layout = queue_layout(c.button);
        if (!c.covered) {
            EXPECT_FALSE(datakit::thing_window_sprites(sample_palette(), layout, 6).empty()) << c.button;
            continue;
        }
        try {
            datakit::thing_window_sprites(sample_palette(), layout, 6);
            ADD_FAILURE() << c.button << " was drawn over " << c.covered;
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.covered), std::string::npos) << e.what();
        }
    }
}

} // namespace
