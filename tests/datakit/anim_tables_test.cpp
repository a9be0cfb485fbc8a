// The animation-table writer, read back as the world reads the tables.
#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <unistd.h>

#include "game/world/anim_tables.h"
#include "tests/packed_value.h"
#include "tools/datakit/anim_tables.h"
#include "tools/datakit/binary_file.h"

namespace {

using datakit::AnimElementSpec;

using datakit::AnimFrameSpec;

// Holds the four byte buffers from the builder; install hands them to the world's reader, and
// TearDown resets the reader so no test sees another test's tables.
struct AnimTableWriterTest : ::testing::Test {
    datakit::AnimTableFiles files;
    void TearDown() override { anim_tables_reset(); }
    void install()
    {
        set_anim_tables(files.frames.data(), files.frames.size(), files.lists.data(), files.lists.size(),
                        files.elements.data(), files.elements.size(), files.starts.data(), files.starts.size());
    }
    // The element indices of a frame's list.
    static std::vector<uint16_t> list_of(uint32_t frame)
    {
        std::vector<uint16_t> out;
        // Follows a frame's list from first_element up to ANIM_LIST_END; the cap of 50 makes a
        // list with no end mark fail the comparison instead of running on.
        for (uint32_t i = anim_frame(frame)->first_element; anim_list_entry(i) != ANIM_LIST_END && out.size() < 50; ++i)
            out.push_back(anim_list_entry(i));
        return out;
    }
};

TEST_F(AnimTableWriterTest, ACycleChainsItsFramesAndFlagsTheLast)
{
    datakit::AnimTableBuilder b;
    // The specs become frames 1, 2 and 3: one element, two elements, none. The second spec carries
    // height 46 and sound 7, and its second element has the three extra fields 1, 5, 1.
    const uint16_t walk = b.add_cycle({AnimFrameSpec{{{12, -5, -40}}, 20, 45, 0},
                                       AnimFrameSpec{{{14, -5, -41}, {16, 2, -60, 1, 5, 1}}, 20, 46, 7},
                                       AnimFrameSpec{{}, 0, 0, 0}});
    const uint16_t stand = b.add_cycle({AnimFrameSpec{}});
    // Rows 100 to 103 take one cycle each; the fourth row uses walk mirrored.
    const uint16_t facings[4] = {walk, walk, stand, walk};
    const bool mirrored[4] = {false, false, false, true};
    b.set_animation(100, facings, mirrored);
    files = b.files();
    install();

    // The builder keeps frame 0 as an empty cycle, so the first cycle added starts at 1 and the
    // next starts after walk's three frames, at 4.
    EXPECT_EQ(walk, 1) << "frame 0 is the empty cycle";
    EXPECT_EQ(stand, 4);
    ASSERT_EQ(anim_tables().frame_count, 5u);
    EXPECT_EQ(val(anim_frame(0)->next), 0);
    EXPECT_EQ(anim_frame(0)->flags, ANIM_FRAME_LAST);
    EXPECT_EQ(val(anim_frame(1)->next), 2);
    EXPECT_EQ(val(anim_frame(2)->next), 3);
    // The last frame links back to the cycle's first frame, and that first frame is the one
    // flagged ANIM_FRAME_LAST.
    EXPECT_EQ(val(anim_frame(3)->next), 1);
    EXPECT_EQ(anim_frame(1)->flags, ANIM_FRAME_LAST) << "the frame the cycle comes back to";
    EXPECT_EQ(anim_frame(2)->flags, 0);
    EXPECT_EQ(anim_frame(3)->flags, 0);
    EXPECT_EQ(anim_frame(2)->height, 46);
    EXPECT_EQ(anim_frame(2)->sound, 7);

    // Element indices run on across frames in the order they were added: frame 1 takes element 0,
    // frame 2 takes 1 and 2, and frame 3's list holds only the end mark.
    EXPECT_EQ(list_of(1), std::vector<uint16_t>{0});
    EXPECT_EQ(list_of(2), (std::vector<uint16_t>{1, 2}));
    EXPECT_TRUE(list_of(3).empty());
    const AnimElement& e = *anim_element(2);
    EXPECT_EQ(val(e.sprite), 16);
    // Stored offsets carry the biases, so x 2 is kept as 2 + ANIM_X_BIAS.
    EXPECT_EQ(e.x, 2 + ANIM_X_BIAS);
    EXPECT_EQ(e.y, -60 + ANIM_Y_BIAS);
    // The extra fields pack at bits 0, 4 and 9: 1 + 5·16 + 1·512 = 593.
    EXPECT_EQ(val(e.flags), 1 | 5 << 4 | 1 << 9);

    // The start table reaches the highest row set plus one: rows 100 to 103 give 104 entries.
    ASSERT_EQ(anim_tables().start_count, 104u);
    EXPECT_EQ(val(anim_start(100)->frame), walk);
    EXPECT_EQ(val(anim_start(102)->frame), stand);
    EXPECT_EQ(val(anim_start(103)->mirror), 1);
    EXPECT_EQ(val(anim_start(101)->mirror), 0);
    EXPECT_EQ(val(anim_start(7)->frame), 0) << "rows not set show frame 0";
}

TEST_F(AnimTableWriterTest, ElementsOutsideTheirRangesAndEmptyCyclesAreRefused)
{
    // Each spec lies one step past a limit (x -142 and 115, y -203 and 54, then 16, 32 and 128 in
    // the later fields); the accepted spec at the end of the test sits exactly on those limits.
    const AnimElementSpec bad[] = {
        {1, -142, 0}, {1, 115, 0}, {1, 0, -203}, {1, 0, 54}, {1, 0, 0, 16}, {1, 0, 0, 0, 32}, {1, 0, 0, 0, 0, 128},
    };
    for (const AnimElementSpec& e : bad) {
        datakit::AnimTableBuilder b;
        EXPECT_THROW(b.add_cycle({AnimFrameSpec{{e}}}), std::invalid_argument) << e.x << "," << e.y;
    }
    datakit::AnimTableBuilder b;
    EXPECT_THROW(b.add_cycle({}), std::invalid_argument);
    EXPECT_NO_THROW(b.add_cycle({AnimFrameSpec{{{1, -141, -202}, {1, 114, 53, 15, 31, 127}}}}));
}

TEST_F(AnimTableWriterTest, TheFourFilesAreWrittenAsBuilt)
{
    datakit::AnimTableBuilder b;
    b.set_animation(3, b.add_cycle({AnimFrameSpec{{{5, 0, 0}}}}));
    files = b.files();
    // The process id in the folder name keeps concurrent runs from sharing a folder.
    const auto dir = std::filesystem::temp_directory_path() / ("anim-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string names[4] = {"f.ani", "l.ani", "e.ani", "s.ani"};
    std::string paths[4];
    for (int i = 0; i < 4; ++i)
        paths[i] = (dir / names[i]).string();
    // Each file must read back byte for byte equal to the buffer the builder produced.
    ASSERT_TRUE(datakit::write_anim_tables(paths[0], paths[1], paths[2], paths[3], files));
    EXPECT_EQ(datakit::read_binary_file(paths[0]), files.frames);
    EXPECT_EQ(datakit::read_binary_file(paths[1]), files.lists);
    EXPECT_EQ(datakit::read_binary_file(paths[2]), files.elements);
    EXPECT_EQ(datakit::read_binary_file(paths[3]), files.starts);
    std::filesystem::remove_all(dir);
}

} // namespace
