// The contents of one tile: the depth order of its things, the highlight,
// the build marker and the litter under them, the pointer tests (strict,
// front-most wins, the rat's margins, hidden states), and the drawers of
// the kinds and states: the death figure's blinking, the blink phases, the
// objects' second frame chain, the risen, the flown and the thrown, the
// patient inside a machine, the dissolving and the wavy patient, floating
// text and the money figure.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "game/core/ticks.h"
#include "game/view/floating_text.h"
#include "game/view/thing_drawers.h"
#include "game/view/view_hooks.h"
#include "game/view/wave.h"
#include "game/world/cell_markers.h"
#include "tests/view/render_fixture.h"

namespace {

using datakit::AnimElementSpec;
using datakit::AnimFrameSpec;

constexpr int TX = 20; // the tile drawn
constexpr int TY = 20;
constexpr int BOX_X = 200; // its box's top-left in the window
constexpr int BOX_Y = 200;

struct ContentsTest : RenderTest {
    datakit::AnimTableBuilder builder;

    void SetUp() override
    {
        RenderTest::SetUp();
        GaScreenSetGraphicsWindow(0, 0, 640, 480);
        frame_draw_state_reset();
        hover_state_reset();
        ga_screen().pointer_x = ga_screen().pointer_y = -100;
    }

    // A one-frame animation of one solid rectangle with its top-left at
    // (ox, oy) from the origin; its frame number.
    uint16_t rect_frame(int w, int h, uint8_t colour, int ox, int oy, uint16_t layer_flags = 0, int box_w = -1)
    {
        AnimFrameSpec f;
        AnimElementSpec e;
        e.sprite = add_sprite(solid(w, h, colour));
        e.x = ox;
        e.y = oy;
        e.layer_class = static_cast<uint8_t>((layer_flags >> 4) & 31);
        e.layer_id = static_cast<uint8_t>(layer_flags >> 9);
        f.elements = {e};
        f.width = static_cast<uint8_t>(box_w < 0 ? w : box_w);
        f.height = static_cast<uint8_t>(h);
        return builder.add_cycle({f});
    }
    // A figure standing on its origin: w x h above it.
    uint16_t figure(uint8_t colour, int w = 10, int h = 30) { return rect_frame(w, h, colour, -w / 2, -h); }

