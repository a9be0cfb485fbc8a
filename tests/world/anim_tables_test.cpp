// The animation tables as the world reads them, from bytes laid out by hand
// as the files may hold them: any alignment, trailing parts of records,
// element lists that run off the end.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "game/world/anim_tables.h"
#include "game/world/animation.h"
#include "game/world/person_animations.h"
#include "platform/console.h"
#include "tests/world/world_fixture.h"

namespace {

// Fixture that lays out the four animation files byte by byte in little-endian order, then hands
// them to the world with install(); the builders only append, so records come out in the order
// they are called.
struct AnimTablesTest : WorldTest {
    // Raw bytes of the frame, list, element and start files; each test fills them before calling
    // install().
    std::vector<uint8_t> frames, lists, elements, starts;

    // The copies live in static vectors, so the pointers given to set_anim_tables still point at
    // live bytes after install returns; an offset of 1 or 3 makes every record start off any
    // natural alignment.
    void install(size_t offset = 0)
    {
        // Copies at an odd offset, as a loader may hand them over.
        static std::vector<uint8_t> f, l, e, s;
        auto shifted = [offset](const std::vector<uint8_t>& in, std::vector<uint8_t>& out) {
            // The 0xEE filler fills the bytes in front of the table, so a reader that starts
            // anywhere but the returned pointer reads filler instead of the record.
            out.assign(offset, 0xEE);
            out.insert(out.end(), in.begin(), in.end());
            return out.data() + offset;
        };
        set_anim_tables(shifted(frames, f), frames.size(), shifted(lists, l), lists.size(), shifted(elements, e),
                        elements.size(), shifted(starts, s), starts.size());
    }
    // Low byte first, so 0x1234 is stored as 34 12.
    static void put16(std::vector<uint8_t>& v, uint16_t x)
    {
        v.push_back(static_cast<uint8_t>(x));
        v.push_back(static_cast<uint8_t>(x >> 8));
    }
    // Low half first, so 0x00010002 is stored as 02 00 01 00.
    static void put32(std::vector<uint8_t>& v, uint32_t x)
    {
        put16(v, static_cast<uint16_t>(x));
        put16(v, static_cast<uint16_t>(x >> 16));
    }
    // Appends one 10-byte frame record: a 4-byte first_element, the bytes 20, 30 and 0, the flags
    // byte, and a 2-byte next frame.
    void frame(uint32_t first_element, uint8_t flags, uint16_t next)
    {
        put32(frames, first_element);
        frames.insert(frames.end(), {20, 30, 0, flags});
        put16(frames, next);
    }
    // Appends one 8-byte start row: a 2-byte first frame, two filler bytes the reader must skip,
    // then a 4-byte mirror in two's complement, so -1 is stored as FF FF FF FF.
    void start_row(uint16_t first, int32_t mirror)
    {
        put16(starts, first);
        starts.insert(starts.end(), {0xAB, 0xCD});
        put32(starts, static_cast<uint32_t>(mirror));
    }
};

// The counts are whole records only: 21 frame bytes are 2 frames and 19 start bytes are 2 rows.
// Index 2 is past both tables, so both lookups return null at every offset.
TEST_F(AnimTablesTest, RecordsAreReadAtAnyAlignmentAndATrailingPartIsNotCounted)
{
    frame(0, 0, 1);
    frame(2, ANIM_FRAME_LAST, 0);
    // One stray byte after two 10-byte records, so the frame count stays 2.
    frames.push_back(7); // part of a third frame
    start_row(1, 0);
    start_row(0, -1);
    // Three stray bytes after two 8-byte rows, so the start count stays 2.
    starts.insert(starts.end(), {1, 2, 3});
    for (size_t offset : {0u, 1u, 3u}) {
        install(offset);
        EXPECT_EQ(anim_tables().frame_count, 2u);
        EXPECT_EQ(anim_tables().start_count, 2u);
        ASSERT_NE(anim_frame(1), nullptr);
        EXPECT_EQ(val(anim_frame(1)->first_element), 2u);
        EXPECT_EQ(anim_frame(1)->flags, ANIM_FRAME_LAST);
        EXPECT_EQ(anim_frame(2), nullptr);
        EXPECT_EQ(val(anim_start(1)->mirror), -1);
        EXPECT_EQ(anim_start(2), nullptr);
    }
}

// The loader's check: every count and index inside the files' lengths. A
// valid set, then one change each: what the format allows passes, the rest
// is refused naming the file at fault.
TEST_F(AnimTablesTest, TheLoadCheckRefusesWhatTheFilesCannotHold)
{
    // The four files in the order that names[] gives them: frames, lists, elements, starts.
    struct Set {
        std::vector<uint8_t> files[4];
    };
    // Frame 0 shows elements 0 and 1 and goes on to frame 1, which shows
    // element 1 and goes back; a start row at each.
    const auto base = [] {
        Set s;
        // Frame 0's list starts at entry 0, it carries ANIM_FRAME_LAST, and bytes 8..9 make its
        // next frame 1. Frame 1's list starts at entry 3 (byte 10) and its next frame is 0. The
        // cases below change byte 8 or byte 10.
        const uint8_t frames[] = {0, 0, 0, 0, 20, 30, 0, ANIM_FRAME_LAST, 1, 0, 3, 0, 0, 0, 20, 30, 0, 0, 0, 0};
        s.files[0].assign(frames, frames + sizeof frames);
        // The list file holds five entries, 10 bytes in all: frame 0's list is entries 0..2
        // (elements 0, 1, end) and frame 1's list is entries 3..4 (element 1, end).
        for (uint16_t e : {uint16_t{0}, uint16_t{1}, ANIM_LIST_END, uint16_t{1}, ANIM_LIST_END})
            put16(s.files[1], e);
        // Two zeroed element records, 12 bytes, so one extra byte makes 13 and breaks the 6-byte
        // record size.
        s.files[2].assign(2 * sizeof(AnimElement), 0);
        // Row 0 starts at frame 0 with mirror 0 and row 1 starts at frame 1 with mirror 1. Byte 8
        // is row 1's first frame, which is the byte the start-row case sets to 9.
        const uint8_t starts[] = {0, 0, 0xAB, 0xCD, 0, 0, 0, 0, 1, 0, 0xAB, 0xCD, 1, 0, 0, 0};
        s.files[3].assign(starts, starts + sizeof starts);
        return s;
    };
    // These names are the ones the refusals must name, as in "File F.ANI".
    const char* names[4] = {"F.ANI", "L.ANI", "E.ANI", "S.ANI"};
    const struct {
        const char* what;
        void (*change)(Set&);
        const char* refusal; // null: passes
    } cases[] = {
        {"the set as built", [](Set&) {}, nullptr},
        {"two frames sharing a list", [](Set& s) { s.files[0][10] = 0; }, nullptr},
        {"a frame whose list is empty", [](Set& s) { s.files[0][10] = 2; }, nullptr},
        {"a frame's next frame past the table", [](Set& s) { s.files[0][8] = 2; },
         "ERROR: File F.ANI: frame 0 goes on to frame 2 of its 2.\n"},
        {"a frame's list past the list file", [](Set& s) { s.files[0][10] = 5; },
         "ERROR: File F.ANI: frame 1's list starts at entry 5, past the 5 of L.ANI.\n"},
        {"a list without its end", [](Set& s) { s.files[1].resize(8); },
         "ERROR: File L.ANI: the list of frame 1, from entry 3, runs past its 4 entries.\n"},
        {"a list naming an element past the element file", [](Set& s) { s.files[1][2] = 2; },
         "ERROR: File L.ANI: entry 1 names element 2 of the 2 in E.ANI.\n"},
        {"a start row at a frame past the table", [](Set& s) { s.files[3][8] = 9; },
         "ERROR: File S.ANI: row 1 starts at frame 9 of the 2 in F.ANI.\n"},
        {"half a frame", [](Set& s) { s.files[0].resize(15); },
         "ERROR: File F.ANI: its 15 bytes are not a whole number of 10-byte records.\n"},
        {"half an element", [](Set& s) { s.files[2].push_back(0); },
         "ERROR: File E.ANI: its 13 bytes are not a whole number of 6-byte records.\n"},
    };
    // Each case starts from a fresh base() set, so no change carries over to the next case.
    for (const auto& c : cases) {
        Set set = base();
        c.change(set);
        const uint8_t* files[4];
        size_t sizes[4];
        for (int i = 0; i < 4; ++i) {
            files[i] = set.files[i].data();
            sizes[i] = set.files[i].size();
        }
        // The check runs with a scripted console and with stdout captured; the console is cleared
        // again before the next case.
        platform::set_console(platform::make_scripted_console("c"));
        testing::internal::CaptureStdout();
        const int result = check_anim_files(names, files, sizes);
        const std::string printed = testing::internal::GetCapturedStdout();
        platform::set_console(nullptr);
        // The check returns 1 when the set passes and 0 when it is refused.
        EXPECT_EQ(result, c.refusal ? 0 : 1) << c.what;
        // rfind(text, 0) == 0 holds only when the output begins with the expected refusal, so
        // lines printed after it do not fail the case.
        if (c.refusal)
            EXPECT_EQ(printed.rfind(c.refusal, 0), 0u) << c.what << "\n" << printed;
        else
            EXPECT_EQ(printed, "") << c.what;
    }
}

// The two whole entries read as stored. Index 2 falls on the half entry and reads as
// ANIM_LIST_END. Index 0xFFFFFFFF must also give ANIM_LIST_END rather than wrap round to an entry
// inside the table.
TEST_F(AnimTablesTest, AnElementListWithoutItsTerminatorEndsAtTheTable)
{
    put16(lists, 4);
    put16(lists, 9);
    lists.push_back(0xFF); // half an entry
    install(1);
    EXPECT_EQ(anim_list_entry(0), 4);
    EXPECT_EQ(anim_list_entry(1), 9);
    EXPECT_EQ(anim_list_entry(2), ANIM_LIST_END);
    EXPECT_EQ(anim_list_entry(0xFFFFFFFFu), ANIM_LIST_END);
}

// Eight start rows with first frames 100..107; only row 6 is mirrored. Animation 4 with facing
// DIR_SOUTH must land on frame 106 with mirrored set, which is row 6.
TEST_F(AnimTablesTest, AThingStartsAnAnimationFromTheRowOfItsFacing)
{
    frame(0, ANIM_FRAME_LAST, 0);
    for (int row = 0; row < 8; ++row)
        start_row(static_cast<uint16_t>(100 + row), row == 6 ? 1 : 0);
    install();
    const uint16_t t = put_thing(THING_PATIENT, 3, 3);
    Thing& thing = *thing_record(t);
    thing.facing = DIR_SOUTH;
    start_animation(t, 4);
    EXPECT_EQ(val(thing.frame), 106);
    EXPECT_EQ(thing.mirrored, 1);
    // A facing of 200 picks a row past the table, so start_animation leaves the frame it found
    // unchanged.
    thing.facing = 200; // past the table: the frame stays
    start_animation(t, 4);
    EXPECT_EQ(val(thing.frame), 106);
}

// Frame 0 is not the last frame and leads to frame 1, which is. next_frame_completes_cycle is true
// at frame 0, because its next frame is the last, and false at frame 1, whose next frame 0 is not.
// A frame past the table stays put under step_frame and counts as complete, and so does any frame
// once the tables are reset.
TEST_F(AnimTablesTest, FramesPastTheTableStayAndCountAsACompleteCycle)
{
    frame(0, 0, 1);
    frame(0, ANIM_FRAME_LAST, 0);
    install();
    Thing t{};
    t.frame = 0;
    EXPECT_TRUE(next_frame_completes_cycle(t));
    step_frame(t);
    EXPECT_EQ(val(t.frame), 1);
    EXPECT_FALSE(next_frame_completes_cycle(t));
    t.frame = 40;
    step_frame(t);
    EXPECT_EQ(val(t.frame), 40);
    EXPECT_TRUE(frame_completes_cycle(40));
    EXPECT_TRUE(next_frame_completes_cycle(t));
    anim_tables_reset();
    EXPECT_TRUE(frame_completes_cycle(0));
}

// The person animation table against its source in the sample data.
TEST(PersonAnimationTableTest, HoldsWhatItsSourceListsAndNothingElse)
{
    // HOSPITAL_SOURCE_DIR comes from the build, so the test reads the source file in the
    // checked-out tree rather than one beside the binary.
    std::ifstream in(std::string(HOSPITAL_SOURCE_DIR) + "/data-src/anims/person_animations.txt");
    ASSERT_TRUE(in);
    // Every cell the source does not list is expected to hold 9999, so the table must match the
    // source in listed and unlisted cells alike.
    std::vector<std::vector<int>> expected(PERSON_ANIMATION_ROWS, std::vector<int>(PERSON_ANIMATION_COLUMNS, 9999));
    std::string line;
    int entries = 0;
    while (std::getline(in, line)) {
        // Text from '#' on is dropped. Lines that do not start with three integers, such as blank
        // lines, are skipped and not counted.
        line = line.substr(0, line.find('#'));
        std::istringstream fields(line);
        int row, column, animation;
        if (!(fields >> row >> column >> animation))
            continue;
        expected[row][column] = animation;
        ++entries;
    }
    EXPECT_GT(entries, 0);
    for (int row = 0; row < PERSON_ANIMATION_ROWS; ++row)
        for (int column = 0; column < PERSON_ANIMATION_COLUMNS; ++column)
            ASSERT_EQ(person_animation(row, column), expected[row][column]) << row << "," << column;
    // A row or column outside the table gives NO_ANIMATION instead of reading out of bounds.
    EXPECT_EQ(person_animation(-1, 0), NO_ANIMATION);
    EXPECT_EQ(person_animation(0, PERSON_ANIMATION_COLUMNS), NO_ANIMATION);
}

// Patients and VIPs use their sub_kind as the row, with patients covering 0..14. Staff rows start
// at 15, so staff sub_kind 4 is row 19. Sub_kinds past each range, and things that are not people,
// give -1.
TEST_F(AnimTablesTest, APersonsRowComesFromItsKindAndModel)
{
    const struct {
        int kind;
        int sub_kind;
        int row;
    } cases[] = {
        {THING_PATIENT, 0, 0}, {THING_PATIENT, 14, 14}, {THING_PATIENT, 15, -1}, {THING_STAFF, 0, 15},
        {THING_STAFF, 4, 19},  {THING_STAFF, 5, -1},    {THING_VIP, 2, 2},       {THING_OBJECT, 1, -1},
    };
    for (const auto& c : cases) {
        const uint16_t t = put_thing(c.kind, 1, 1);
        thing_record(t)->sub_kind = static_cast<uint8_t>(c.sub_kind);
        EXPECT_EQ(person_animation_row(t), c.row) << c.kind << "/" << c.sub_kind;
    }
}

} // namespace
