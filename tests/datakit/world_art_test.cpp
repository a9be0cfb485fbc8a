// The world sheets and animation tables as the program reads them: every
// row the world's tables name has frames whose chains loop and whose
// elements name sprites of the sheet; people carry a head for the icons in
// every frame and face four ways; a door pass carries the figure through
// the door; and the small tables, once the loader has halved their
// offsets, place the small pictures where the large ones stand.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "game/world/action_sequences.h"
#include "game/world/anim_tables.h"
#include "game/world/cell_markers.h"
#include "game/world/object_data.h"
#include "game/world/person_animations.h"
#include "game/world/status_icons.h"
#include "tools/datakit/binary_file.h"
#include "tools/datakit/data_set.h"
#include "tools/datakit/marker_art.h"
#include "tools/datakit/object_views.h"
#include "tools/datakit/person_anims.h"
#include "tools/datakit/world_set.h"

namespace {

// The generated tables of one size, read record by record.
struct Tables {
    datakit::WorldArt::Output out;

    template <typename Record>
    static Record record(const std::vector<uint8_t>& bytes, size_t index)
    {
        Record r;
        std::memcpy(&r, bytes.data() + index * sizeof(Record), sizeof(Record));
        return r;
    }
    size_t frames() const { return out.frames.size() / sizeof(AnimFrame); }
    size_t starts() const { return out.starts.size() / sizeof(AnimStart); }
    AnimFrame frame(size_t n) const { return record<AnimFrame>(out.frames, n); }
    AnimStart start(size_t n) const { return record<AnimStart>(out.starts, n); }
    AnimElement element(size_t n) const { return record<AnimElement>(out.elements, n); }
    uint16_t list(size_t n) const { return static_cast<uint16_t>(out.lists[2 * n] | out.lists[2 * n + 1] << 8); }
    std::vector<AnimElement> elements_of(size_t frame_number) const
    {
        std::vector<AnimElement> e;
        for (size_t i = frame(frame_number).first_element; list(i) != ANIM_LIST_END; ++i)
            e.push_back(element(list(i)));
        return e;
    }
    // The frames of the cycle a start row begins, in order.
    std::vector<size_t> cycle(size_t row) const
    {
        std::vector<size_t> chain;
        size_t f = start(row).frame;
        for (int guard = 0; guard < 200; ++guard) {
            chain.push_back(f);
            f = frame(f).next;
            if (frame(f).flags & ANIM_FRAME_LAST)
                break; // the frame the cycle comes back to
        }
        return chain;
    }
};

struct WorldArtTest : ::testing::Test {
    static Tables large, small;
    static std::vector<datakit::PersonAnimationEntry> people;

    static void SetUpTestSuite()
    {
        datakit::DataSet set;
        set.src = std::string(HOSPITAL_SOURCE_DIR) + "/data-src";
        std::string why;
        ASSERT_TRUE(datakit::parse_game_palette(set.source_text("palette/ramps.txt"), set.palette, &why)) << why;
        datakit::WorldArt art(set.palette);
        datakit::add_world_animations(art, set);
        large.out = art.build(64);
        small.out = art.build(32);
        people = datakit::parse_person_animations(set.source_text("anims/person_animations.txt"));
    }

