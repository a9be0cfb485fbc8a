// Data tables: loading and freeing rows, the file-name hook, and the
// printed failures with their library assertion.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "library/datatable.h"
#include "library/errorlog.h"
#include "library/memory.h"
#include "library/rnc.h"
#include "platform/console.h"
#include "platform/dosmem.h"
#include "platform/files.h"
#include "tools/datakit/binary_file.h"
#include "tools/datakit/rnc_pack.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Every test starts from fresh temp files, a console that answers one prompt with c, reset heap
// and conventional memory, and empty data and error-log state. GaMemorySetup must succeed before
// any row can allocate.
struct DataTableTest : ::testing::Test {
    void SetUp() override
    {
        platform::set_files(platform::make_temp_files());
        platform::set_console(platform::make_scripted_console("c"));
        GaMemoryStateReset();
        platform::dos_memory_reset();
        ASSERT_EQ(GaMemorySetup(), 1);
        GaDataStateReset();
        GaErrorLogStateReset();
    }
    void TearDown() override
    {
        GaDataStateReset();
        GaMemoryStateReset();
        platform::dos_memory_reset();
        platform::set_console(nullptr);
        platform::set_files(nullptr);
    }

    void put(const std::string& name, const Bytes& bytes)
    {
        const std::filesystem::path path = platform::files().root() + "/" + name;
        // Creates the parent folders so that names such as DATA/SPR.TAB can be written below the
        // temp root.
        std::filesystem::create_directories(path.parent_path());
        ASSERT_TRUE(datakit::write_binary_file(platform::files().root() + "/" + name, bytes));
    }
};

GaDataTable row(const char* name, void** buffer, void** end = nullptr, uint32_t size = 0, uint16_t flags = 0,
                uint16_t install_level = 0)
{
    // The row is zero-initialised and strncpy copies at most sizeof name - 1 bytes, so the last
    // byte always stays a terminating zero.
    GaDataTable r{};
    std::strncpy(r.name, name, sizeof r.name - 1);
    r.buffer_cell = buffer;
    r.end_cell = end;
    r.size = size;
    r.flags = flags;
    r.install_level = install_level;
    return r;
}

TEST_F(DataTableTest, MemoryRowsTakeHeapOrZeroedConventionalMemory)
{
    // A heap block is not cleared: the bytes of a freed block show through.
    void* earlier = GaMemoryAlloc(64);
    std::memset(earlier, 0xAB, 64);
    GaMemoryFree(earlier);

    uint8_t* heap = nullptr;
    uint8_t* heap_end = nullptr;
    uint8_t* low = nullptr;
    // Names starting with * are allocations, not files. *MAP comes from the heap and its end cell
    // is set to start plus 64, and *LOW with GA_DATA_CONVENTIONAL comes from the DOS memory block.
    // The empty row with no buffer cell ends the table.
    GaDataTable table[] = {row("*MAP", ga_data_cell(heap), ga_data_cell(heap_end), 64),
                           row("*LOW", ga_data_cell(low), nullptr, 100, GA_DATA_CONVENTIONAL), row("", nullptr)};
    EXPECT_EQ(GaDataLoadAll(table), 0);
    ASSERT_NE(heap, nullptr);
    // The freed 64-byte block is handed out again at the same address with its 0xAB bytes still in
    // it, while conventional memory comes back all zeros.
    EXPECT_EQ(heap, earlier);
    EXPECT_EQ(heap[10], 0xAB);
    EXPECT_EQ(heap_end, heap + 64);
    ASSERT_NE(low, nullptr);
    EXPECT_GE(low, platform::dos_address(0));
    EXPECT_LT(low, platform::dos_address(0) + platform::DOS_MEMORY_SIZE);
    EXPECT_EQ(std::count(low, low + 100, 0), 100);
}

TEST_F(DataTableTest, FileRowsLoadTheirUnpackedBytes)
{
    const Bytes plain = {1, 2, 3, 4, 5};
    Bytes big(5000);
    for (size_t i = 0; i < big.size(); ++i)
        big[i] = static_cast<uint8_t>(i % 17);
    put("PLAIN.DAT", plain);
    // The packed file is unpacked on load, so the row's size and end cell reflect the 5000
    // unpacked bytes rather than the file's length.
    put("PACKED.DAT", *datakit::rnc_pack(big));

    uint8_t *a = nullptr, *a_end = nullptr, *b = nullptr, *b_end = nullptr;
    GaDataTable table[] = {row("PLAIN.DAT", ga_data_cell(a), ga_data_cell(a_end)),
                           row("PACKED.DAT", ga_data_cell(b), ga_data_cell(b_end)), row("", nullptr)};
    EXPECT_EQ(GaDataLoadAll(table), 0);
    ASSERT_NE(a, nullptr);
    // A size of 0 in the row is replaced by the loaded length.
    EXPECT_EQ(table[0].size, 5u);
    EXPECT_EQ(Bytes(a, a_end), plain);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(table[1].size, big.size());
    EXPECT_EQ(b_end, b + big.size());
    EXPECT_EQ(Bytes(b, b_end), big);

    // Reloading frees first: the heap holds the same number of blocks.
    const int32_t blocks = ga_memory_state().heap.allocated_count;
    EXPECT_EQ(GaDataLoadAll(table), 0);
    EXPECT_EQ(ga_memory_state().heap.allocated_count, blocks);
    // Freeing returns 1, sets each buffer cell to null and gives every block back to the heap.
    EXPECT_EQ(GaDataFreeAll(table), 1);
    EXPECT_EQ(a, nullptr);
    EXPECT_EQ(b, nullptr);
    EXPECT_EQ(ga_memory_state().heap.allocated_count, 0);
}

