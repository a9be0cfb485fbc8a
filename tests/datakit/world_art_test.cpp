// The world sheets and animation tables as the program reads them: every
// row the world's tables name has frames whose chains loop and whose
// elements name sprites of the sheet; people carry a head for the icons in
// every frame and face four ways; a door pass carries the figure through
// the door; a person at an object draws the object, which is not drawn by
// itself while in use, where it stands; and the small tables, once the
// loader has halved their offsets, place the small pictures where the
// large ones stand.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "game/world/action_sequences.h"
#include "game/world/anim_tables.h"
#include "game/world/cell_markers.h"
#include "game/world/object_data.h"
#include "game/world/person_animations.h"
#include "game/world/sounds.h"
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
    static std::vector<datakit::ObjectUse> uses;
    static std::string staff_script, patient_script;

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
        uses = datakit::parse_object_uses(set.source_text("anims/object_uses.txt"));
        staff_script = set.source_text("scripts/staff.txt");
        patient_script = set.source_text("scripts/patient.txt");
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
std::vector<datakit::ObjectUse> WorldArtTest::uses;
std::string WorldArtTest::staff_script;
std::string WorldArtTest::patient_script;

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
            EXPECT_EQ(t->frame(chain.front()).sound, Sound::MACHINE_SPARKLE);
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
        if (from.rfind("person", 0) != 0) {
            EXPECT_EQ(person_rows.count(row), 0u) << "row " << row << ": a person's and " << from;
        }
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

// While a person uses an object that the game then hides (use types 1 and 2,
// and 3 for patients), the person's frames draw it: every animation the
// scripts start between taking such an object and letting it go is a
// column of that object.
TEST_F(WorldArtTest, EveryAnimationAtAHiddenObjectIsAColumnOfThatObject)
{
    const struct {
        const std::string* source;
        bool staff;
    } scripts[] = {{&staff_script, true}, {&patient_script, false}};
    int checked = 0;
    for (const auto& sc : scripts) {
        std::istringstream in(*sc.source);
        std::string line;
        int entry = 0, taken = 0, held = 0;
        while (std::getline(in, line)) {
            line = line.substr(0, line.find('#'));
            std::istringstream words(line);
            std::string op;
            int value = 0;
            if (!(words >> op))
                continue;
            words >> value;
            if (op == "entry") {
                entry = value;
                taken = held = 0;
            } else if (op == "take") {
                taken = value;
            } else if (op == "walk_to_target") {
                taken = 0; // a target chosen elsewhere
            } else if (op == "occupy") {
                held = taken;
            } else if (op == "release") {
                held = 0;
            } else if (op == "animate" && held != 0) {
                const int use = object_data::OBJECT_TYPES[static_cast<size_t>(held)].use_type;
                if (!(use == 1 || use == 2 || (!sc.staff && use == 3)))
                    continue;
                const datakit::ObjectUse* u =
                    datakit::object_use(uses, sc.staff ? PERSON_ANIMATION_STAFF_ROW : 0, value);
                ++checked;
                EXPECT_TRUE(u && u->kind == held) << (sc.staff ? "staff" : "patient") << " entry " << entry
                                                  << ": animate " << value << " at object " << held;
            }
        }
    }
    EXPECT_GT(checked, 30);
}

// Every column of an object, in every row of its people and every facing,
// draws in each frame the object's own picture where the object stands:
// north (facing 0) as orientation 0 and east (facing 1, the south frames
// mirrored) as orientation 1 stand from the user's place in use; west and
// south are their mirror images.
TEST_F(WorldArtTest, EveryColumnOfAnObjectDrawsItWhereItStands)
{
    // The first element of the object's own first frame in an orientation.
    const auto own = [](const Tables& t, int kind, int orientation) {
        const ObjectType& type = object_data::OBJECT_TYPES[static_cast<size_t>(kind)];
        return t.elements_of(t.start(static_cast<size_t>(type.anim + orientation)).frame).front();
    };
    int rows = 0;
    for (const datakit::ObjectUse& u : uses) {
        const ObjectType& type = object_data::OBJECT_TYPES[static_cast<size_t>(u.kind)];
        for (const auto& e : people) {
            if (e.column != u.column || (e.row >= PERSON_ANIMATION_STAFF_ROW) != u.staff)
                continue;
            ++rows;
            for (int facing = 0; facing < 4; ++facing) {
                const size_t row = static_cast<size_t>(e.animation + facing);
                SCOPED_TRACE("row " + std::to_string(e.row) + " column " + std::to_string(e.column) + " facing " +
                             std::to_string(facing));
                const bool mirrored = facing == 1 || facing == 3;
                ASSERT_EQ(large.start(row).mirror != 0, mirrored);
                // A kind that stands one way only shows that way to the east.
                const int orientation = facing == 0 || facing == 3 || type.footprint[1] == 0 ? 0 : 1;
                const bool flipped = facing == 1 || facing == 2; // the picture carries the mirror flag
                const AnimElement object = own(large, u.kind, orientation);
                const datakit::SheetSprite& sprite = large.out.sprites[object.sprite / 6u];
                // Where the object stands from its user, in pixels at 64 x 32.
                const Footprint& f = object_data::FOOTPRINTS.rows[type.footprint[orientation]];
                const int want_x = object.x - ANIM_X_BIAS - (f.use_dx - f.use_dy) * 32;
                const int want_y = object.y - ANIM_Y_BIAS - (f.use_dx + f.use_dy) * 16;
                for (const size_t frame : large.cycle(row)) {
                    int found = 0, heads = 0;
                    for (const AnimElement& el : large.elements_of(frame)) {
                        heads += (el.flags & 0xFFF0) == 0x200;
                        if (el.sprite != object.sprite)
                            continue;
                        ++found;
                        EXPECT_EQ((el.flags & 1) != 0, flipped) << "frame " << frame;
                        // As the program places an element of a mirrored frame.
                        const int ox = el.x - ANIM_X_BIAS;
                        const int left = mirrored ? -ox - sprite.width : ox;
                        if (facing == 0 || facing == 1) {
                            EXPECT_NEAR(left, want_x, 1) << "frame " << frame;
                            EXPECT_NEAR(el.y - ANIM_Y_BIAS, want_y, 1) << "frame " << frame;
                        }
                    }
                    EXPECT_EQ(found, 1) << "frame " << frame << " draws the object once";
                    EXPECT_EQ(heads, 1) << "frame " << frame;
                }
            }
        }
    }
    EXPECT_GT(rows, 100);
}

