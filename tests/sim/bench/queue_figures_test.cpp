// The queue window's figures as the shell draws them on the bench's data:
// a patient of the cycling condition goes through the cycling drawer with
// the standing frame, and drawing him gives him his own frame back.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "game/shell/hooks.h"
#include "game/sim/arrivals.h"
#include "game/ui/ui_hooks.h"
#include "game/view/thing_drawers.h"
#include "game/world/things.h"
#include "library/screen.h"
#include "tests/sim/bench/sim_bench.h"

namespace {

struct QueueFiguresTest : SimBench {
    // The screen's box round (x, y) after a drawing on a cleared screen.
    template <typename Draw>
    static std::vector<uint8_t> drawn(int x, int y, Draw draw)
    {
        GaScreen& s = ga_screen();
        std::fill(s.work_buffer, s.work_buffer + static_cast<size_t>(s.buffer_width) * s.buffer_height, 0);
        GaScreenSetGraphicsWindow(0, 0, s.screen_width, s.screen_height);
        draw();
        std::vector<uint8_t> box;
        for (int row = y - 80; row < y + 20; ++row)
            for (int col = x - 40; col < x + 40; ++col)
                box.push_back(s.work_buffer[static_cast<size_t>(row) * s.buffer_width + col]);
        return box;
    }
    // The queue row's figure of a person standing at (x, y).
    static std::vector<uint8_t> figure(uint16_t person, int x, int y)
    {
        return drawn(x, y, [&] { ui_hooks().draw_standing_person(person, x, y, false); });
    }
    // The person as the world view draws him: his own frame.
    static std::vector<uint8_t> own_frame(uint16_t person, int x, int y)
    {
        return drawn(x, y, [&] { draw_thing(person, x, y); });
    }
};

// The sample data's people carry no layered elements for the cycling tint
// to colour, so the figure looks as the plain one does; what the drawer must
// get right is the frame: the standing one, whatever frame the patient
// shows in the world, and his own given back.
TEST_F(QueueFiguresTest, APatientOfTheCyclingConditionStandsInTheQueueAndKeepsHisOwnFrame)
{
    start();
    install_ui_hooks();
    ASSERT_NE(ga_screen().work_buffer, nullptr);
    const uint16_t p = create_patient(room_cell(0, 4, 4), 6, 0);
    ASSERT_NE(p, 0);
    Thing& t = *thing_record(p);
    t.patient.disease = 1;
    const std::vector<uint8_t> plain = figure(p, 200, 200);
    ASSERT_TRUE(std::any_of(plain.begin(), plain.end(), [](uint8_t c) { return c != 0; })) << "a figure is drawn";
    // A frame of the patient's own that looks unlike the standing one.
    uint16_t other = 0;
    for (uint16_t f = 1; f < 2000 && !other; ++f) {
        t.frame = f;
        const std::vector<uint8_t> own = own_frame(p, 200, 200);
        if (own != plain && std::any_of(own.begin(), own.end(), [](uint8_t c) { return c != 0; }))
            other = f;
    }
    ASSERT_NE(other, 0);
    t.frame = other;
    t.mirrored = 1;
    t.patient.disease = 6;
    EXPECT_EQ(figure(p, 200, 200), plain);
    EXPECT_EQ(uint16_t{t.frame}, other);
    EXPECT_EQ(t.mirrored, 1);
}

TEST_F(QueueFiguresTest, ADraggedPersonIsTheStandingFigureCutToA64By64PictureAtThePointer)
{
    start();
    install_ui_hooks();
    const uint16_t p = create_patient(room_cell(0, 4, 4), 1, 0);
    ASSERT_NE(p, 0);
    // The pointer at (200, 200): the picture covers 168..231 x 142..205,
    // its point (32, 58) on the pointer.
    const std::vector<uint8_t> standing = figure(p, 200, 200);
    const std::vector<uint8_t> dragged = drawn(200, 200, [&] { ui_hooks().draw_dragged_person(p, 200, 200); });
    ASSERT_EQ(standing.size(), dragged.size());
    int inside = 0;
    for (int row = 0; row < 100; ++row) {
        for (int col = 0; col < 80; ++col) {
            const int x = 160 + col, y = 120 + row;
            const size_t i = static_cast<size_t>(row * 80 + col);
            const bool in_picture = x >= 168 && x < 232 && y >= 142 && y < 206;
            if (in_picture) {
                EXPECT_EQ(dragged[i], standing[i]) << x << "," << y;
                inside += standing[i] != 0;
            } else {
                EXPECT_EQ(dragged[i], 0) << x << "," << y;
            }
        }
    }
    EXPECT_GT(inside, 0) << "the figure shows in the picture";
}

} // namespace
