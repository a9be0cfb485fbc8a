// The instruction tables of the two action-script interpreters. Every byte
// of a compiled script ("data/s_comp.lex" for staff, "data/p_comp.lex" for
// patients and visitors) is a row number of one of these tables, so a
// script file runs only with the rows it was assembled for. The tables are
// static data of the program; they are built at compile time from runs of
// rows, as they are easiest to read and check, and live in this header so
// that the data kit's assembler uses the very same rows.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

// Operations of the rows; an interpreter does nothing for one it does not
// know.
enum ScriptOp : uint8_t {
    OP_NOTHING = 0,
    OP_TAKE_FOUND = 2,         // target = the object found by the precondition, then as OP_WALK_TO_TARGET
    OP_ANIMATE = 4,            // the person's own animation column `argument`
    OP_OCCUPY = 6,             // start using the target object
    OP_RELEASE = 8,            // stop using it
    OP_TARGET_ANIMATION = 10,  // the target starts animation `argument`
    OP_SKIP = 12,
    OP_FACE_FROM_DOOR = 14,
    OP_RANDOM_ANIMATION = 16,  // a column from RandomAnimation row `argument`
    OP_FACE_OBJECT = 18,
    OP_PASS_DOOR = 20,
    OP_FINISH_DOOR = 22,
    OP_PENDING_ENTRY = 24,     // operand byte: the entry / 10
    OP_JUMP_TO_NEXT = 26,      // staff
    OP_PAIRED_SEQUENCE = 28,   // staff; operand byte: the sequence - 1
    OP_JOIN_PARTNER = 30,      // staff
    OP_CHANGE_MODEL = 32,      // patients
    OP_RESTORE_MODEL = 34,     // patients
    OP_RANDOM_PAIRED = 36,     // staff
    OP_PARTNER_RUNS = 38,      // staff; operand byte: the partner's entry / 10
    OP_PARTNER_QUEUES = 40,    // staff; the same, without running it
    OP_WALK_TO_TARGET = 44,
    OP_WALK = 46,
    OP_PARTNER_TO_TARGET = 48, // staff
    OP_UPDATE_NOW = 50,
    OP_EFFECT = 52,
    OP_PARTNER_ANIMATION = 54, // staff: a column of the partner's row
    OP_WALK_BESIDE_TARGET = 56,// staff
    OP_SET_STAFF_KIND = 58,    // staff
    OP_ONE_STAFF_ANIMATION = 60, // staff
    OP_TWO_STAFF_ANIMATION = 62, // staff
    OP_TABLE_END = 99,
};

#pragma pack(push, 1)
// One row of a table.
struct ScriptInstruction {
    int8_t precondition; // 0, or an object kind of which a free one must be found first
    uint8_t op;          // ScriptOp
    uint16_t argument;
    int8_t state;        // non-zero: the person's state before the operation runs
    uint8_t spare;       // not read
    int8_t repeat;       // 0 once; n > 0: n + 1 times; n < 0: 2 .. -n + 1 times
    uint8_t chain;       // non-zero: the next instruction runs at once in the same tick
};
#pragma pack(pop)
static_assert(sizeof(ScriptInstruction) == 8);
static_assert(offsetof(ScriptInstruction, precondition) == 0);
static_assert(offsetof(ScriptInstruction, op) == 1);
static_assert(offsetof(ScriptInstruction, argument) == 2);
static_assert(offsetof(ScriptInstruction, state) == 4);
static_assert(offsetof(ScriptInstruction, spare) == 5);
static_assert(offsetof(ScriptInstruction, repeat) == 6);
static_assert(offsetof(ScriptInstruction, chain) == 7);

constexpr int STAFF_INSTRUCTION_COUNT = 237;
constexpr int PATIENT_INSTRUCTION_COUNT = 175;

