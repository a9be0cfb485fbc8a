/*
 * Tests the script assembler, which turns "entry N" headers and indented operation lines into a
 * byte file in which each entry's instructions start at byte offset N, one table row index per
 * instruction. Each line names an operation and optionally some fields, and that choice must match
 * a single row of the staff or patient instruction table. Some operations also take an operand
 * byte. The tests cover row choice, reaching every usable row by naming all its fields, and
 * refusing bad lines with a message that carries their line number. They also cover the
 * zero-filled layout of entries, gaps and terminators.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/world/script_tables.h"
#include "tools/datakit/script_assembler.h"

namespace {

using datakit::ScriptKind;
using Bytes = std::vector<uint8_t>;

// The `count` bytes an instruction line assembles to at entry 10, checked
// to be followed by the entry's end (entry 2000 is there to be named).
Bytes assembled(ScriptKind kind, const std::string& line, size_t count, std::string* error)
{
    // Entry 2000 is defined here only so that "pending 2000" names an existing entry; without it
    // that case would be refused as an undefined entry.
    const auto file = datakit::assemble_script("entry 10\n" + line + "\nentry 2000\n nothing\n", kind, error);
    // Bytes 0 to 9 are the zero gap before entry 10, so the instruction bytes sit at 10 onwards
    // and byte 10 + count must be the entry's zero terminator. For "pending 2000" (count 2) the
    // file needs at least 13 bytes with byte 12 zero. Any failure gives an empty vector, so the
    // comparison fails and prints the error text.
    if (!file || file->size() < 11 + count || (*file)[10 + count] != 0)
        return {};
    return Bytes(file->begin() + 10, file->begin() + 10 + static_cast<long>(count));
}

// The operand bytes follow the row byte. "pending 2000" gives 200 (2000 / 10) and "partner_queues
// 2550" gives 255, while "paired 3" gives 2, one less than the count.
TEST(ScriptAssemblerTest, AnOperationAndTheFieldsGivenPickARow)
{
    const struct {
        ScriptKind kind;
        const char* line;
        Bytes bytes;
    } cases[] = {
        {ScriptKind::staff, "walk", {14}},
        {ScriptKind::staff, "pass_door", {15}},              // argument 0 is preferred to 1
        {ScriptKind::staff, "pass_door argument=1", {23}},
        {ScriptKind::staff, "animate 12", {128}},            // repeat 0 preferred; 128, 169 and 174 are one row
        {ScriptKind::staff, "animate 12 repeat=10", {82}},
        {ScriptKind::staff, "nothing", {1}},
        {ScriptKind::staff, "nothing state=38", {12}},
        {ScriptKind::staff, "nothing continue=1", {18}},
        {ScriptKind::staff, "take 19", {90}},
        {ScriptKind::staff, "take 20", {172}},
        {ScriptKind::staff, "row 82", {82}},
        {ScriptKind::staff, "effect 18", {40}},
        {ScriptKind::staff, "one_staff_animation", {179}},
        {ScriptKind::staff, "pending 2000", {3, 200}},
        {ScriptKind::staff, "paired 3", {20, 2}},
        {ScriptKind::staff, "partner_runs 40", {8, 4}},
        {ScriptKind::staff, "partner_queues 2550", {9, 255}},
        {ScriptKind::patient, "walk state=6", {12}},
        {ScriptKind::patient, "walk state=36", {31}},
        {ScriptKind::patient, "skip", {6}},
        {ScriptKind::patient, "random_animation 1", {29}},
        {ScriptKind::patient, "take 13", {113}},
        {ScriptKind::patient, "change_model 6", {32}},
        {ScriptKind::patient, "  update_now   # and a comment", {33}},
        {ScriptKind::patient, "pending 2000", {4, 200}},
    };
    for (const auto& c : cases) {
        std::string error;
        // The error string is printed with the line so that a refused case shows why it was
        // refused.
        EXPECT_EQ(assembled(c.kind, c.line, c.bytes.size(), &error), c.bytes) << c.line << " " << error;
    }
}

// Each row except the first and last is spelled out with all five fields and assembled back. Rows
// that take an operand are written as the operation and an operand only.
TEST(ScriptAssemblerTest, EveryUsableRowCanBeNamedByItsOperationAndFields)
{
    const struct {
        ScriptKind kind;
        const ScriptInstruction* rows;
        int count;
    } tables[] = {
        {ScriptKind::staff, STAFF_INSTRUCTIONS.data(), STAFF_INSTRUCTION_COUNT},
        {ScriptKind::patient, PATIENT_INSTRUCTIONS.data(), PATIENT_INSTRUCTION_COUNT},
    };
    for (const auto& t : tables)
        for (int r = 1; r < t.count - 1; ++r) {
            const ScriptInstruction& row = t.rows[r];
            std::string line = datakit::script_op_name(row.op);
            line += " argument=" + std::to_string(row.argument) + " precondition=" + std::to_string(row.precondition) +
                    " state=" + std::to_string(row.state) + " repeat=" + std::to_string(row.repeat) +
                    " continue=" + std::to_string(row.chain);
            const bool operand = row.op == OP_PENDING_ENTRY || row.op == OP_PARTNER_RUNS ||
                                 row.op == OP_PARTNER_QUEUES || row.op == OP_PAIRED_SEQUENCE;
            if (operand)
                line = datakit::script_op_name(row.op) + std::string(row.op == OP_PAIRED_SEQUENCE ? " 1" : " 10");
            std::string error;
            const auto file = datakit::assemble_script("entry 10\n" + line + "\n", t.kind, &error);
            ASSERT_TRUE(file) << line << ": " << error;
            // Byte 10 is the assembled row index. Fields are compared instead of indices because
            // identical rows (such as 128, 169 and 174) may resolve to another index with the same
            // contents.
            const ScriptInstruction& got = t.rows[(*file)[10]];
            EXPECT_TRUE(got.op == row.op && got.argument == row.argument && got.precondition == row.precondition &&
                        got.state == row.state && got.repeat == row.repeat && got.chain == row.chain)
                << "row " << r << " assembled as row " << int((*file)[10]);
        }
}

// Messages are matched as substrings, and line numbers count every source line from 1. Ten walks
// at entry 10 fill bytes 10 to 19, so the terminator would land on 20, where entry 20 starts. Six
// walks at entry 65530 put the terminator at byte 65536, past the file's limit. The out-of-range
// 65540 is reported with the same "multiple of 10" text.
TEST(ScriptAssemblerTest, LinesThatNameNoSingleRowOrBreakTheLayoutAreRefusedWithTheirLine)
{
    const struct {
        ScriptKind kind;
        const char* source;
        const char* why;
    } cases[] = {
        {ScriptKind::patient, "entry 10\n walk\n", "line 2: ambiguous"},
        {ScriptKind::staff, "entry 10\n animate 999\n", "line 2: no staff row"},
        {ScriptKind::patient, "entry 10\n join_partner\n", "no patient row"},
        {ScriptKind::staff, "entry 10\n fly\n", "unknown operation"},
        {ScriptKind::staff, "entry 10\n animate 12 colour=3\n", "not a field"},
        {ScriptKind::staff, "entry 10\n animate twelve\n", "neither"},
        {ScriptKind::staff, "entry 10\n row 0\n", "no usable row"},
        {ScriptKind::staff, "entry 10\n row 236\n", "no usable row"},
        {ScriptKind::staff, "entry 10\n row 3\n", "takes an operand"},
        {ScriptKind::staff, "entry 10\n pending\n", "needs its operand"},
        {ScriptKind::staff, "entry 10\n pending 35\n", "multiple of 10"},
        {ScriptKind::staff, "entry 10\n partner_runs 2560\n", "multiple of 10"},
        {ScriptKind::staff, "entry 10\n paired 0\n", "1..256"},
        {ScriptKind::staff, "entry 10\n pending 30\n", "pending entry 30 is not defined"},
        {ScriptKind::staff, " walk\n", "before the first entry"},
        {ScriptKind::staff, "entry 15\n", "multiple of 10"},
        {ScriptKind::staff, "entry 0\n", "multiple of 10"},
        {ScriptKind::staff, "entry 65540\n", "multiple of 10"},
        {ScriptKind::staff, "entry\n", "entry N"},
        {ScriptKind::staff, "entry 10\n walk\n\nentry 10\n", "line 4: entry 10 is defined twice"},
        {ScriptKind::staff,
         "entry 20\n walk\nentry 10\n walk\n walk\n walk\n walk\n walk\n walk\n walk\n walk\n walk\n walk\n",
         "entry 20 overlaps entry 10"},
        {ScriptKind::staff, "entry 65530\n walk\n walk\n walk\n walk\n walk\n walk\n", "past the 65,536 bytes"},
    };
    for (const auto& c : cases) {
        std::string error;
        // A false result means refusal, with the reason written to error.
        EXPECT_FALSE(datakit::assemble_script(c.source, c.kind, &error)) << c.source;
        EXPECT_NE(error.find(c.why), std::string::npos) << c.source << " gave: " << error;
    }
}

// Entries can be given in any order and lines may end in CRLF. Entry 10's nine walks (row 14) fill
// bytes 10 to 18, with the terminator at 19. Entry 20 holds walk and nothing (row 1) at 20 to 21,
// with the terminator at 22, so the file is 23 bytes. Every unwritten byte is zero.
TEST(ScriptAssemblerTest, EntriesLandAtTheirPositionsInAnyOrderWithZeroGapsAndTerminators)
{
    std::string error;
    const auto file = datakit::assemble_script("# staff\r\nentry 20\r\n walk\r\n nothing\r\n"
                                               "entry 10   # nine bytes: its end meets entry 20\n"
                                               " walk\n walk\n walk\n walk\n walk\n walk\n walk\n walk\n walk\n",
                                               ScriptKind::staff, &error);
    ASSERT_TRUE(file) << error;
    Bytes expected(23, 0);
    for (int i = 10; i < 19; ++i)
        expected[i] = 14;
    expected[20] = 14;
    expected[21] = 1;
    EXPECT_EQ(*file, expected);
}

// A source of comments alone still gives a one-byte file. A null error pointer is accepted.
TEST(ScriptAssemblerTest, AnEmptySourceIsAFileOfOneZero)
{
    const auto file = datakit::assemble_script("# nothing yet\n", ScriptKind::patient, nullptr);
    ASSERT_TRUE(file);
    EXPECT_EQ(*file, Bytes{0});
}

} // namespace
