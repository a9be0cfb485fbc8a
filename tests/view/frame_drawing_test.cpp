// Drawing the frames of the animation tables: the layer rule, elements
// without a sprite, mirrored boxes, the halved offsets and boxes of 320 x
// 200, the frame sound rules, the status icon over a head, and the
// variants of the drawer (one colour, remapped, layered, scaled).
#include <gtest/gtest.h>

#include <vector>

#include "game/core/ticks.h"
#include "game/view/dirty_cells.h"
#include "game/view/layout_entries.h"
#include "game/view/thing_drawers.h"
#include "game/view/view_hooks.h"
#include "game/world/status_icons.h"
#include "tests/view/render_fixture.h"

namespace {

using datakit::AnimElementSpec;
using datakit::AnimFrameSpec;

struct Played {
    int owner;  // -1 general, else the thing
    int effect; // the frame's number
    bool operator==(const Played&) const = default;
};
std::vector<Played> sounds;
bool repeats = false;

constexpr int X = 300; // the frame's origin
constexpr int Y = 240;

struct FrameTest : RenderTest {
    datakit::AnimTableBuilder builder;

    void SetUp() override
    {
        RenderTest::SetUp();
        sounds.clear();
        repeats = false;
        ViewHooks& h = view_hooks();
        h.play_sound = [](Sound effect, int, int) { sounds.push_back({-1, number_of(effect)}); };
        h.play_thing_sound = [](int thing, Sound effect, int, int) { sounds.push_back({thing, number_of(effect)}); };
        h.sound_repeats = [](Sound) { return repeats; };
        GaScreenSetGraphicsWindow(0, 0, 640, 480);
        frame_draw_state_reset();
    }