    // Every row the world's own tables name, with where it comes from.
    static std::vector<std::pair<int, std::string>> named_rows()
    {
        std::vector<std::pair<int, std::string>> rows;
        for (const auto& e : people)
            for (int facing = 0; facing < 4; ++facing)
                rows.push_back({e.animation + facing, "person row " + std::to_string(e.row)});
        for (const int id : {ANIMATION_VISITOR_WALK, ANIMATION_VISITOR_STAND})
            for (int facing = 0; facing < 4; ++facing)
                rows.push_back({id + facing, "visitor"});
        for (int icon = 1; icon < STATUS_ICON_COUNT; ++icon)
            rows.push_back({static_cast<int>(STATUS_ICONS[icon].animation), "status icon " + std::to_string(icon)});
        for (const int row : datakit::object_animation_rows())
            rows.push_back({row, "objects"});
        for (int n = 1; n < CELL_MARKER_ROWS; ++n)
            if (const int anim = CELL_MARKERS.rows[static_cast<size_t>(n)].anim; anim != 0 && anim != 9999)
                rows.push_back({anim, "cell marker " + std::to_string(n)});
        for (const int16_t anim : ACTION_SEQUENCE_LIST)
            if (anim >= 0)
                rows.push_back({anim, "action sequence"});
        for (int h = 1; h <= 3; ++h)
            rows.push_back({datakit::HIGHLIGHT_ANIMATION + h, "highlight"});
        for (const int row : datakit::LITTER_ANIMATIONS)
            rows.push_back({row, "litter"});
        for (int i = 0; i < 6; ++i)
            rows.push_back({datakit::MACHINE_SPARKLE_ANIMATION + i, "machine sparkle"});
        return rows;
    }
};

Tables WorldArtTest::large;
Tables WorldArtTest::small;
std::vector<datakit::PersonAnimationEntry> WorldArtTest::people;

TEST_F(WorldArtTest, EveryRowTheWorldNamesHasFramesOfTheSheet)
{
    for (const Tables* t : {&large, &small}) {
        const size_t sprites = t->out.sprites.size();
        for (const auto& [row, from] : named_rows()) {
            ASSERT_LT(static_cast<size_t>(row), t->starts()) << from << ": row " << row;
            const AnimStart s = t->start(static_cast<size_t>(row));
            ASSERT_NE(s.frame, 0) << from << ": row " << row << " shows the empty frame";
            const std::vector<size_t> chain = t->cycle(static_cast<size_t>(row));
            ASSERT_TRUE(t->frame(chain.front()).flags & ANIM_FRAME_LAST) << from << ": row " << row << " never ends";
            EXPECT_EQ(t->frame(chain.back()).next, chain.front()) << from << ": row " << row << " does not loop";
            for (const size_t f : chain) {
                const std::vector<AnimElement> elements = t->elements_of(f);
                EXPECT_FALSE(elements.empty()) << from << ": row " << row;
                for (const AnimElement& e : elements) {
                    EXPECT_EQ(e.sprite % 6, 0) << from;
                    EXPECT_LT(e.sprite / 6u, sprites) << from;
                    EXPECT_NE(e.sprite, 0) << from;
                }
            }
        }
    }
}

TEST_F(WorldArtTest, BothSizesHoldTheSameFramesAndRows)
{
    ASSERT_EQ(large.frames(), small.frames());
    ASSERT_EQ(large.starts(), small.starts());
    ASSERT_EQ(large.out.sprites.size(), small.out.sprites.size());
    for (size_t f = 0; f < large.frames(); ++f) {
        EXPECT_EQ(large.frame(f).next, small.frame(f).next);
        EXPECT_EQ(large.frame(f).flags, small.frame(f).flags);
        EXPECT_EQ(large.frame(f).sound, small.frame(f).sound);
        // The small tables keep the large boxes: the drawers halve them.
        EXPECT_EQ(large.frame(f).width, small.frame(f).width);
    }
}

// The effect over a machine holding a patient sounds as its cycle begins,
// and only then.
TEST_F(WorldArtTest, TheMachineSparkleSoundsOnItsFirstFrameOnly)
{
    for (const Tables* t : {&large, &small})
        for (int i = 0; i < 6; ++i) {
            const std::vector<size_t> chain = t->cycle(static_cast<size_t>(datakit::MACHINE_SPARKLE_ANIMATION + i));
            ASSERT_GT(chain.size(), 1u);
            EXPECT_EQ(t->frame(chain.front()).sound, datakit::MACHINE_SPARKLE_SOUND);
            for (size_t k = 1; k < chain.size(); ++k)
                EXPECT_EQ(t->frame(chain[k]).sound, 0) << "frame " << k;
        }
}

// The loader halves the small offsets about their biases; what it leaves
// places each small picture at half the large one's place.
TEST_F(WorldArtTest, HalvedSmallOffsetsLandWhereTheLargePicturesStand)
{
    ASSERT_EQ(large.out.elements.size(), small.out.elements.size());
    for (size_t i = 0; i < large.out.elements.size() / sizeof(AnimElement); ++i) {
        const AnimElement l = large.element(i), s = small.element(i);
        const int lx = l.x - ANIM_X_BIAS, ly = l.y - ANIM_Y_BIAS;
        const int sx = s.x / 2 + 70 - ANIM_X_BIAS, sy = s.y / 2 + 101 - ANIM_Y_BIAS;
        EXPECT_NEAR(sx, lx / 2.0, 1.5) << "element " << i;
        EXPECT_NEAR(sy, ly / 2.0, 1.5) << "element " << i;
        EXPECT_EQ(l.flags, s.flags);
        EXPECT_EQ(l.sprite, s.sprite);
    }
}

TEST_F(WorldArtTest, PeopleCarryAHeadForTheIconsAndFaceFourWays)
{
    for (const auto& e : people)
        for (int facing = 0; facing < 4; ++facing) {
            const size_t row = static_cast<size_t>(e.animation + facing);
            // West and east show north and south mirrored.
            EXPECT_EQ(large.start(row).mirror != 0, facing == 1 || facing == 3) << row;
            for (const size_t f : large.cycle(row)) {
                int heads = 0;
                for (const AnimElement& el : large.elements_of(f))
                    heads += (el.flags & 0xFFF0) == 0x200;
                EXPECT_EQ(heads, 1) << "row " << row << " frame " << f;
            }
        }
}

TEST_F(WorldArtTest, ADoorPassCarriesTheFigureOneTileAlongItsFacing)
{
    // The head mark's place moves by a tile's projection: north up and to
    // the right, south down and to the left (mirrored rows mirror it).
    const struct {
        int column;
        int facing;
        int dx, dy; // pixels of a whole tile at 64 x 32
    } cases[] = {{COLUMN_PATIENT_SINGLE_DOOR, 0, 32, -16}, {COLUMN_PATIENT_SINGLE_DOOR, 2, -32, 16},
                 {COLUMN_PATIENT_DOOR, 0, 32, -16},        {COLUMN_PATIENT_DOOR, 2, -32, 16}};
    for (const auto& c : cases) {
        const size_t row = static_cast<size_t>(person_animation(0, c.column) + c.facing);
        const std::vector<size_t> chain = large.cycle(row);
        ASSERT_GE(chain.size(), 3u);
        const auto head = [](const std::vector<AnimElement>& els) {
            for (const AnimElement& e : els)
                if ((e.flags & 0xFFF0) == 0x200)
                    return std::pair<int, int>{e.x, e.y};
            return std::pair<int, int>{0, 0};
        };
        const auto first = head(large.elements_of(chain.front()));
        const auto last = head(large.elements_of(chain[chain.size() - 2])); // the last shown
        // From 1/7 of the way to the whole way: 6/7 of a tile.
        EXPECT_NEAR(last.first - first.first, c.dx * 6 / 7.0, 3) << c.column << "/" << c.facing;
        EXPECT_NEAR(last.second - first.second, c.dy * 6 / 7.0, 4) << c.column << "/" << c.facing;
    }
}

TEST_F(WorldArtTest, ScriptDrivenAnimationsHoldTheirLastPose)
{
    // A script runs on when the next frame ends the cycle, and the frame
    // before stays: the flagged last frame repeats the one before it.
    for (const int column : {2, 3}) {
        const size_t row = static_cast<size_t>(person_animation(0, column));
        const std::vector<size_t> chain = large.cycle(row);
        ASSERT_GE(chain.size(), 2u);
        const auto a = large.elements_of(chain[chain.size() - 2]), b = large.elements_of(chain.back());
        ASSERT_EQ(a.size(), b.size());
        for (size_t i = 0; i < a.size(); ++i)
            EXPECT_EQ(a[i].sprite, b[i].sprite);
    }
}

// The paired sequences' columns: every patient model and every staff kind
// who works with patients reaches, nods and shakes the head in them.
TEST_F(WorldArtTest, EveryoneWhoPlaysPairedSequencesHasThePairedColumns)
{
    const struct {
        int column;
        datakit::Motion patient, staff;
    } columns[] = {{COLUMN_PAIRED_REACH, datakit::Motion::USE, datakit::Motion::WORK},
                   {COLUMN_PAIRED_NOD, datakit::Motion::NOD, datakit::Motion::NOD},
                   {COLUMN_PAIRED_SHAKE, datakit::Motion::SHAKE, datakit::Motion::SHAKE}};
    constexpr int HANDYMAN_ROW = PERSON_ANIMATION_STAFF_ROW + 2;
    for (int row = 0; row < PERSON_ANIMATION_ROWS; ++row) {
        if (row == HANDYMAN_ROW)
            continue;
        for (const auto& c : columns) {
            int found = 0;
            for (const auto& e : people)
                found += e.row == row && e.column == c.column;
            EXPECT_EQ(found, 1) << "row " << row << " column " << c.column;
            EXPECT_EQ(datakit::column_motion(row, c.column), row < PERSON_ANIMATION_STAFF_ROW ? c.patient : c.staff)
                << "row " << row << " column " << c.column;
        }
    }
}

// A patient who dies sinks down and ends lying flat: the frame the script
// stops on is a figure on the floor, lower than two thirds of one standing
// (a figure lying along a row or column still spans half a tile's height on
// the screen) and wider than it is tall, in every patient look and facing.
TEST_F(WorldArtTest, EveryPatientLooksDiesLyingFlat)
{
    for (int model = 0; model < PERSON_ANIMATION_STAFF_ROW; ++model)
        for (int facing = 0; facing < 4; ++facing) {
            const auto shown_last = [&](int column) {
                const std::vector<size_t> chain =
                    large.cycle(static_cast<size_t>(person_animation(model, column) + facing));
                return large.frame(chain.size() >= 2 ? chain[chain.size() - 2] : chain.front());
            };
            const AnimFrame lying = shown_last(PATIENT_COLUMN_DIE);
            const AnimFrame standing = shown_last(COLUMN_PATIENT_STAND);
            EXPECT_LT(lying.height * 3, standing.height * 2) << "model " << model << " facing " << facing;
            EXPECT_GT(lying.width, lying.height) << "model " << model << " facing " << facing;
        }
}

// The consultant's lesson is a long talk of its own, not one of the short
// answers at a patient.
TEST_F(WorldArtTest, TheConsultantsLessonIsATalkOfItsOwn)
{
    constexpr int DOCTOR_ROW = PERSON_ANIMATION_STAFF_ROW + 1;
    EXPECT_EQ(datakit::column_motion(DOCTOR_ROW, datakit::STAFF_COLUMN_LESSON), datakit::Motion::LECTURE);
    const size_t lesson =
        large.cycle(static_cast<size_t>(person_animation(DOCTOR_ROW, datakit::STAFF_COLUMN_LESSON))).size();
    const size_t answer = large.cycle(static_cast<size_t>(person_animation(DOCTOR_ROW, COLUMN_ALONE_YES))).size();
    EXPECT_GT(lesson, answer);
}

// No person's animation row is given by any other art (it would draw over
// the person's frames).
TEST_F(WorldArtTest, NoPersonRowIsNamedByOtherArt)
{
    std::set<int> person_rows;
    for (const auto& e : people)
        for (int facing = 0; facing < 4; ++facing)
            person_rows.insert(e.animation + facing);
    for (const auto& [row, from] : named_rows())
        if (from.rfind("person", 0) != 0)
            EXPECT_EQ(person_rows.count(row), 0u) << "row " << row << ": a person's and " << from;
}

// The VIP and the health inspector walk and stand in the same rows: each
// frame holds one figure for either kind, picked by the visitor layer, two
// different pictures, and one head for the icons; west and east mirror
// north and south as they do for everyone.
TEST_F(WorldArtTest, EachVisitorRowHoldsTheVipsFigureAndTheInspectorsApart)
{
    const auto layer = [](int id) {
        return static_cast<uint16_t>(VISITOR_LAYER_CLASS << ANIM_LAYER_CLASS_SHIFT | id << ANIM_LAYER_ID_SHIFT);
    };
    const uint16_t vip_flags = layer(VISITOR_LAYER_VIP);
    const uint16_t inspector_flags = layer(VISITOR_LAYER_INSPECTOR);
    for (const Tables* t : {&large, &small})
        for (const int id : {ANIMATION_VISITOR_WALK, ANIMATION_VISITOR_STAND})
            for (int facing = 0; facing < 4; ++facing) {
                const size_t row = static_cast<size_t>(id + facing);
                SCOPED_TRACE(row);
                EXPECT_EQ(t->start(row).mirror != 0, facing == 1 || facing == 3);
                for (const size_t f : t->cycle(row)) {
                    int heads = 0;
                    std::vector<AnimElement> vip, inspector;
                    for (const AnimElement& el : t->elements_of(f)) {
                        heads += (el.flags & 0xFFF0) == 0x200;
                        if ((el.flags & 0xFFF0) == vip_flags)
                            vip.push_back(el);
                        if ((el.flags & 0xFFF0) == inspector_flags)
                            inspector.push_back(el);
                    }
                    EXPECT_EQ(heads, 1) << "frame " << f;
                    ASSERT_EQ(vip.size(), 1u) << "frame " << f;
                    ASSERT_EQ(inspector.size(), 1u) << "frame " << f;
                    ASSERT_NE(vip[0].sprite, inspector[0].sprite) << "frame " << f;
                    const datakit::SheetSprite& a = t->out.sprites[vip[0].sprite / 6u];
                    const datakit::SheetSprite& b = t->out.sprites[inspector[0].sprite / 6u];
                    EXPECT_TRUE(a.width != b.width || a.height != b.height || a.data != b.data)
                        << "frame " << f << ": the two figures look alike";
                }
            }
}

} // namespace
