// The two instruction tables against their rows written out one a line in
// fixtures, and the row counts both interpreters and the data kit rely on.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "game/world/script_tables.h"

namespace {

// One table under test: a name for failure messages, the fixture file its rows are checked
// against, and its rows with their count.
struct TableCase {
    const char* name;
    const char* fixture;
    const ScriptInstruction* rows;
    int count;
};

const TableCase TABLES[] = {
    {"staff", "staff_instructions.txt", STAFF_INSTRUCTIONS.data(), STAFF_INSTRUCTION_COUNT},
    {"patient", "patient_instructions.txt", PATIENT_INSTRUCTIONS.data(), PATIENT_INSTRUCTION_COUNT},
};

TEST(InstructionTablesTest, StaffHas237RowsAndPatientsHave175EachEndingWithTheEndRow)
{
    // Rows are indexed by instruction byte, so 237 staff rows cover bytes 0 to 236; the end row
    // must be the last row and appear nowhere before it.
    EXPECT_EQ(STAFF_INSTRUCTIONS.size(), 237u);
    EXPECT_EQ(PATIENT_INSTRUCTIONS.size(), 175u);
    for (const TableCase& t : TABLES) {
        EXPECT_EQ(t.rows[t.count - 1].op, OP_TABLE_END) << t.name;
        for (int i = 0; i < t.count - 1; ++i)
            EXPECT_NE(t.rows[i].op, OP_TABLE_END) << t.name << " row " << i;
    }
}

TEST(InstructionTablesTest, EveryRowMatchesItsLineInTheFixture)
{
    for (const TableCase& t : TABLES) {
        std::ifstream in(std::string(HOSPITAL_SOURCE_DIR) + "/tests/world/fixtures/" + t.fixture);
        ASSERT_TRUE(in) << t.fixture;
        std::string line;
        int rows = 0;
        // A fixture line is blank, a comment starting with '#', or seven integers: row, op,
        // argument, precondition, state, repeat and chain.
        while (std::getline(in, line)) {
            if (line.empty() || line[0] == '#')
                continue;
            std::istringstream fields(line);
            int row, op, argument, precondition, state, repeat, chain;
            ASSERT_TRUE(fields >> row >> op >> argument >> precondition >> state >> repeat >> chain) << line;
            // Requiring row to equal the count read so far rejects gaps and reordering, the bound
            // check before indexing stops an overlong fixture, and the final count catches one
            // that stops short.
            ASSERT_EQ(row, rows) << t.name << ": the fixture lists every row in order";
            ASSERT_LT(row, t.count) << t.name;
            const ScriptInstruction& r = t.rows[row];
            EXPECT_EQ(r.op, op) << t.name << " row " << row;
            EXPECT_EQ(r.argument, argument) << t.name << " row " << row;
            EXPECT_EQ(r.precondition, precondition) << t.name << " row " << row;
            EXPECT_EQ(r.state, state) << t.name << " row " << row;
            EXPECT_EQ(r.repeat, repeat) << t.name << " row " << row;
            EXPECT_EQ(r.chain, chain) << t.name << " row " << row;
            ++rows;
        }
        EXPECT_EQ(rows, t.count) << t.name;
    }
}

} // namespace

// The built data set's staff script: the research room's work gathers
// research points and the autopsy machine's use performs the autopsy, each
// by an effect row of its entry.
TEST(InstructionTablesTest, TheResearchEntriesOfTheDataSetEndInTheirEffects)
{
    // The built staff script of the data set, read as raw bytes.
    std::ifstream in(std::string(HOSPITAL_BUILD_DIR) + "/data/data/s_comp.lex", std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    // The highest entry checked is at offset 1200, so the file has to reach past it.
    ASSERT_GT(bytes.size(), 1210u);
    const struct {
        int entry, effect;
    } cases[] = {{670, 8}, {680, 10}, {1190, 14}, {1200, 16}, {860, 12}};
    for (const auto& c : cases) {
        std::vector<int> effects;
        // An entry is read from its offset up to the first zero byte or the file's end, each byte
        // taken as a staff row; it must hold exactly one effect row, with the expected argument.
        for (size_t at = static_cast<size_t>(c.entry); at < bytes.size() && bytes[at] != 0; ++at) {
            const ScriptInstruction& row = STAFF_INSTRUCTIONS[static_cast<uint8_t>(bytes[at])];
            if (row.op == OP_EFFECT)
                effects.push_back(row.argument);
        }
        EXPECT_EQ(effects, std::vector<int>{c.effect}) << "entry " << c.entry;
    }
}
