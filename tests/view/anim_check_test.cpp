// Animation tables from outside: a frame whose list starts past the element
// lists, a list without its terminator, an element naming a sprite outside
// the world sheet (or not on a record's boundary), a frame naming a next
// frame past the table and a start row naming a frame past the table load
// without an assertion; those entries draw nothing, the others draw, and
// the failures are noted once for each loading.
#include <gtest/gtest.h>

#include <cstring>

#include "game/core/dev_log.h"
#include "tests/view/render_fixture.h"

namespace {

using datakit::AnimElementSpec;
using datakit::AnimFrameSpec;

constexpr int CHECK_X = 200;
constexpr int CHECK_Y = 200;

struct AnimCheckTest : RenderTest {
    uint16_t sprite = 0;
    uint16_t good = 0;
    uint16_t other = 0;

    // Two good one-element frames and a start row for each.
    datakit::AnimTableBuilder tables()
    {
        datakit::AnimTableBuilder b;
        if (!sprite)
            sprite = add_sprite(solid(3, 3, 77));
        AnimFrameSpec f;
        f.elements = {AnimElementSpec{sprite, 0, 0, 0, 0, 0}};
        f.width = f.height = 3;
        good = b.add_cycle({f});
        other = b.add_cycle({f});
        b.set_start(10, good);
        b.set_start(11, other);
        return b;
    }
    void install_files(const datakit::AnimTableFiles& files)
    {
        anim = files;
        set_anim_tables(anim.frames.data(), anim.frames.size(), anim.lists.data(), anim.lists.size(),
                        anim.elements.data(), anim.elements.size(), anim.starts.data(), anim.starts.size());
    }
    bool draws(uint16_t frame)
    {
        std::fill(work.begin(), work.end(), 0);
        draw_anim_frame(frame, CHECK_X, CHECK_Y, 0, false);
        return pixel(CHECK_X, CHECK_Y) == 77;
    }
    bool start_draws(uint32_t row)
    {
        std::fill(work.begin(), work.end(), 0);
        draw_start_row(row, CHECK_X, CHECK_Y);
        return pixel(CHECK_X, CHECK_Y) == 77;
    }
    static AnimFrame* frame_record(datakit::AnimTableFiles& f, uint16_t n)
    {
        return reinterpret_cast<AnimFrame*>(f.frames.data()) + n;
    }
};

TEST_F(AnimCheckTest, BadReferencesDrawNothingAndAreNotedOnce)
{
    const struct {
        const char* what;
        void (*spoil)(datakit::AnimTableFiles& f, uint16_t frame);
        bool start_row_draws; // start row 11 names the spoilt frame
    } cases[] = {
        {"a list past the lists",
         [](datakit::AnimTableFiles& f, uint16_t n) {
             frame_record(f, n)->first_element = static_cast<uint32_t>(f.lists.size() / 2 + 5);
         },
         false},
        {"a list without its terminator",
         [](datakit::AnimTableFiles& f, uint16_t n) {
             // The spoilt frame's list is the last; its terminator goes.
             ASSERT_EQ(frame_record(f, n)->first_element * 2 + 4, f.lists.size());
             f.lists.pop_back();
             f.lists.pop_back();
         },
         false},
        {"an element past the elements",
         [](datakit::AnimTableFiles& f, uint16_t n) {
             const uint16_t past = static_cast<uint16_t>(f.elements.size() / sizeof(AnimElement));
             std::memcpy(f.lists.data() + frame_record(f, n)->first_element * 2, &past, 2);
         },
         false},
        {"a sprite outside the sheet",
         [](datakit::AnimTableFiles& f, uint16_t) {
             AnimElement* e = reinterpret_cast<AnimElement*>(f.elements.data()) + 1;
             e->sprite = 50 * sizeof(GaSprite);
         },
         false},
        {"a sprite offset inside a record",
         [](datakit::AnimTableFiles& f, uint16_t) {
             AnimElement* e = reinterpret_cast<AnimElement*>(f.elements.data()) + 1;
             e->sprite = sizeof(GaSprite) + 2;
         },
         false},
        {"a next frame past the table",
         [](datakit::AnimTableFiles& f, uint16_t n) { frame_record(f, n)->next = 999; }, false},
    };
    for (const auto& c : cases) {
        datakit::AnimTableBuilder b = tables();
        install(b);
        datakit::AnimTableFiles files = b.files();
        c.spoil(files, other);
        const uint32_t notes = dev_log_state().notes;
        install_files(files);
        EXPECT_TRUE(draws(good)) << c.what;
        EXPECT_FALSE(draws(other)) << c.what;
        EXPECT_TRUE(start_draws(10)) << c.what;
        EXPECT_EQ(start_draws(11), c.start_row_draws) << c.what;
        EXPECT_FALSE(draws(other)) << c.what;
        EXPECT_EQ(dev_log_state().notes, notes + 1) << c.what;
    }
}

TEST_F(AnimCheckTest, StartRowsPastTheFramesAndFramesPastTheTableDrawNothing)
{
    datakit::AnimTableBuilder b = tables();
    b.set_start(12, 500);
    install(b);
    EXPECT_TRUE(start_draws(10));
    EXPECT_FALSE(start_draws(12));
    EXPECT_FALSE(start_draws(4000));
    EXPECT_FALSE(draws(static_cast<uint16_t>(anim.frames.size() / sizeof(AnimFrame))));
    EXPECT_FALSE(anim_frame_drawable(70000));
}

TEST_F(AnimCheckTest, AnEmptyOrMissingTableDrawsNothing)
{
    install(tables());
    const std::vector<uint8_t> odd = {1, 2, 3};
    // Records cut short: nothing whole.
    set_anim_tables(odd.data(), odd.size(), odd.data(), 1, odd.data(), odd.size(), odd.data(), odd.size());
    EXPECT_FALSE(draws(0));
    EXPECT_FALSE(start_draws(0));
    anim_tables_reset();
    EXPECT_FALSE(draws(good));
}

TEST_F(AnimCheckTest, ALoadingOrAnotherSheetIsCheckedAgain)
{
    install(tables());
    EXPECT_TRUE(draws(good));
    // The world sheet without the sprite: the same tables now fail.
    const SheetCells kept = sprite_sets().world;
    sprite_sets().world.end = world->tab.data() + sizeof(GaSprite);
    EXPECT_FALSE(draws(good));
    sprite_sets().world = kept;
    EXPECT_TRUE(draws(good));
}

} // namespace