namespace script_tables_detail {

// Which field counts up by one from row to row of a run.
enum Counting : uint8_t { ONE, ARG, PRE };

// Rows first..last alike but for the counting field, which starts at the
// value given.
struct RowRun {
    uint8_t first;
    uint8_t last;
    uint8_t op;
    uint16_t argument;
    int8_t precondition;
    int8_t state;
    int8_t repeat;
    uint8_t chain;
    Counting counting;
};

// The table from its runs, which must cover rows 0..N - 1 in order; a gap,
// an overlap or a missing end row stops the build.
template <std::size_t N, std::size_t R>
constexpr std::array<ScriptInstruction, N> expand(const RowRun (&runs)[R])
{
    std::array<ScriptInstruction, N> rows{};
    std::size_t next = 0;
    for (const RowRun& run : runs) {
        if (run.first != next || run.last < run.first || run.last >= N)
            throw "instruction runs must cover the rows in order";
        for (int i = run.first; i <= run.last; ++i) {
            const int step = i - run.first;
            ScriptInstruction& row = rows[static_cast<std::size_t>(i)];
            row.precondition = static_cast<int8_t>(run.precondition + (run.counting == PRE ? step : 0));
            row.op = run.op;
            row.argument = static_cast<uint16_t>(run.argument + (run.counting == ARG ? step : 0));
            row.state = run.state;
            row.spare = 255;
            row.repeat = run.repeat;
            row.chain = run.chain;
        }
        next = run.last + 1u;
    }
    if (next != N || rows[N - 1].op != OP_TABLE_END)
        throw "an instruction table ends with its end row";
    return rows;
}

// first, last, op, argument, precondition, state, repeat, chain, counting
inline constexpr RowRun STAFF_RUNS[] = {
    {0, 2, 0, 0, 0, 0, 0, 0, ONE},
    {3, 3, 24, 0, 0, 0, 0, 1, ONE},
    {4, 4, 50, 0, 0, 0, 0, 1, ONE},
    {5, 5, 0, 0, 0, 6, 0, 0, ONE},
    {6, 6, 6, 0, 0, 0, 0, 1, ONE},
    {7, 7, 8, 0, 0, 0, 0, 1, ONE},
    {8, 8, 38, 0, 0, 0, 0, 1, ONE},
    {9, 9, 40, 0, 0, 0, 0, 1, ONE},
    {10, 10, 18, 0, 0, 0, 0, 1, ONE},
    {11, 11, 0, 0, 0, 6, 0, 0, ONE},
    {12, 12, 0, 0, 0, 38, 0, 0, ONE},
    {13, 13, 56, 0, 0, 18, 0, 0, ONE},
    {14, 14, 46, 0, 0, 18, 0, 0, ONE},
    {15, 15, 20, 0, 0, 14, 0, 0, ONE},
    {16, 16, 22, 0, 0, 0, 0, 1, ONE},
    {17, 17, 0, 0, 0, 0, 0, 0, ONE},
    {18, 18, 0, 0, 0, 0, 0, 1, ONE},
    {19, 19, 0, 0, 0, 38, 0, 0, ONE},
    {20, 20, 28, 0, 0, 0, 0, 0, ONE},
    {21, 21, 30, 0, 0, 0, 0, 1, ONE},
    {22, 22, 36, 0, 0, 0, 0, 0, ONE},
    {23, 23, 20, 1, 0, 14, 0, 0, ONE},
    {24, 24, 48, 0, 0, 0, 0, 1, ONE},
    {25, 25, 44, 0, 0, 18, 0, 0, ONE},
    {26, 27, 0, 0, 0, 0, 0, 1, ONE},
    {28, 28, 54, 42, 0, 14, 0, 0, ONE},
    {29, 29, 52, 8, 0, 0, 0, 0, ONE},
    {30, 30, 54, 44, 0, 14, 0, 0, ONE},
    {31, 31, 52, 10, 0, 0, 0, 0, ONE},
    {32, 32, 52, 12, 0, 0, 0, 0, ONE},
    {33, 34, 54, 47, 0, 14, 0, 0, ARG},
    {35, 39, 54, 76, 0, 14, 0, 0, ARG},
    {40, 40, 52, 18, 0, 0, 0, 0, ONE},
    {41, 41, 52, 20, 0, 0, 0, 0, ONE},
    {42, 42, 52, 22, 0, 0, 0, 0, ONE},
    {43, 48, 54, 88, 0, 14, 0, 0, ARG},
    {49, 51, 10, 1386, 0, 0, 0, 1, ARG},
    {52, 52, 58, 1, 0, 0, 0, 1, ONE},
    {53, 53, 58, 4, 0, 0, 0, 1, ONE},
    {54, 54, 10, 1404, 0, 0, 0, 1, ONE},
    {55, 55, 10, 1293, 0, 0, 0, 1, ONE},
    {56, 56, 52, 24, 0, 0, 0, 1, ONE},
    {57, 58, 0, 0, 0, 0, 0, 0, ONE},
    {59, 60, 4, 60, 0, 14, 0, 0, ARG},
    {61, 61, 4, 62, 0, 14, -4, 0, ONE},
    {62, 63, 4, 63, 0, 14, 0, 0, ARG},
    {64, 64, 2, 0, 42, 18, 0, 0, ONE},
    {65, 65, 2, 0, 61, 18, 0, 0, ONE},
    {66, 66, 2, 0, 56, 18, 0, 0, ONE},
    {67, 71, 4, 55, 0, 14, 0, 0, ARG},
    {72, 73, 4, 17, 0, 14, 0, 0, ARG},
    {74, 75, 2, 0, 33, 18, 0, 0, PRE},
    {76, 76, 4, 16, 0, 14, 0, 0, ONE},
    {77, 77, 4, 15, 0, 14, 0, 0, ONE},
    {78, 79, 2, 0, 30, 18, 0, 0, PRE},
    {80, 81, 4, 10, 0, 14, 0, 0, ARG},
    {82, 82, 4, 12, 0, 14, 10, 0, ONE},
    {83, 84, 4, 13, 0, 14, 0, 0, ARG},
    {85, 85, 4, 14, 0, 14, 0, 0, ONE},
    {86, 86, 4, 54, 0, 14, 0, 0, ONE},
    {87, 87, 2, 0, 57, 18, 0, 0, ONE},
    {88, 88, 4, 53, 0, 14, 0, 0, ONE},
    {89, 89, 2, 0, 10, 18, 0, 0, ONE},
    {90, 90, 2, 0, 19, 18, 0, 0, ONE},
    {91, 94, 4, 49, 0, 14, 0, 0, ARG},
    {95, 96, 4, 47, 0, 14, 0, 0, ARG},
    {97, 98, 2, 0, 40, 18, 0, 0, PRE},
    {99, 99, 2, 0, 55, 18, 0, 0, ONE},
    {100, 101, 4, 10, 0, 14, 0, 0, ARG},
    {102, 105, 2, 0, 1, 18, 0, 0, PRE},
    {106, 107, 2, 0, 6, 18, 0, 0, PRE},
    {108, 108, 2, 0, 0, 18, 0, 0, ONE},
    {109, 115, 2, 0, 9, 18, 0, 0, PRE},
    {116, 145, 4, 0, 0, 14, 0, 0, ARG},
    {146, 146, 2, 0, 5, 18, 0, 0, ONE},
    {147, 147, 2, 0, 47, 18, 0, 0, ONE},
    {148, 148, 4, 30, 0, 14, 0, 0, ONE},
    {149, 151, 54, 128, 0, 14, 0, 0, ARG},
    {152, 157, 4, 34, 0, 14, 0, 0, ARG},
    {158, 161, 54, 131, 0, 14, 0, 0, ARG},
    {162, 163, 4, 44, 0, 14, 0, 0, ARG},
    {164, 164, 54, 127, 0, 14, 0, 0, ONE},
    {165, 165, 2, 0, 26, 18, 0, 0, ONE},
    {166, 166, 2, 0, 39, 18, 0, 0, ONE},
    {167, 167, 0, 0, 0, 0, 0, 0, ONE},
    {168, 171, 4, 11, 0, 14, 0, 0, ARG},
    {172, 172, 2, 0, 20, 18, 0, 0, ONE},
    {173, 173, 4, 15, 0, 14, 0, 0, ONE},
    {174, 175, 4, 12, 0, 14, 0, 0, ARG},
    {176, 176, 0, 0, 0, 0, 0, 0, ONE},
    {177, 178, 0, 0, 0, 14, 0, 0, ONE},
    {179, 179, 60, 0, 0, 14, 0, 0, ONE},
    {180, 180, 62, 0, 0, 14, 0, 0, ONE},
    {181, 184, 0, 0, 0, 14, 0, 0, ONE},
    {185, 185, 2, 0, 35, 18, 0, 0, ONE},
    {186, 186, 2, 0, 37, 18, 0, 0, ONE},
    {187, 188, 4, 65, 0, 14, 0, 0, ARG},
    {189, 189, 4, 67, 0, 14, -3, 0, ONE},
    {190, 197, 4, 68, 0, 14, 0, 0, ARG},
    {198, 198, 2, 0, 60, 18, 0, 0, ONE},
    {199, 199, 2, 0, 36, 18, 0, 0, ONE},
    {200, 200, 4, 76, 0, 14, 0, 0, ONE},
    {201, 201, 4, 77, 0, 14, 10, 0, ONE},
    {202, 202, 4, 78, 0, 14, 0, 0, ONE},
    {203, 203, 2, 0, 24, 18, 0, 0, ONE},
    {204, 209, 54, 103, 0, 14, 0, 0, ARG},
    {210, 210, 4, 23, 0, 14, 1, 0, ONE},
    {211, 211, 4, 79, 0, 14, -3, 0, ONE},
    {212, 215, 4, 80, 0, 14, 0, 0, ARG},
    {216, 216, 4, 17, 0, 14, 0, 0, ONE},
    {217, 226, 54, 109, 0, 14, 0, 0, ARG},
    {227, 227, 2, 0, 20, 18, 0, 0, ONE},
    {228, 228, 2, 0, 22, 18, 0, 0, ONE},
    {229, 233, 54, 122, 0, 14, 0, 0, ARG},
    {234, 234, 52, 14, 0, 0, 0, 0, ONE},
    {235, 235, 52, 16, 0, 0, 0, 0, ONE},
    {236, 236, 99, 0, 0, 0, 0, 0, ONE},
};

inline constexpr RowRun PATIENT_RUNS[] = {
    {0, 3, 0, 0, 0, 0, 0, 0, ONE},
    {4, 4, 24, 0, 0, 0, 0, 1, ONE},
    {5, 5, 18, 0, 0, 0, 0, 1, ONE},
    {6, 6, 12, 1, 0, 0, 0, 1, ONE},
    {7, 7, 16, 0, 0, 16, 0, 0, ONE},
    {8, 8, 6, 0, 0, 0, 0, 1, ONE},
    {9, 9, 8, 0, 0, 0, 0, 1, ONE},
    {10, 10, 20, 0, 0, 16, 0, 0, ONE},
    {11, 11, 22, 0, 0, 0, 0, 1, ONE},
    {12, 12, 46, 0, 0, 6, 0, 0, ONE},
    {13, 13, 0, 0, 0, 26, 0, 0, ONE},
    {14, 14, 0, 0, 0, 0, 0, 1, ONE},
    {15, 15, 0, 0, 0, 14, 0, 0, ONE},
    {16, 16, 0, 0, 0, 18, 0, 0, ONE},
    {17, 17, 0, 0, 0, 20, 0, 0, ONE},
    {18, 18, 0, 0, 0, 16, 0, 0, ONE},
    {19, 19, 0, 0, 0, 4, 0, 0, ONE},
    {20, 20, 44, 0, 0, 22, 0, 0, ONE},
    {21, 21, 0, 0, 0, 32, 0, 0, ONE},
    {22, 22, 32, 0, 0, 0, 0, 1, ONE},
    {23, 23, 34, 0, 0, 0, 0, 1, ONE},
    {24, 24, 10, 602, 0, 0, 0, 1, ONE},
    {25, 25, 10, 511, 0, 0, 0, 1, ONE},
    {26, 26, 0, 0, 0, 44, 0, 0, ONE},
    {27, 27, 52, 2, 0, 0, 0, 1, ONE},
    {28, 28, 52, 4, 0, 0, 0, 1, ONE},
    {29, 29, 16, 1, 0, 16, 0, 0, ONE},
    {30, 30, 52, 6, 0, 0, 0, 1, ONE},
    {31, 31, 46, 0, 0, 36, 0, 0, ONE},
    {32, 32, 32, 6, 0, 0, 0, 1, ONE},
    {33, 33, 50, 0, 0, 0, 0, 1, ONE},
    {34, 34, 0, 0, 0, 0, 0, 1, ONE},
    {35, 35, 0, 0, 0, 0, 0, 0, ONE},
    {36, 36, 52, 24, 0, 0, 0, 1, ONE},
    {37, 37, 32, 11, 0, 0, 0, 1, ONE},
    {38, 58, 0, 0, 0, 0, 0, 0, ONE},
    {59, 59, 4, 136, 0, 16, 0, 0, ONE},
    {60, 60, 2, 0, 35, 6, 0, 0, ONE},
    {61, 62, 4, 94, 0, 16, 0, 0, ARG},
    {63, 63, 4, 135, 0, 16, 0, 0, ONE},
    {64, 64, 2, 0, 22, 6, 0, 0, ONE},
    {65, 66, 4, 119, 0, 16, 0, 0, ARG},
    {67, 67, 2, 0, 23, 22, 0, 0, ONE},
    {68, 68, 2, 0, 20, 6, 0, 0, ONE},
    {69, 69, 4, 97, 0, 16, 0, 0, ONE},
    {70, 70, 4, 96, 0, 16, 0, 0, ONE},
    {71, 71, 4, 101, 0, 16, 0, 0, ONE},
    {72, 73, 0, 0, 0, 0, 0, 0, ONE},
    {74, 74, 2, 0, 42, 6, 0, 0, ONE},
    {75, 75, 2, 0, 18, 22, 0, 0, ONE},
    {76, 78, 4, 85, 0, 16, 0, 0, ARG},
    {79, 82, 4, 81, 0, 16, 0, 0, ARG},
    {83, 83, 2, 0, 55, 6, 0, 0, ONE},
    {84, 84, 2, 0, 30, 6, 0, 0, ONE},
    {85, 85, 0, 0, 0, 0, 0, 0, ONE},
    {86, 89, 4, 71, 0, 16, 0, 0, ARG},
    {90, 90, 2, 0, 25, 22, 0, 0, ONE},
    {91, 91, 2, 0, 54, 22, 0, 0, ONE},
    {92, 94, 4, 68, 0, 16, 0, 0, ARG},
    {95, 95, 2, 0, 27, 22, 0, 0, ONE},
    {96, 98, 4, 64, 0, 16, 0, 0, ARG},
    {99, 99, 2, 0, 50, 22, 0, 0, ONE},
    {100, 100, 2, 0, 32, 22, 0, 0, ONE},
    {101, 101, 2, 0, 51, 22, 0, 0, ONE},
    {102, 105, 2, 0, 1, 22, 0, 0, PRE},
    {106, 107, 2, 0, 6, 22, 0, 0, PRE},
    {108, 108, 2, 0, 0, 22, 0, 0, ONE},
    {109, 112, 2, 0, 9, 22, 0, 0, PRE},
    {113, 113, 2, 0, 13, 6, 0, 0, ONE},
    {114, 115, 2, 0, 14, 22, 0, 0, PRE},
    {116, 124, 4, 1, 0, 16, 0, 0, ARG},
    {125, 125, 4, 10, 0, 0, 0, 0, ONE},
    {126, 126, 4, 11, 0, 16, 0, 0, ONE},
    {127, 127, 4, 18, 0, 0, 0, 0, ONE},
    {128, 128, 0, 0, 0, 0, 0, 0, ONE},
    {129, 129, 14, 0, 0, 0, 0, 1, ONE},
    {130, 140, 4, 49, 0, 16, 0, 0, ARG},
    {141, 142, 4, 12, 0, 16, 0, 0, ARG},
    {143, 143, 4, 14, 0, 0, 0, 0, ONE},
    {144, 146, 4, 15, 0, 16, 0, 0, ARG},
    {147, 150, 4, 60, 0, 16, 0, 0, ARG},
    {151, 151, 0, 0, 0, 0, 0, 0, ONE},
    {152, 152, 4, 45, 0, 16, 0, 0, ONE},
    {153, 155, 4, 28, 0, 16, 0, 0, ARG},
    {156, 156, 2, 0, 5, 22, 0, 0, ONE},
    {157, 157, 2, 0, 16, 22, 0, 0, ONE},
    {158, 163, 4, 31, 0, 16, 0, 0, ARG},
    {164, 167, 4, 38, 0, 16, 0, 0, ARG},
    {168, 169, 2, 0, 46, 6, 0, 0, PRE},
    {170, 170, 2, 0, 26, 6, 0, 0, ONE},
    {171, 171, 2, 0, 39, 6, 0, 0, ONE},
    {172, 172, 4, 43, 0, 16, 0, 0, ONE},
    {173, 173, 2, 0, 24, 6, 0, 0, ONE},
    {174, 174, 99, 0, 0, 0, 0, 0, ONE},
};

} // namespace script_tables_detail

// Rows 0..236, read by the staff interpreter.
inline constexpr std::array<ScriptInstruction, STAFF_INSTRUCTION_COUNT> STAFF_INSTRUCTIONS =
    script_tables_detail::expand<STAFF_INSTRUCTION_COUNT>(script_tables_detail::STAFF_RUNS);
// Rows 0..174, read by the patient interpreter (patients and visitors).
inline constexpr std::array<ScriptInstruction, PATIENT_INSTRUCTION_COUNT> PATIENT_INSTRUCTIONS =
    script_tables_detail::expand<PATIENT_INSTRUCTION_COUNT>(script_tables_detail::PATIENT_RUNS);