// Where part of the object comes nearer the viewer than its user (the back
// of a bench, seen from behind the one sitting on it), that part is drawn
// once more over the figure; a desk its user stands before is not.
TEST_F(WorldArtTest, ThePartOfAnObjectBeforeItsUserIsDrawnOverHim)
{
    const struct {
        bool staff;
        int kind;
        bool drawn_over;
    } cases[] = {{false, OBJECT_BENCH, true}, {true, 1, false}, {true, OBJECT_RECEPTION_DESK, false}};
    for (const auto& c : cases) {
        const datakit::ObjectUse* use = nullptr;
        for (const datakit::ObjectUse& u : uses)
            if (u.staff == c.staff && u.kind == c.kind && !use)
                use = &u;
        ASSERT_NE(use, nullptr) << c.kind;
        const int row = c.staff ? PERSON_ANIMATION_STAFF_ROW + 1 : 0;
        const size_t start = static_cast<size_t>(person_animation(row, use->column));
        const AnimElement own = large.elements_of(
            large.start(static_cast<size_t>(object_data::OBJECT_TYPES[static_cast<size_t>(c.kind)].anim)).frame)[0];
        for (const size_t frame : large.cycle(start)) {
            const std::vector<AnimElement> els = large.elements_of(frame);
            ASSERT_GE(els.size(), 3u);
            EXPECT_EQ(els.front().sprite, own.sprite) << "kind " << c.kind << ": the object first";
            const bool head_last = (els.back().flags & 0xFFF0) == 0x200;
            EXPECT_EQ(!head_last, c.drawn_over) << "kind " << c.kind << " frame " << frame;
            if (c.drawn_over) {
                EXPECT_NE(els.back().sprite, own.sprite);
                // Within the whole object's picture, where it stands.
                const AnimElement part = els.back();
                const datakit::SheetSprite& a = large.out.sprites[part.sprite / 6u];
                const datakit::SheetSprite& b = large.out.sprites[own.sprite / 6u];
                EXPECT_GE(part.x + 1, own.x);
                EXPECT_GE(part.y + 1, own.y);
                EXPECT_LE(part.x + a.width, own.x + b.width + 1);
                EXPECT_LE(part.y + a.height, own.y + b.height + 1);
                EXPECT_NE(a.data, b.data) << "a part, not the whole";
            }
        }
    }
}

// A malformed line of the object uses names its line.
TEST(ObjectUses, ABadLineIsRefusedWithItsNumber)
{
    const struct {
        const char* text;
        const char* why;
    } cases[] = {
        {"staff 23 1 work\nvisitors 24 1 work\n", "line 2"},
        {"staff 23 1 dance\n", "motion"},
        {"staff 23 0 work\n", "object kind"},
        {"staff 140 1 work\n", "column"},
        {"staff 23 1 work\nstaff 23 2 work\n", "twice"},
        {"patients 23\n", "line 1"},
    };
    for (const auto& c : cases) {
        try {
            datakit::parse_object_uses(c.text);
            ADD_FAILURE() << c.text << " was taken";
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find(c.why), std::string::npos) << e.what();
        }
    }
    // The same column for staff and for patients are two uses.
    const std::vector<datakit::ObjectUse> two = datakit::parse_object_uses("staff 23 1 work # a desk\npatients 23 4 sit\n");
    ASSERT_EQ(two.size(), 2u);
    ASSERT_NE(datakit::object_use(two, PERSON_ANIMATION_STAFF_ROW + 1, 23), nullptr);
    EXPECT_EQ(datakit::object_use(two, PERSON_ANIMATION_STAFF_ROW + 1, 23)->kind, 1);
    ASSERT_NE(datakit::object_use(two, 3, 23), nullptr);
    EXPECT_EQ(datakit::object_use(two, 3, 23)->motion, datakit::Motion::SIT_DOWN);
    EXPECT_EQ(datakit::object_use(two, 3, 24), nullptr);
}

} // namespace