    // A frame of the elements, as a one-frame cycle.
    uint16_t frame(const std::vector<AnimElementSpec>& elements, int width = 20, int height = 30, int sound = 0)
    {
        AnimFrameSpec f;
        f.elements = elements;
        f.width = static_cast<uint8_t>(width);
        f.height = static_cast<uint8_t>(height);
        f.sound = static_cast<uint8_t>(sound);
        return builder.add_cycle({f});
    }
    static AnimElementSpec element(uint16_t sprite, int x, int y, uint16_t flags = 0)
    {
        AnimElementSpec e;
        e.sprite = sprite;
        e.x = x;
        e.y = y;
        e.draw_flags = static_cast<uint8_t>(flags & 0xF);
        e.layer_class = static_cast<uint8_t>((flags >> 4) & 31);
        e.layer_id = static_cast<uint8_t>(flags >> 9);
        return e;
    }
    static uint16_t person(uint16_t frame)
    {
        const uint16_t t = put_thing(THING_STAFF, 40, 20, 20);
        thing_record(t)->frame = frame;
        return t;
    }
    static const FrameBox& box() { return frame_draw_state().last; }
};

TEST_F(FrameTest, LayerRulePicksElementsByTheThingsLayerBytes)
{
    const uint16_t every = add_sprite(solid(4, 4, 10));
    const uint16_t one = add_sprite(solid(4, 4, 11));
    const uint16_t two = add_sprite(solid(4, 4, 12));
    // Class 4 id 0 mirrored; class 1 id 1; class 1 id 2.
    const uint16_t f = frame({element(every, 0, 0, 0x0041), element(one, 10, 0, 0x0210), element(two, 20, 0, 0x0410)});
    install(builder);
    const struct {
        uint8_t layer1;
        bool one, two;
    } cases[] = {{0, false, false}, {1, true, false}, {2, false, true}};
    for (const auto& c : cases) {
        std::fill(work.begin(), work.end(), 0);
        const uint16_t t = person(f);
        thing_record(t)->layers[1] = c.layer1;
        draw_thing(t, X, Y);
        EXPECT_EQ(pixel(X + 1, Y + 1), 10) << int(c.layer1);
        EXPECT_EQ(pixel(X + 11, Y + 1), c.one ? 11 : 0) << int(c.layer1);
        EXPECT_EQ(pixel(X + 21, Y + 1), c.two ? 12 : 0) << int(c.layer1);
    }
}

TEST_F(FrameTest, AnElementWithoutASpriteIsSkippedAndLeavesTheBoxAlone)
{
    const uint16_t s = add_sprite(solid(4, 4, 20));
    const uint16_t f = frame({element(0, -30, -40), element(s, 5, 6)});
    install(builder);
    draw_anim_frame(f, X, Y, 0, false);
    EXPECT_EQ(box().x, X + 5);
    EXPECT_EQ(box().y, Y + 6);
    EXPECT_EQ(pixel(X + 5, Y + 6), 20);
}

TEST_F(FrameTest, MirroredFramesHaveMirroredBoxes)
{
    const uint16_t left = add_sprite(solid(6, 4, 30));
    const uint16_t right = add_sprite(solid(6, 4, 31));
    // Symmetric about the origin: one element each side.
    const uint16_t f = frame({element(left, -16, -4), element(right, 10, -4)}, 32, 4);
    install(builder);
    draw_anim_frame(f, X, Y, 0, false);
    const FrameBox plain = box();
    EXPECT_EQ(plain.x, X - 16);
    std::fill(work.begin(), work.end(), 0);
    draw_anim_frame(f, X, Y, 0, true);
    // Min x is -(offset + width) of the element furthest right: -(10 + 6).
    EXPECT_EQ(box().x, X - 16);
    EXPECT_EQ(box().width, plain.width);
    // The colours change sides.
    EXPECT_EQ(pixel(X - 16, Y - 4), 31);
    EXPECT_EQ(pixel(X + 10, Y - 4), 30);

    const uint16_t g = frame({element(right, 10, -4)}, 6, 4);
    install(builder);
    draw_anim_frame(g, X, Y, 0, true);
    EXPECT_EQ(box().x, X - (10 + 6));
}

TEST_F(FrameTest, LowResolutionHalvesTheOffsetsAboutTheirBiasesAndTheBox)
{
    select_layout(RESOLUTION_LOW);
    const uint16_t s = add_sprite(solid(2, 2, 40));
    const uint16_t f = frame({element(s, 40, -60)}, 50, 70);
    install(builder);
    // The loader halves the element table as it loads it.
    scale_anim_elements_low_res(anim.elements.data(), anim.elements.size());
    // x: 181 / 2 + 70 = 160, 19 right of the origin; y: 142 / 2 + 101 =
    // 172, 30 above it.
    const int x = 19;
    const int y = -30;
    draw_anim_frame(f, 100, 150, 0, false);
    EXPECT_EQ(pixel(100 + x, 150 + y), 40);
    EXPECT_EQ(pixel(100 + x - 1, 150 + y), 0);
    EXPECT_EQ(box().x, 100 + x);
    EXPECT_EQ(box().width, 25);
    EXPECT_EQ(box().height, 35);
}

TEST_F(FrameTest, FrameSoundsPlayOnlyInTickFramesAndThingsSoundOnlyOnAChange)
{
    const uint16_t s = add_sprite(solid(2, 2, 5));
    const uint16_t loud = frame({element(s, 0, 0)}, 2, 2, 33);
    const uint16_t quiet = frame({element(s, 0, 0)}, 2, 2, 0);
    install(builder);
    const uint16_t t = person(loud);
    GameClock& clock = game_clock();

    clock.tick_skipped = 1;
    draw_anim_frame(loud, X, Y, 0, false);
    draw_thing(t, X, Y);
    EXPECT_TRUE(sounds.empty());
    clock.tick_skipped = 0;
    clock.paused = 1;
    draw_thing(t, X, Y);
    EXPECT_TRUE(sounds.empty()) << "a paused game repeats its picture silently";
    clock.paused = 0;
    draw_anim_frame(loud, X, Y, 0, false);
    EXPECT_EQ(sounds, (std::vector<Played>{{-1, 33}}));

    // A thing: its first tick frame sounds, the next ones with the same
    // sound do not unless the table says the sound repeats; a silent frame
    // in between lets it sound again.
    const struct {
        uint16_t frame;
        bool repeat;
        bool plays;
    } steps[] = {{loud, false, true}, {loud, false, false}, {loud, true, true}, {quiet, false, false},
                 {loud, false, true}};
    for (const auto& step : steps) {
        sounds.clear();
        repeats = step.repeat;
        thing_record(t)->frame = step.frame;
        draw_thing(t, X, Y);
        EXPECT_EQ(sounds.size(), step.plays ? 1u : 0u);
        if (step.plays) {
            EXPECT_EQ(sounds[0], (Played{t, 33}));
        }
    }
    // The last sound is the view's own: the thing's record keeps its byte.
    EXPECT_EQ(thing_record(t)->last_frame_sound, 0);
}

TEST_F(FrameTest, AStatusIconSitsAboveTheHeadAndTheBoxReachesOverIt)
{
    const uint16_t body = add_sprite(solid(10, 30, 50));
    const uint16_t head = add_sprite(solid(8, 8, 51));
    const uint16_t icon = add_sprite(solid(6, 6, 52));
    // The head: class 0 id 1, drawn for layer byte 0 = 1.
    const uint16_t f = frame({element(body, -5, -30), element(head, -4, -38, ANIM_HEAD)}, 10, 38);
    const uint16_t icon_frame = frame({element(icon, 0, 0)}, 6, 6);
    install(builder);
    const int gap = layout_constant(CONSTANT_ICON_GAP);

    const uint16_t plain = person(f);
    thing_record(plain)->layers[0] = 1;
    draw_thing(plain, X, Y);
    EXPECT_EQ(box().y, Y - 38);
    EXPECT_EQ(box().height, 38);
    EXPECT_EQ(frame_draw_state().extra_height, 0);
    const int icon_top = Y - 38 - 6 - gap;
    EXPECT_EQ(pixel(X - 2, icon_top), 0);

    const uint16_t worried = person(f);
    thing_record(worried)->layers[0] = 1;
    thing_record(worried)->icon = ICON_THIRSTY;
    thing_record(worried)->icon_frame = icon_frame;
    draw_thing(worried, X, Y);
    // Centred on the head, its bottom the gap above the head's top.
    EXPECT_EQ(pixel(X - 3, icon_top), 52);
    EXPECT_EQ(pixel(X + 2, icon_top + 5), 52);
    EXPECT_EQ(pixel(X - 4, icon_top), 0);
    EXPECT_EQ(box().y, icon_top);
    EXPECT_EQ(box().y + box().height, Y);
    // The person drawer clears the extra height once its box is taken.
    EXPECT_EQ(frame_draw_state().extra_height, 0);

    // An armed icon (negative) waits: nothing is drawn.
    std::fill(work.begin(), work.end(), 0);
    thing_record(worried)->icon = -ICON_THIRSTY;
    draw_thing(worried, X, Y);
    EXPECT_EQ(pixel(X - 3, icon_top), 0);
}

TEST_F(FrameTest, AnObjectWithoutAHeadCarriesItsIconOverItsTop)
{
    const uint16_t body = add_sprite(solid(20, 10, 60));
    const uint16_t icon = add_sprite(solid(4, 4, 61));
    const uint16_t f = frame({element(body, -10, -10)}, 20, 10);
    const uint16_t icon_frame = frame({element(icon, 0, 0)}, 4, 4);
    install(builder);
    const uint16_t t = put_thing(THING_OBJECT, 2, 20, 20);
    thing_record(t)->frame = f;
    thing_record(t)->icon = ICON_REPAIR;
    thing_record(t)->icon_frame = icon_frame;
    draw_thing(t, X, Y);
    const int gap = layout_constant(CONSTANT_ICON_GAP);
    // Centred on the frame's middle, above its top.
    EXPECT_EQ(pixel(X - 2, Y - 10 - 4 - gap), 61);
    EXPECT_EQ(pixel(X + 1, Y - 10 - 1 - gap), 61);
}

TEST_F(FrameTest, VariantsOfTheDrawer)
{
    const uint16_t s = add_sprite(solid(4, 4, 70));
    const uint16_t picked = add_sprite(solid(4, 4, 71));
    const uint16_t f = frame({element(s, 0, 0), element(picked, 8, 0, 0x0230)}, 12, 4);
    install(builder);

    draw_anim_frame_one_colour(f, X, Y, 99, false);
    EXPECT_EQ(pixel(X, Y), 99);
    EXPECT_EQ(pixel(X + 8, Y), 99);

    std::vector<uint8_t> remap(256);
    for (int i = 0; i < 256; ++i)
        remap[i] = static_cast<uint8_t>(255 - i);
    dirty_grid_reset();
    draw_anim_frame_remap(f, X, Y + 40, remap.data(), false);
    EXPECT_EQ(pixel(X, Y + 40), 255 - 70);
    EXPECT_EQ(frame_draw_state().running.min_x, X);
    EXPECT_EQ(frame_draw_state().running.max_x, X + 12);
    EXPECT_EQ(dirty_count(X / 32, (Y + 40) / 32), 3);

    // Layered: class 3 id 1 is drawn only for a selector with byte 3 = 1.
    std::vector<uint8_t> layers(ANIM_LAYER_CLASSES, 0);
    draw_anim_frame_layered(f, X, Y + 80, nullptr, layers.data(), false);
    EXPECT_EQ(pixel(X, Y + 80), 70);
    EXPECT_EQ(pixel(X + 8, Y + 80), 0);
    layers[3] = 1;
    draw_anim_frame_layered(f, X, Y + 80, nullptr, layers.data(), false);
    EXPECT_EQ(pixel(X + 8, Y + 80), 71);
    // The running box grew without a reset.
    EXPECT_EQ(frame_draw_state().running.max_y, Y + 84);
    EXPECT_EQ(frame_draw_state().running.min_y, Y + 40);

    // Scaled by a half: the element at half its offset and half its size;
    // the box keeps the unscaled frame.
    draw_anim_frame_scaled(f, X, Y + 120, 0, false, 1 << 15);
    int plain = 0, layered = 0;
    for (int y = Y + 118; y < Y + 126; ++y)
        for (int x = X - 2; x < X + 14; ++x) {
            plain += pixel(x, y) == 70;
            layered += pixel(x, y) == 71;
            if (pixel(x, y) == 71) {
                EXPECT_GE(x, X + 3);
            }
        }
    EXPECT_EQ(plain, 4);
    EXPECT_EQ(layered, 4);
    EXPECT_EQ(box().width, 12);
    EXPECT_EQ(box().x, X);
}

} // namespace