TEST_F(DataTableTest, EmptyMissingAndCorruptFilesLeaveTheRowEmpty)
{
    put("EMPTY.DAT", {});
    Bytes corrupt = *datakit::rnc_pack(Bytes(3000, 7));
    // Overwriting the first byte after the header keeps the packed header but spoils the data
    // behind it.
    corrupt[RNC_HEADER_SIZE] = 0xFF;
    put("CORRUPT.DAT", corrupt);
    for (const char* name : {"EMPTY.DAT", "MISSING.DAT", "CORRUPT.DAT"}) {
        // The cells start at a non-null sentinel and the size at 77, so the test can see that a
        // failed load clears all three.
        void* buffer = reinterpret_cast<void*>(1);
        void* end = reinterpret_cast<void*>(1);
        GaDataTable r = row(name, &buffer, &end, 77);
        EXPECT_EQ(GaDataLoad(&r), GA_DATA_FILE_FAILED) << name;
        EXPECT_EQ(buffer, nullptr) << name;
        EXPECT_EQ(end, nullptr) << name;
        EXPECT_EQ(r.size, 0u) << name;
    }
    // None of the three failed loads keeps a block.
    EXPECT_EQ(ga_memory_state().heap.allocated_count, 0);
}

TEST_F(DataTableTest, ATableEndsAtTheFirstRowWithoutABufferCell)
{
    void* never = nullptr;
    // *A has no buffer cell, so loading stops there and never reaches *B, even though *B has one;
    // no failure is counted.
    GaDataTable table[] = {row("*A", nullptr, nullptr, 10), row("*B", &never, nullptr, 10), row("", nullptr)};
    EXPECT_EQ(GaDataLoadAll(table), 0);
    EXPECT_EQ(never, nullptr);
}

TEST_F(DataTableTest, FailuresArePrintedAssertedAndCounted)
{
    put("B.DAT", {9});
    void *a = nullptr, *b = nullptr, *c = nullptr;
    // A%s.DAT is missing, and its %s is printed exactly as written rather than taken as a format.
    // *HUGE asks for 0xF0000000 bytes and fails to allocate. The return value 2 counts these two
    // failures.
    GaDataTable table[] = {row("A%s.DAT", &a), row("B.DAT", &b), row("*HUGE", &c, nullptr, 0xF0000000u),
                           row("", nullptr)};
    // Three scripted keys serve the two prompts; each continue lets loading go on with the next
    // row.
    platform::set_console(platform::make_scripted_console("xcc"));
    testing::internal::CaptureStdout();
    EXPECT_EQ(GaDataLoadAll(table), 2);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out, "ERROR: File A%s.DAT.\n"
                   "\nWarning a library assertion occured:\n"
                   "GaDataLoadAll() : Error loading file: A%s.DAT\n\n"
                   "In   : gdata\nline : 110"
                   "\n\nEnter 'K' to Kill the Application or 'C' to Continue : \n"
                   "ERROR: Allocation *HUGE.\n"
                   "\nWarning a library assertion occured:\n"
                   "GaDataLoadAll() : Memory alloaction error before loading file: *HUGE\n\n"
                   "In   : gdata\nline : 102"
                   "\n\nEnter 'K' to Kill the Application or 'C' to Continue : \n");
    EXPECT_EQ(a, nullptr);
    ASSERT_NE(b, nullptr) << "loading goes on after a continued assertion";
    EXPECT_EQ(c, nullptr);
}

TEST_F(DataTableTest, AFailureWithNoOneToAnswerEndsTheProgram)
{
    void* a = nullptr;
    GaDataTable table[] = {row("MISSING.DAT", &a), row("", nullptr)};
    // The false flag gives a console with no one to answer. The death test runs the load in a
    // child process and expects it to exit with code 1.
    platform::set_console(platform::make_scripted_console("c", false));
    EXPECT_EXIT(GaDataLoadAll(table), ::testing::ExitedWithCode(1), "");
}

// Records the last row passed to the hook, so the test can tell that the hook was called for every
// row up to the second.
const GaDataTable* seen_row = nullptr;
const char* into_data_folder(const GaDataTable* r)
{
    seen_row = r;
    // Static, so the returned pointer stays valid after the function returns; each call overwrites
    // the string.
    static std::string path;
    // An install_level above 0 puts the name under DATA\. SPR.TAB has level 2 and is read from
    // DATA/SPR.TAB, while ROOT.DAT has 0 and stays in the root.
    path = std::string(r->install_level > 0 ? "DATA\\" : "") + r->name;
    return path.c_str();
}

TEST_F(DataTableTest, TheFileNameHookChoosesThePath)
{
    put("DATA/SPR.TAB", {1, 2});
    put("ROOT.DAT", {3});
    // The setter returns the hook it was given.
    EXPECT_EQ(GaDataLoadSetModifyFilenameFunction(into_data_folder), into_data_folder);
    void *a = nullptr, *b = nullptr;
    GaDataTable table[] = {row("SPR.TAB", &a, nullptr, 0, 0, 2), row("ROOT.DAT", &b), row("", nullptr)};
    EXPECT_EQ(GaDataLoadAll(table), 0);
    EXPECT_EQ(seen_row, &table[1]);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(static_cast<uint8_t*>(a)[1], 2);
    ASSERT_NE(b, nullptr);

    // Back to the row's own name: SPR.TAB is not in the root.
    GaDataLoadSetModifyFilenameFunction(nullptr);
    // A new console supplies the one continue answer for the SPR.TAB failure, and stdout is
    // captured to keep the prompt out of the test log.
    platform::set_console(platform::make_scripted_console("c"));
    testing::internal::CaptureStdout();
    EXPECT_EQ(GaDataLoadAll(table), 1);
    testing::internal::GetCapturedStdout();
}

} // namespace
