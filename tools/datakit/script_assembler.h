// Assembler of the action scripts ("data/s_comp.lex" for staff and
// "data/p_comp.lex" for patients and visitors): every byte of a compiled
// script names a row of the interpreter's instruction table, so the source
// names rows by what they do and the assembler finds their numbers.
//
// Source, one instruction a line under entry headings:
//
//     # a comment (also after an instruction)
//     entry 310                 the entry's byte position, a multiple of 10
//         walk                  an operation's name picks the row ...
//         animate 12            ... with its argument (for `take`: the object
//         take 19               kind its precondition must find)
//         pending 350           operand entries (pending, partner_runs,
//         partner_runs 40       partner_queues) and paired sequence numbers
//         paired 3              (paired) become the byte after the row
//         nothing state=38      fields pick among rows of one operation:
//         animate 12 repeat=10  state=, repeat=, continue=, argument=,
//         row 82                precondition=; `row N` names a row outright
//
// A row is the one whose fields match those given. When several match,
// those with 0 in a field not given are preferred (repeat, continue, state,
// then argument and precondition); what remains must be the same row
// repeated in the table (the first is taken), else the line is refused as
// ambiguous. The table's end byte (row 0) and end row cannot be named.
//
// Each entry ends with a 0 byte; entries may come in any order but no two
// may overlap (terminators included). Gaps are 0 bytes, and position 0 is
// never an entry. A `pending` entry must be defined in the same source.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace datakit {

enum class ScriptKind { staff, patient };

// The compiled file, or nothing with the line and the reason in `error`.
std::optional<std::vector<uint8_t>> assemble_script(std::string_view source, ScriptKind kind, std::string* error);

// The name of an operation in the source; null for one no row has.
const char* script_op_name(uint8_t op);

} // namespace datakit
