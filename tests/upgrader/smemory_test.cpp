// The installer's allocator: zero-filled blocks from the runtime heap, its
// table of 256 records, and every misuse reported through the library
// assertion with the source "smemory" and the line users know it by.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/console.h"
#include "upgrader/smemory.h"

namespace {

using namespace smemory;

// SetUp starts each case from a freshly initialised allocator. TearDown frees every block left in
// the used list, restores the default heap and removes the scripted console, so no case's
// substitutions reach the next.
struct SmemoryTest : ::testing::Test {
    void SetUp() override { GaMemoryInit(); }
    void TearDown() override
    {
        // Whatever a case kept goes back, so the leak checker sees none.
        while (smemory_state().used_head)
            GaMemoryFree(smemory_state().used_head->address);
        set_runtime_heap(default_runtime_heap());
        platform::set_console(nullptr);
    }

    // Counts the live blocks by walking the used list from its head.
    static int live_blocks()
    {
        int n = 0;
        for (const AllocationRecord* r = smemory_state().used_head; r; r = r->next)
            ++n;
        return n;
    }

    // Runs `call` with the assertion answered C; what it printed.
    template <typename F>
    static std::string answered_continue(F call)
    {
        // The assertion asks K or C; answering C lets the call return so its result and the
        // printed prompt can both be checked.
        platform::set_console(platform::make_scripted_console("C"));
        testing::internal::CaptureStdout();
        call();
        return testing::internal::GetCapturedStdout();
    }