    static uint16_t put(int kind, int state, uint16_t frame, uint8_t fx = 128, uint8_t fy = 128)
    {
        const uint16_t t = put_thing(kind, state, TX, TY, fx, fy);
        thing_record(t)->frame = frame;
        return t;
    }
    static void draw_tile() { draw_tile_contents(cell_index(TX, TY), BOX_X, BOX_Y, 0, 0); }
    // The origin of a thing at fractions (fx, fy) of the drawn tile.
    static ScreenPoint origin(uint8_t fx, uint8_t fy)
    {
        const ScreenPoint o = sub_tile_offset(fx, fy);
        return ScreenPoint{BOX_X + o.x, BOX_Y + o.y};
    }
    void pointer(int x, int y)
    {
        ga_screen().pointer_x = x;
        ga_screen().pointer_y = y;
    }
};

TEST_F(ContentsTest, ThingsOfEqualDepthDrawInTheReverseOfTheirListOrder)
{
    const uint16_t first = figure(31);
    const uint16_t second = figure(32);
    install(builder);
    put(THING_STAFF, 40, first);
    put(THING_STAFF, 40, second); // linked last: the head of the cell's list
    draw_tile();
    const ScreenPoint o = origin(128, 128);
    EXPECT_EQ(pixel(o.x, o.y - 5), 32);
}

TEST_F(ContentsTest, DepthByPositionAndLayerWithinTheBuckets)
{
    const struct {
        uint8_t fx, fy;
        int8_t layer;
        int depth;
    } cases[] = {{0, 0, 0, 0},      {255, 255, 0, 31}, {128, 128, 0, 16}, {128, 128, 8, 24},
                 {128, 128, -8, 8}, {255, 255, 8, 31}, {0, 0, -8, 0},     {16, 0, 0, 1}};
    for (const auto& c : cases)
        EXPECT_EQ(thing_depth(c.fx, c.fy, c.layer), c.depth) << int(c.fx) << "," << int(c.fy) << " " << int(c.layer);

    // The thing at (255, 255) draws last, over one linked after it at the
    // tile's back corner.
    const uint16_t front = rect_frame(20, 60, 41, -10, -60);
    const uint16_t back = rect_frame(20, 60, 42, -10, -60);
    install(builder);
    put(THING_STAFF, 40, front, 255, 255);
    put(THING_STAFF, 40, back, 0, 0);
    draw_tile();
    const ScreenPoint o = origin(255, 255);
    EXPECT_EQ(pixel(o.x, o.y - 40), 41);
}

TEST_F(ContentsTest, HoverIsStrictAndTheFrontMostThingWins)
{
    const uint16_t thin = rect_frame(1, 30, 50, 0, -30); // a box 1 pixel wide
    const uint16_t wide = figure(51, 20, 30);
    install(builder);
    // Equal depths; b is the head of the list and drawn over a.
    const uint16_t a = put(THING_STAFF, 40, wide, 100, 140);
    const uint16_t b = put(THING_STAFF, 40, wide, 120, 120);
    const ScreenPoint ob = origin(120, 120);
    pointer(ob.x, ob.y - 10);
    draw_tile();
    EXPECT_EQ(hover_state().hovered_thing, b);
    // On the box's edge: not hovered.
    clear_hover_results();
    pointer(ob.x - 10, ob.y - 10);
    draw_tile();
    EXPECT_EQ(hover_state().hovered_thing, a);

    // A 1-pixel box is never hovered, wherever the pointer is.
    thing_record(a)->frame = thin;
    thing_record(b)->frame = thin;
    for (int dx = -2; dx <= 2; ++dx) {
        clear_hover_results();
        pointer(ob.x + dx, ob.y - 10);
        draw_tile();
        EXPECT_EQ(hover_state().hovered_thing, 0) << dx;
    }
}

TEST_F(ContentsTest, HiddenStatesAreNeitherDrawnNorHovered)
{
    const uint16_t f = figure(55);
    install(builder);
    const struct {
        int kind, state;
        bool drawn, hovered;
    } cases[] = {
        {THING_PATIENT, 4, true, true},   {THING_PATIENT, 14, false, false}, {THING_PATIENT, 40, false, false},
        {THING_PATIENT, 66, false, false}, {THING_STAFF, 2, true, true},     {THING_STAFF, 42, false, false},
        {THING_STAFF, 56, false, false},  {THING_STAFF, 46, false, false},  {THING_VIP, 2, true, true},
        {THING_INSPECTOR, 4, true, true}, {THING_DEATH_FIGURE, 2, true, false},
    };
    const ScreenPoint o = origin(128, 128);
    for (const auto& c : cases) {
        std::fill(work.begin(), work.end(), 0);
        clear_hover_results();
        const uint16_t t = put(c.kind, c.state, f);
        pointer(o.x, o.y - 10);
        draw_tile();
        EXPECT_EQ(pixel(o.x, o.y - 10) == 55, c.drawn) << c.kind << "/" << c.state;
        EXPECT_EQ(hover_state().hovered_thing == t, c.hovered) << c.kind << "/" << c.state;
        delete_thing(t);
    }
}

TEST_F(ContentsTest, RatsAreHitWithinTheInnerMarginAndNearWithinTheOuter)
{
    const uint16_t f = figure(56, 10, 10);
    install(builder);
    const uint16_t rat = put(THING_RAT, 2, f);
    const ScreenPoint o = origin(128, 128);
    const int right = o.x + 5; // the box's right edge
    const struct {
        int dx;
        bool hit, near;
    } cases[] = {{-1, true, false}, {3, true, false}, {5, false, true}, {15, false, true}, {17, false, false}};
    for (const auto& c : cases) {
        clear_hover_results();
        pointer(right + c.dx, o.y - 5);
        draw_tile();
        EXPECT_EQ(hover_state().hovered_rat == rat, c.hit) << c.dx;
        EXPECT_EQ(hover_state().hovered_thing == rat, c.hit) << c.dx;
        EXPECT_EQ(hover_state().rat_near != 0, c.near) << c.dx;
    }
}

TEST_F(ContentsTest, DeathFigureBlinksInState242)
{
    const uint16_t f = figure(60);
    install(builder);
    put(THING_DEATH_FIGURE, 242, f);
    const ScreenPoint o = origin(128, 128);
    for (uint32_t frame = 0; frame < 6; ++frame) {
        std::fill(work.begin(), work.end(), 0);
        view_state().frame_counter = frame;
        draw_tile();
        EXPECT_EQ(pixel(o.x, o.y - 5) == 60, frame % 2 == 0) << frame;
    }
}

TEST_F(ContentsTest, BlinkPhasesFollowTheFrameCounter)
{
    const uint16_t f = figure(20);
    install(builder);
    const uint16_t t = put(THING_STAFF, 40, f);
    hover_state().blink_targets[0] = t;
    const ScreenPoint o = origin(128, 128);
    // Over colour 10, with the fixture's table [a][b] = a + 2b.
    const int normal = 20, forward = 20 + 2 * 10, backward = 10 + 2 * 20, none = 10;
    const int expected[6] = {normal, forward, backward, none, backward, forward};
    for (uint32_t frame = 0; frame < 6; ++frame) {
        std::fill(work.begin(), work.end(), 10);
        view_state().frame_counter = frame;
        pointer(o.x, o.y - 5);
        clear_hover_results();
        draw_tile();
        EXPECT_EQ(pixel(o.x, o.y - 5), expected[frame]) << frame;
        // Even the phase that draws nothing measures the box.
        EXPECT_EQ(hover_state().hovered_thing, t) << frame;
    }
}

TEST_F(ContentsTest, HighlightMarkerAndLitterSitOnTheTile)
{
    // Rows 626..628 the highlights, 60 the first wall marker, the litter
    // rows: each a 1 x 1 picture of its own colour at the origin.
    uint8_t colour = 100;
    std::vector<std::pair<int, uint8_t>> rows;
    for (int row : {626, 627, 628, 60, 947, 948, 949, 1121, 951, 1124, 952, 953}) {
        builder.set_start(static_cast<uint32_t>(row), rect_frame(1, 1, colour, 0, 0));
        rows.push_back({row, colour++});
    }
    install(builder);
    use_blocks({{7, floor_diamond(tw(), th(), 90)}});
    MapCell& c = *map_cell_at(TX, TY);
    const ScreenPoint centre{BOX_X + tw() / 2, BOX_Y + th() / 2};

    for (int h = 1; h <= 3; ++h) {
        std::fill(work.begin(), work.end(), 0);
        c.flags = static_cast<uint8_t>(h << 6);
        draw_tile();
        EXPECT_EQ(pixel(centre.x, centre.y), rows[h - 1].second) << h;
        EXPECT_EQ(pixel(centre.x + 3, centre.y), 0) << "no floor without flag 0x10";
    }
    c.floor = 7;
    c.flags = 0x40 | 0x10;
    draw_tile();
    EXPECT_EQ(pixel(centre.x + 3, centre.y), 90);
    c.flags = 0;

    std::fill(work.begin(), work.end(), 0);
    set_cell_marker(cell_index(TX, TY), 1, 0);
    draw_tile();
    EXPECT_EQ(pixel(centre.x, centre.y), rows[3].second);
    set_cell_marker(cell_index(TX, TY), 0, 0);

    // Centred litter at the centre; scattered litter by the cell.
    for (int kind = 4; kind <= 8; ++kind) {
        std::fill(work.begin(), work.end(), 0);
        c.tile_bits = static_cast<uint8_t>(kind);
        draw_tile();
        EXPECT_EQ(pixel(centre.x, centre.y), rows[3 + kind].second) << kind;
    }
    std::set<int> scatter_used;
    for (int ty = 10; ty < 30; ++ty) {
        const int cell = cell_index(TX, ty);
        map_cell(cell)->tile_bits = 1;
        const int j = static_cast<int>((static_cast<uint32_t>(cell) * 148257u >> 16) & 7);
        scatter_used.insert(j);
        const LayoutPoint s = screen_layout().litter_scatter[j];
        std::fill(work.begin(), work.end(), 0);
        draw_tile_contents(cell, BOX_X, BOX_Y, 0, 0);
        EXPECT_EQ(pixel(centre.x + s.x, centre.y + s.y), rows[4].second) << ty;
    }
    EXPECT_GT(scatter_used.size(), 3u);
}

TEST_F(ContentsTest, ObjectsDrawTheirSecondChainInTheirOwnLook)
{
    const uint16_t body = figure(70, 20, 20);
    const uint16_t chain = rect_frame(4, 4, 71, -2, -30, 0x0210); // class 1 id 1
    install(builder);
    const uint16_t t = put(THING_OBJECT, 2, body);
    thing_record(t)->object.damage_frame = chain;
    const ScreenPoint o = origin(128, 128);
    draw_tile();
    EXPECT_EQ(pixel(o.x, o.y - 5), 70);
    EXPECT_EQ(pixel(o.x, o.y - 29), 0) << "the chain's element is not of the object's look";
    thing_record(t)->object.layers[1] = 1;
    draw_tile();
    EXPECT_EQ(pixel(o.x, o.y - 29), 71);
    // In state 4 the chain alone.
    std::fill(work.begin(), work.end(), 0);
    thing_record(t)->state = 4;
    draw_tile();
    EXPECT_EQ(pixel(o.x, o.y - 5), 0);
    EXPECT_EQ(pixel(o.x, o.y - 29), 71);
}

TEST_F(ContentsTest, RisenFlownAndThrownThingsAreRaised)
{
    const uint16_t f = rect_frame(2, 2, 80, 0, 0);
    install(builder);
    const ScreenPoint o = origin(128, 128);
    const struct {
        int kind, state;
        int offset; // how far up
    } cases[] = {{THING_PATIENT, 52, 7}, {THING_PATIENT, 72, 9}, {THING_HELICOPTER, 2, 40}, {THING_DEBRIS, 2, 12},
                 {THING_DEBRIS, 2, -6}};
    for (const auto& c : cases) {
        std::fill(work.begin(), work.end(), 0);
        const uint16_t t = put(c.kind, c.state, f);
        Thing& thing = *thing_record(t);
        if (c.kind == THING_PATIENT)
            thing.timer = static_cast<int16_t>(c.offset);
        else if (c.kind == THING_HELICOPTER)
            reinterpret_cast<uint8_t*>(&thing)[THING_ALTITUDE] = static_cast<uint8_t>(c.offset);
        else
            reinterpret_cast<uint8_t*>(&thing)[THING_DEBRIS_HEIGHT] = static_cast<uint8_t>(c.offset);
        draw_tile();
        EXPECT_EQ(pixel(o.x, o.y - c.offset), 80) << c.kind << " " << c.offset;
        delete_thing(t);
    }
}

TEST_F(ContentsTest, EffectsShrinkWithTheHeightOfTheHelicopterTheyFollow)
{
    const uint16_t f = rect_frame(20, 20, 85, 0, 0);
    install(builder);
    const uint16_t heli = put_thing(THING_HELICOPTER, 8, 60, 60);
    reinterpret_cast<uint8_t*>(thing_record(heli))[THING_ALTITUDE] = 100;
    const uint16_t e = put(THING_EFFECT, 0, f);
    thing_record(e)->effect.value = static_cast<int16_t>(heli);
    const ScreenPoint o = origin(128, 128);
    draw_tile();
    // Scale 100 / (100 + 100): half the size.
    int drawn = 0;
    for (int y = o.y - 2; y < o.y + 22; ++y)
        for (int x = o.x - 2; x < o.x + 22; ++x)
            drawn += pixel(x, y) == 85;
    EXPECT_EQ(drawn, 100);
}

TEST_F(ContentsTest, APatientInsideAMachineShowsTheMachinesFrameBelowTheLine)
{
    const uint16_t patient_frame = figure(90, 10, 40);
    const uint16_t machine_frame = figure(91, 10, 40);
    const uint16_t effect = rect_frame(2, 2, 92, 0, 0);
    for (int row = 1924; row < 1930; ++row)
        builder.set_start(static_cast<uint32_t>(row), effect);
    install(builder);
    const uint16_t machine = put_thing(THING_OBJECT, 4, 40, 40);
    reinterpret_cast<uint8_t*>(thing_record(machine))[THING_STEP_COUNTER] = 10;
    thing_record(machine)->object.after_frame = machine_frame;
    const uint16_t p = put(THING_PATIENT, 46, patient_frame);
    const ScreenPoint o = origin(128, 128);

    draw_tile();
    EXPECT_EQ(pixel(o.x, o.y - 5), 0) << "no target: nothing";
    thing_record(p)->target = machine;
    draw_tile();
    EXPECT_EQ(pixel(o.x, o.y - 20), 90);
    EXPECT_EQ(pixel(o.x, o.y - 11), 90);
    EXPECT_EQ(pixel(o.x, o.y - 10), 91);
    EXPECT_EQ(pixel(o.x, o.y - 1), 91);
    // The graphics window is back as it was.
    EXPECT_EQ(ga_screen().window_height, 480);
    // A patient of model 14 gets the machine's effect at the line.
    thing_record(p)->sub_kind = MODEL_IN_VEHICLE;
    draw_tile();
    EXPECT_EQ(pixel(o.x, o.y - 10), 92);
}

TEST_F(ContentsTest, DissolvingPatientLosesTheSamePixelsEveryTime)
{
    // Pinned from the drawer's own seed; the property below checks them.
    uint16_t pixels[3 * 10 * 10];
    dissolve_pixels(10, pixels);
    const uint16_t pinned[9] = {1713, 337, 0, 2579, 386, 3864, 1465, 1405, 873};
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(pixels[i], pinned[i]);
    EXPECT_EQ(std::set<uint16_t>(std::begin(pixels), std::end(pixels)).size(), 286u);
    for (uint16_t p : pixels)
        EXPECT_LT(p, 64 * 64);

    const uint16_t f = rect_frame(20, 30, 95, -10, -30);
    install(builder);
    const uint16_t machine = put_thing(THING_OBJECT, 4, 40, 40);
    uint8_t* m = reinterpret_cast<uint8_t*>(thing_record(machine));
    m[THING_EXTRA_DRAW_FLAGS] = NO_EXTRA_DRAW_FLAGS;
    const uint16_t p = put(THING_PATIENT, 48, f);
    thing_record(p)->target = machine;
    const ScreenPoint o = origin(128, 128);
    auto shown = [&] {
        std::vector<uint8_t> v;
        for (int y = o.y - 30; y < o.y; ++y)
            for (int x = o.x - 10; x < o.x + 10; ++x)
                v.push_back(pixel(x, y));
        return v;
    };
    const std::set<uint16_t> gone(std::begin(pixels), std::end(pixels));
    for (int step : {0, 10, 10}) {
        m[THING_STEP_COUNTER] = static_cast<uint8_t>(step);
        std::fill(work.begin(), work.end(), 0);
        draw_tile();
        const std::vector<uint8_t> v = shown();
        int i = 0;
        for (int y = 28; y < 58; ++y)
            for (int x = 22; x < 42; ++x, ++i) {
                const bool cleared = step && gone.count(static_cast<uint16_t>(y * 64 + x));
                EXPECT_EQ(v[i], cleared ? 0 : 95) << step << " at " << x << "," << y;
            }
        // The buffer is transparent again, 180 x 180.
        EXPECT_EQ(pixel_buffer().width, PIXEL_BUFFER_SIDE);
        for (int k = 0; k < 64 * 64; ++k)
            ASSERT_EQ(pixbuff()[k], PIXEL_TRANSPARENT);
    }
}

TEST_F(ContentsTest, FlashingPatientTintsItsLayeredElementsByTheTick)
{
    AnimFrameSpec spec;
    spec.elements = {AnimElementSpec{add_sprite(solid(4, 4, 20)), -2, -20, 0, 0, 0},
                     AnimElementSpec{add_sprite(solid(4, 4, 30)), -2, -10, 0, 1, 1}};
    spec.width = 4;
    spec.height = 20;
    const uint16_t f = builder.add_cycle({spec});
    install(builder);
    const uint16_t p = put(THING_PATIENT, 4, f);
    thing_record(p)->patient.disease = 6;
    thing_record(p)->layers[0] = 3;
    thing_record(p)->layers[1] = 1;
    const ScreenPoint o = origin(128, 128);
    for (uint32_t tick = 0; tick < 20; ++tick) {
        game_clock().tick = tick;
        draw_tile();
        const int c = FLASHING_COLOURS[((3 + tick + 1) >> 1) & 7];
        // The tint is the table's entry [pixel][colour]: 30 + 2c with the
        // fixture's table.
        EXPECT_EQ(pixel(o.x, o.y - 10), static_cast<uint8_t>(30 + 2 * c)) << tick;
        EXPECT_EQ(pixel(o.x, o.y - 20), 20) << "an element of no layer draws as it is";
    }
}

TEST_F(ContentsTest, WavyPatientReachingFarLeftAndUpStaysInsideTheBuffer)
{
    build_wave_tables(wave_state().column_steps, wave_state().row_shifts, WAVE_ENTRIES, WAVE_ENTRIES, WAVE_PITCH,
                      WAVE_DIVISOR, WAVE_AMPLITUDE);
    // The decorated element lies further left and up than the buffer's
    // origin allows: its copy would start before the buffer.
    AnimFrameSpec spec;
    spec.elements = {AnimElementSpec{add_sprite(solid(6, 6, 97)), -60, -120, 0, 1, 1},
                     AnimElementSpec{add_sprite(solid(4, 4, 98)), 0, -4, 0, 0, 0}};
    spec.width = 64;
    spec.height = 124;
    const uint16_t f = builder.add_cycle({spec});
    install(builder);
    const uint16_t p = put(THING_PATIENT, 4, f);
    thing_record(p)->patient.disease = 12;
    thing_record(p)->layers[1] = 1;
    const ScreenPoint o = origin(128, 128);
    draw_tile();
    // The part of the element inside the buffer (its last 4 columns and 2
    // rows) reaches the screen where the frame puts it, give or take the
    // wave's amplitude.
    int decorated = 0;
    for (int y = o.y - 122; y < o.y - 110; ++y)
        for (int x = o.x - 64; x < o.x - 50; ++x)
            decorated += pixel(x, y) == 97;
    EXPECT_GT(decorated, 0);
    EXPECT_EQ(pixel(o.x + 1, o.y - 3), 98);
    for (int k = 0; k < PIXEL_BUFFER_SIDE * PIXEL_BUFFER_SIDE; ++k)
        ASSERT_EQ(pixbuff()[k], PIXEL_TRANSPARENT) << k;
}

TEST_F(ContentsTest, FloatingTextIsFormattedOnlyAsANumber)
{
    const struct {
        const char* format;
        int32_t value;
        const char* text;
    } cases[] = {{"+%d", 25, "+25"},       {"%d%%", 40, "40%"},     {"%s%n%x", 7, "%s%n%x"},
                 {"%d and %d", 3, "3 and %d"}, {"", 9, ""},         {"no value", 1, "no value"}};
    for (const auto& c : cases) {
        char out[64];
        format_floating_text(c.format, c.value, out, sizeof out);
        EXPECT_STREQ(out, c.text) << c.format;
    }
    char small[4];
    format_floating_text("%d", 123456, small, sizeof small);
    EXPECT_STREQ(small, "123");
}

TEST_F(ContentsTest, MoneyFigureCarriesItsDigitsAt640Only)
{
    // A money sheet of the money figure's layout: sprite 1 a plate 34 x 14
    // in one colour, sprites 2 to 11 digits 3 x 5 in ink.
    const uint8_t ink = 77;
    std::vector<datakit::SheetSprite> money(12);
    money[1] = datakit::plain_run_sprite(datakit::IndexedImage(34, 14, 40), 254);
    for (int d = 2; d <= 11; ++d)
        money[static_cast<size_t>(d)] = datakit::plain_run_sprite(datakit::IndexedImage(3, 5, ink), 254);
    const struct {
        int resolution;
        bool shown;
        bool digits;
    } cases[] = {{RESOLUTION_HIGH, true, true}, {RESOLUTION_HIGH, false, false}, {RESOLUTION_LOW, true, false}};
    for (const auto& c : cases) {
        select_layout(c.resolution);
        TestSheet sheet(money);
        sprite_sets().money = SheetCells{sheet.first(), sheet.tab.data() + sheet.tab.size(), sheet.dat.data(),
                                         sheet.dat.data() + sheet.dat.size()};
        static bool shown;
        shown = c.shown;
        view_hooks().money_numbers_shown = [] { return shown; };
        std::fill(work.begin(), work.end(), 0);
        draw_money_number(BOX_X, BOX_Y, 1207);
        const GaSprite* figure = sheet.sprite(1);
        EXPECT_EQ(frame_draw_state().last.x, BOX_X - 2);
        EXPECT_EQ(frame_draw_state().last.width, figure->width);
        EXPECT_EQ(frame_draw_state().last.height, figure->height);
        // The digits' ink lies within the field: x 11..29, y 5.. of the figure.
        int in_field = 0;
        for (int y = BOX_Y; y < BOX_Y + figure->height; ++y)
            for (int x = BOX_X - 2; x < BOX_X - 2 + figure->width; ++x)
                if (pixel(x, y) == ink) {
                    ++in_field;
                    EXPECT_GE(x, BOX_X - 2 + 11);
                    EXPECT_LT(x, BOX_X - 2 + 11 + 19);
                    EXPECT_GE(y, BOX_Y + 5);
                }
        EXPECT_EQ(in_field > 0, c.digits) << c.resolution << " " << c.shown;
        sprite_sets().money = SheetCells{};
    }
}

} // namespace
