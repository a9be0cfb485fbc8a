// Zoom boxes over item lists and masks: the steps to the end rectangle, a
// slot taken again with its old state, groups in order, a page shrinking
// before the next grows, the done rule, the sounds and the slot limit.
#include <gtest/gtest.h>

#include <vector>

#include "game/view/view_hooks.h"
#include "game/view/zoom_boxes.h"
#include "game/world/sounds.h"
#include "tests/view/view_fixture.h"

namespace {

struct Drawn {
    int group;
    int x, y, w, h;
};

struct ZoomRecord {
    std::vector<Drawn> drawn;
    std::vector<Sound> started, stopped;
};

ZoomRecord& record()
{
    static ZoomRecord r;
    return r;
}

ZoomItem item(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int8_t group, uint8_t steps, uint8_t delay = 0,
              uint8_t start_mode = 0)
{
    return ZoomItem{x1, y1, x2, y2, 0, group, 0, steps, delay, start_mode};
}

struct ZoomTest : ViewTest {
    ZoomItem first[3] = {item(100, 100, 199, 149, 0, 10), item(300, 100, 339, 139, 1, 4), ZoomItem{}};
    ZoomItem second[2] = {item(10, 10, 29, 29, 0, 3), ZoomItem{}};
    const ZoomItem* lists[ZOOM_LIST_COUNT] = {nullptr, first, second};