    // The whole prompt expected on stdout, naming the source "smemory" and the line given.
    static std::string question(const char* message, int line)
    {
        return std::string("\nWarning a library assertion occured:\n") + message + "\n\nIn   : smemory\nline : " +
               std::to_string(line) + "\n\nEnter 'K' to Kill the Application or 'C' to Continue : \n";
    }
};

TEST_F(SmemoryTest, BlocksComeZeroFilledForEverySize)
{
    // Sizes on either side of the 32-byte boundary, plus large ones.
    for (uint32_t size : {1u, 31u, 32u, 33u, 4096u, 32768u}) {
        // Blocks of the runtime heap come dirty: a chunk just given back
        // (glibc hands it out again) or the sanitizer's fill pattern.
        void* dirty = std::malloc(size + 64);
        std::memset(dirty, 0xAB, size + 64);
        std::free(dirty);
        uint8_t* block = static_cast<uint8_t*>(GaMemoryAlloc(size));
        ASSERT_NE(block, nullptr) << size;
        // For example, 33 gives (33 + 31) / 32 * 32 = 64, so the whole rounded block must be zero,
        // not only the bytes asked for.
        const uint32_t rounded = (size + 31) / 32 * 32;
        EXPECT_EQ(std::vector<uint8_t>(block, block + rounded), std::vector<uint8_t>(rounded, 0)) << size;
        // The newest block heads the used list.
        EXPECT_EQ(smemory_state().used_head->size, size) << "the record keeps the size asked for";
        EXPECT_EQ(GaMemoryFree(block), 1);
    }
    EXPECT_EQ(live_blocks(), 0);
}

TEST_F(SmemoryTest, TheRuntimeHeapIsAskedForTheSizeRoundedUpTo32)
{
    // Static, so the capture-free lambdas given as the heap can reach it.
    static std::vector<size_t> asked;
    asked.clear();
    set_runtime_heap({[](size_t n) {
                          asked.push_back(n);
                          return std::malloc(n);
                      },
                      std::free});
    const struct {
        uint32_t size;
        size_t rounded;
    } cases[] = {{1, 32}, {32, 32}, {33, 64}, {32768, 32768}, {0xFFFFFFFFu, 0x100000000u}};
    for (const auto& c : cases) {
        // A failing heap for the largest size: nothing near 4 GB is taken.
        if (c.size == 0xFFFFFFFFu)
            set_runtime_heap({[](size_t n) -> void* {
                                  asked.push_back(n);
                                  return nullptr;
                              },
                              std::free});
        // GaMemoryFree(nullptr) returns 1 silently, so the failed largest case needs no special
        // handling; C answers its assertion.
        answered_continue([&] { GaMemoryFree(GaMemoryAlloc(c.size)); });
        ASSERT_FALSE(asked.empty());
        EXPECT_EQ(asked.back(), c.rounded) << c.size;
    }
}

TEST_F(SmemoryTest, MisusesRaiseTheAssertionAndFail)
{
    // Each misuse prints its own line number: zero bytes 140, unknown address 226, no memory 175,
    // too many records 145, close-down check 129.
    const std::string zero = answered_continue([] { EXPECT_EQ(GaMemoryAlloc(0), nullptr); });
    EXPECT_EQ(zero, question("Memory Alloc failed, asked for zero bytes.", 140));

    int stack_word = 0;
    // A stack address was never handed out, so no record matches and the result is -1.
    const std::string unknown = answered_continue([&] { EXPECT_EQ(GaMemoryFree(&stack_word), -1); });
    EXPECT_EQ(unknown, question("Low Memory Free failed, Could not find allocation information.", 226));

    // A heap that always fails.
    set_runtime_heap({[](size_t) -> void* { return nullptr; }, std::free});
    const std::string no_memory = answered_continue([] { EXPECT_EQ(GaMemoryAlloc(100), nullptr); });
    EXPECT_EQ(no_memory, question("Memory Alloc failed, could not find any free memory", 175));
    EXPECT_EQ(live_blocks(), 0) << "a failed allocation takes no record";
}

TEST_F(SmemoryTest, FreeingNullSucceedsAndFreeingTwiceFails)
{
    testing::internal::CaptureStdout();
    // Freeing null returns 1 and prints nothing.
    EXPECT_EQ(GaMemoryFree(nullptr), 1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");

    void* block = GaMemoryAlloc(64);
    EXPECT_EQ(GaMemoryFree(block), 1);
    // After the first free the record is gone, so the second free reports the same missing-record
    // message as an unknown address.
    const std::string second = answered_continue([&] { EXPECT_EQ(GaMemoryFree(block), -1); });
    EXPECT_EQ(second, question("Low Memory Free failed, Could not find allocation information.", 226));
}

TEST_F(SmemoryTest, The257thLiveBlockIsRefusedAndARecordFreedIsUsedAgain)
{
    std::vector<void*> blocks;
    // Fills every record.
    for (int i = 0; i < RECORDS; ++i) {
        blocks.push_back(GaMemoryAlloc(8));
        ASSERT_NE(blocks.back(), nullptr) << i;
    }
    const std::string refused = answered_continue([] { EXPECT_EQ(GaMemoryAlloc(8), nullptr); });
    EXPECT_EQ(refused, question("Memory Alloc failed, Too many allocations.", 145));
    EXPECT_EQ(live_blocks(), RECORDS);

    // Any block freed, from the middle of the used list too, makes room.
    EXPECT_EQ(GaMemoryFree(blocks[100]), 1);
    // The record freed from the middle of the list is available again.
    void* again = GaMemoryAlloc(8);
    EXPECT_NE(again, nullptr);
    blocks[100] = again;
    for (void* b : blocks)
        EXPECT_EQ(GaMemoryFree(b), 1);
    EXPECT_EQ(live_blocks(), 0);
}

TEST_F(SmemoryTest, TheUsedListHoldsTheMostRecentBlockFirst)
{
    // The used list is expected newest first: c, b, a.
    void* a = GaMemoryAlloc(10);
    void* b = GaMemoryAlloc(20);
    void* c = GaMemoryAlloc(30);
    std::vector<void*> order;
    for (const AllocationRecord* r = smemory_state().used_head; r; r = r->next)
        order.push_back(r->address);
    EXPECT_EQ(order, (std::vector<void*>{c, b, a}));
    // Frees from the middle, then the tail, then the head, unlinking at each position.
    EXPECT_EQ(GaMemoryFree(b), 1);
    EXPECT_EQ(GaMemoryFree(a), 1);
    EXPECT_EQ(GaMemoryFree(c), 1);
}

TEST_F(SmemoryTest, TheCloseDownCheckSpeaksOnlyOfBlocksStillLive)
{
    const std::string clean = answered_continue([] { GaMemoryCloseCheck(); });
    EXPECT_EQ(clean, "");

    // A single live block is enough for the close-down check to raise the assertion.
    void* kept = GaMemoryAlloc(32768);
    const std::string left = answered_continue([] { GaMemoryCloseCheck(); });
    EXPECT_EQ(left, question("Memory left allocted at close down!", 129));
    EXPECT_EQ(GaMemoryFree(kept), 1);
}

TEST_F(SmemoryTest, AnsweringKillEndsTheProgramWithCode1)
{
    // EXPECT_EXIT runs this in a child process; answering K to the zero-byte assertion ends it
    // with exit code 1.
    EXPECT_EXIT(
        {
            platform::set_console(platform::make_scripted_console("K"));
            GaMemoryAlloc(0);
        },
        ::testing::ExitedWithCode(1), "");
}

} // namespace