    void SetUp() override
    {
        ViewTest::SetUp();
        record() = ZoomRecord{};
        view_hooks().draw_zoom_frame = [](int group, bool, int x, int y, int w, int h) {
            record().drawn.push_back({group, x, y, w, h});
        };
        view_hooks().play_sound = [](Sound effect, int, int) { record().started.push_back(effect); };
        view_hooks().stop_sound = [](Sound effect) { record().stopped.push_back(effect); };
        set_zoom_item_lists(lists);
    }
    // Frames until nothing changes; how many ran.
    int run_until_still(int most = 200)
    {
        int frames = 0;
        while (frames < most) {
            record().drawn.clear();
            run_zoom_boxes();
            ++frames;
            if (zoom_boxes_done() == 0)
                break;
        }
        return frames;
    }
    static const ZoomBox& slot(int i) { return zoom_box_state().slots[i]; }
};

TEST_F(ZoomTest, ABoxOfTenStepsReachesItsEndOnItsNinthStepAndStays)
{
    ZoomItem one[2] = {item(100, 100, 199, 149, 0, 10), ZoomItem{}};
    lists[1] = one;
    init_zoom_boxes(1u << 1);
    EXPECT_EQ(zoom_boxes_done(), 1u << 1);
    for (int step = 1; step <= 9; ++step) {
        record().drawn.clear();
        EXPECT_TRUE(run_zoom_boxes());
        EXPECT_EQ(slot(0).step, step);
        ASSERT_EQ(record().drawn.size(), 1u);
        const Drawn& d = record().drawn[0];
        // From the centre (149, 124) to the item, in ninths.
        EXPECT_EQ(d.x, (149 * (9 - step) + 100 * step) / 9);
        EXPECT_EQ(d.w, 100 * step / 9);
        EXPECT_EQ(d.h, 50 * step / 9);
    }
    EXPECT_EQ(zoom_boxes_done(), 0u);
    EXPECT_EQ(zoom_box_state().done, 1u << 1);
    record().drawn.clear();
    EXPECT_FALSE(run_zoom_boxes());
    EXPECT_EQ(slot(0).step, 9);
    ASSERT_EQ(record().drawn.size(), 1u);
    EXPECT_EQ(record().drawn[0].x, 100);
    EXPECT_EQ(record().drawn[0].w, 100);
}

TEST_F(ZoomTest, BoxesOpenGroupByGroup)
{
    init_zoom_boxes(1u << 1);
    // Group 0's box grows alone; group 1's waits at step 0.
    for (int frame = 0; frame < 9; ++frame)
        run_zoom_boxes();
    EXPECT_EQ(slot(0).step, 9);
    EXPECT_EQ(slot(1).step, 0);
    run_until_still();
    EXPECT_EQ(slot(1).step, 3);
    EXPECT_EQ(zoom_box_state().done, 1u << 1);
    EXPECT_EQ(zoom_boxes_done(), 0u);
}

TEST_F(ZoomTest, AChangedMaskShrinksTheOldPageBeforeTheNewGrows)
{
    init_zoom_boxes(1u << 1);
    run_until_still();
    ZoomBoxState& z = zoom_box_state();
    z.wanted = 1u << 2;
    add_zoom_boxes(second, 1u << 2);
    // The old page's boxes shrink, highest group first; the new waits.
    run_zoom_boxes();
    EXPECT_EQ(slot(1).step, 2);
    EXPECT_EQ(slot(0).step, 9);
    EXPECT_EQ(slot(2).step, 0);
    const int frames = run_until_still();
    EXPECT_LT(frames, 200);
    EXPECT_EQ(slot(0).in_use, 0);
    EXPECT_EQ(slot(1).in_use, 0);
    EXPECT_EQ(slot(2).step, 2);
    EXPECT_EQ(z.done, 1u << 2);
}

TEST_F(ZoomTest, TheDoneRuleNamesTheBitsStillChanging)
{
    struct Case {
        uint32_t done, wanted, result;
    };
    const Case cases[] = {
        {0b0110, 0b0010, 0b0100},                           // open but no longer wanted: those first
        {0b0000, 0b0110, 0b0010},                           // the lowest bit still to open
        {0b0010, 0b0110, 0b0100}, {0b0000, 0b1110, 0b1110}, // with bit 3: every bit still changing
        {0b1000, 0b1010, 0b0010}, {0b0110, 0b0110, 0b0000},
    };
    for (const Case& c : cases) {
        zoom_box_state().done = c.done;
        zoom_box_state().wanted = c.wanted;
        EXPECT_EQ(zoom_boxes_done(), c.result) << c.done << " " << c.wanted;
    }
}

TEST_F(ZoomTest, AnItemOverTheRectangleAFreeSlotStillHoldsResumesThere)
{
    init_zoom_boxes(1u << 1);
    run_until_still();
    ASSERT_EQ(slot(0).step, 9);
    // Freed, the slots keep what they were; the same item with other
    // delays takes slot 0 again as it was.
    init_zoom_boxes(0);
    add_zoom_box(first[0], 1u << 1, 7, 7);
    EXPECT_EQ(slot(0).in_use, 1);
    EXPECT_EQ(slot(0).step, 9);
    EXPECT_EQ(slot(0).start_delay, 0);
    EXPECT_EQ(slot(0).group, 0);
    // Another rectangle starts from step 0 with the delays given.
    add_zoom_box(second[0], 1u << 2, 5, 6);
    EXPECT_EQ(slot(1).step, 0);
    EXPECT_EQ(slot(1).start_delay, 5);
    EXPECT_EQ(slot(1).end_delay, 6);
}

TEST_F(ZoomTest, TheSoundsStartOnceWhileBoxesMoveAndStopAfter)
{
    ZoomItem two[3] = {item(100, 100, 199, 149, 0, 10), item(300, 100, 339, 139, 0, 4), ZoomItem{}};
    lists[1] = two;
    init_zoom_boxes(1u << 1);
    run_until_still();
    EXPECT_EQ(record().started, std::vector<Sound>{Sound::ZOOM_GROW});
    EXPECT_EQ(record().stopped, std::vector<Sound>{Sound::ZOOM_GROW});
    // Unwanted, the bit leaves the done mask at the first shrinking step;
    // the boxes shrink on for as many frames as they grew.
    zoom_box_state().wanted = 0;
    for (int frame = 0; frame < 10; ++frame)
        run_zoom_boxes();
    EXPECT_EQ(slot(0).in_use, 0);
    EXPECT_EQ(record().started, (std::vector<Sound>{Sound::ZOOM_GROW, Sound::ZOOM_SHRINK}));
    EXPECT_EQ(record().stopped, (std::vector<Sound>{Sound::ZOOM_GROW, Sound::ZOOM_SHRINK}));
    run_zoom_boxes();
    EXPECT_EQ(record().started.size(), 2u);
}

TEST_F(ZoomTest, A47thBoxIsDroppedWithAMessage)
{
    std::vector<ZoomItem> many;
    for (int i = 0; i < ZOOM_BOX_SLOTS + 1; ++i)
        many.push_back(item(static_cast<int16_t>(i), 0, static_cast<int16_t>(i + 10), 10, 0, 2));
    many.push_back(ZoomItem{});
    testing::internal::CaptureStdout();
    add_zoom_boxes(many.data(), 1u << 4);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out, "Not enough ZoomBoxes!\n");
    for (int i = 0; i < ZOOM_BOX_SLOTS; ++i)
        EXPECT_EQ(slot(i).end[0], i);
}

TEST_F(ZoomTest, AListWithoutBoxesStandsOpenAtOnce)
{
    init_zoom_boxes((1u << 1) | (1u << 5));
    EXPECT_EQ(zoom_box_state().done, 1u << 5);
    EXPECT_LT(run_until_still(), 200);
}

} // namespace
