/*
 * Turns action-script source into the compiled byte file by matching each instruction line to a
 * row number in the staff or patient instruction table. run feeds the source to line() one line at
 * a time. line() opens entries or passes instruction words to instruction(), which parses the
 * operation, the bare value and any field=value pairs, asks pick_row for the matching row, and
 * appends the row number and any operand byte to the current entry. After the last line, run
 * checks that no entries overlap and that every pending target exists, then lays the entries out
 * at their positions. The first failure stops the work and reports its line through error_.
 */
#include "tools/datakit/script_assembler.h"

#include <algorithm>
#include <charconv>

#include "game/world/script_tables.h"

namespace datakit {

namespace {

struct OpName {
    uint8_t op;
    const char* name;
};

// Links each operation code to its source name; instruction() searches this table by name and
// script_op_name searches it by code.
constexpr OpName OP_NAMES[] = {
    {OP_NOTHING, "nothing"},
    {OP_TAKE_FOUND, "take"},
    {OP_ANIMATE, "animate"},
    {OP_OCCUPY, "occupy"},
    {OP_RELEASE, "release"},
    {OP_TARGET_ANIMATION, "target_animation"},
    {OP_SKIP, "skip"},
    {OP_FACE_FROM_DOOR, "face_from_door"},
    {OP_RANDOM_ANIMATION, "random_animation"},
    {OP_FACE_OBJECT, "face_object"},
    {OP_PASS_DOOR, "pass_door"},
    {OP_FINISH_DOOR, "finish_door"},
    {OP_PENDING_ENTRY, "pending"},
    {OP_JUMP_TO_NEXT, "jump_to_next"},
    {OP_PAIRED_SEQUENCE, "paired"},
    {OP_JOIN_PARTNER, "join_partner"},
    {OP_CHANGE_MODEL, "change_model"},
    {OP_RESTORE_MODEL, "restore_model"},
    {OP_RANDOM_PAIRED, "random_paired"},
    {OP_PARTNER_RUNS, "partner_runs"},
    {OP_PARTNER_QUEUES, "partner_queues"},
    {OP_WALK_TO_TARGET, "walk_to_target"},
    {OP_WALK, "walk"},
    {OP_PARTNER_TO_TARGET, "partner_to_target"},
    {OP_UPDATE_NOW, "update_now"},
    {OP_EFFECT, "effect"},
    {OP_PARTNER_ANIMATION, "partner_animation"},
    {OP_WALK_BESIDE_TARGET, "walk_beside_target"},
    {OP_SET_STAFF_KIND, "set_staff_kind"},
    {OP_ONE_STAFF_ANIMATION, "one_staff_animation"},
    {OP_TWO_STAFF_ANIMATION, "two_staff_animation"},
};

// The fields a line may give; in the order in which a 0 is preferred.
enum Field { REPEAT, CONTINUE, STATE, ARGUMENT, PRECONDITION, FIELD_COUNT };
// Indexed by Field, so a key's position here is its Field value.
constexpr const char* FIELD_NAMES[FIELD_COUNT] = {"repeat", "continue", "state", "argument", "precondition"};

// The source's "continue" field reads the row's chain member.
int field_of(const ScriptInstruction& row, Field f)
{
    switch (f) {
    case REPEAT:
        return row.repeat;
    case CONTINUE:
        return row.chain;
    case STATE:
        return row.state;
    case ARGUMENT:
        return row.argument;
    default:
        return row.precondition;
    }
}

// Compares all six fields, so rows that are equal here count as the same row repeated in the
// table.
bool same_row(const ScriptInstruction& a, const ScriptInstruction& b)
{
    return a.op == b.op && a.precondition == b.precondition && a.argument == b.argument && a.state == b.state &&
           a.repeat == b.repeat && a.chain == b.chain;
}

// What the value after an operation's name means.
enum class Value { argument, precondition, entry, sequence };

// Decides which slot the bare number after the operation name fills.
Value value_meaning(uint8_t op)
{
    switch (op) {
    case OP_TAKE_FOUND:
        return Value::precondition;
    case OP_PENDING_ENTRY:
    case OP_PARTNER_RUNS:
    case OP_PARTNER_QUEUES:
        return Value::entry;
    case OP_PAIRED_SEQUENCE:
        return Value::sequence;
    default:
        return Value::argument;
    }
}

// Only entry and sequence operations emit a second byte after the row number.
bool has_operand(uint8_t op) { return value_meaning(op) == Value::entry || value_meaning(op) == Value::sequence; }

// Accepts only a whole decimal number with an optional minus sign; trailing text such as "12x", or
// a value that overflows long, returns false.
bool parse_int(std::string_view text, long& value)
{
    if (text.empty())
        return false;
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && p == end;
}

// Splits on spaces and tabs only; runs of them yield no empty words.
std::vector<std::string_view> words(std::string_view line)
{
    std::vector<std::string_view> out;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
            ++i;
        const size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t')
            ++i;
        if (i > start)
            out.push_back(line.substr(start, i - start));
    }
    return out;
}

// position is the entry's byte offset in the output, and line is its heading's line, for messages.
struct Entry {
    long position;
    int line;
    std::vector<uint8_t> bytes; // without the terminator
};

// The target entry's position and the source line that named it, checked once all entries are
// known.
struct PendingUse {
    long entry;
    int line;
};

// A word of the source in double quotes, for messages (built piece by
// piece: GCC 12 warns falsely of "text" + string at -O2).
std::string in_quotes(std::string_view word)
{
    std::string q(1, '"');
    q += word;
    q += '"';
    return q;
}

class Assembler {
public:
    explicit Assembler(ScriptKind kind)
        : rows_(kind == ScriptKind::staff ? STAFF_INSTRUCTIONS.data() : PATIENT_INSTRUCTIONS.data()),
          row_count_(kind == ScriptKind::staff ? STAFF_INSTRUCTION_COUNT : PATIENT_INSTRUCTION_COUNT),
          table_(kind == ScriptKind::staff ? "staff" : "patient")
    {
    }

    std::optional<std::vector<uint8_t>> run(std::string_view source, std::string* error);

private:
    bool line(std::string_view text);
    bool instruction(const std::vector<std::string_view>& w);
    bool pick_row(uint8_t op, const std::optional<long> (&given)[FIELD_COUNT], int& row);
    bool fail(const std::string& why)
    {
        error_ = "line " + std::to_string(line_) + ": " + why;
        return false;
    }
    // For a table of N rows, the usable rows are 1 to N-2; row 0 and the last row are never
    // chosen.
    bool usable_row(int r) const { return r > 0 && r < row_count_ - 1; }

    const ScriptInstruction* rows_;
    int row_count_;
    const char* table_;
    int line_ = 0;
    std::string error_;
    std::vector<Entry> entries_;
    std::vector<PendingUse> pending_;
};

std::optional<std::vector<uint8_t>> Assembler::run(std::string_view source, std::string* error)
{
    size_t start = 0;
    bool ok = true;
    // Because the loop condition uses <=, a source ending in a newline still yields one last empty
    // line, which line() accepts.
    while (ok && start <= source.size()) {
        size_t end = source.find('\n', start);
        if (end == std::string_view::npos)
            end = source.size();
        ++line_;
        ok = line(source.substr(start, end - start));
        start = end + 1;
    }
    if (ok) {
        std::vector<const Entry*> order;
        for (const Entry& e : entries_)
            order.push_back(&e);
        // Sorts pointers into entries_; entries_ does not change after this point, so the pointers
        // stay valid.
        std::sort(order.begin(), order.end(), [](const Entry* a, const Entry* b) { return a->position < b->position; });
        for (size_t i = 0; ok && i + 1 < order.size(); ++i) {
            const Entry& a = *order[i];
            const Entry& b = *order[i + 1];
            // Each entry holds its bytes plus a terminator, so an entry at 10 with 10 bytes ends
            // at 20 and collides with an entry at 20.
            if (a.position + static_cast<long>(a.bytes.size()) + 1 > b.position) {
                // Points the message at the later entry's heading.
                line_ = b.line;
                ok = fail("entry " + std::to_string(b.position) + " overlaps entry " + std::to_string(a.position) +
                          " (line " + std::to_string(a.line) + ")");
            }
        }
        for (const PendingUse& p : pending_) {
            if (!ok)
                break;
            if (std::none_of(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.position == p.entry; })) {
                line_ = p.line;
                ok = fail("pending entry " + std::to_string(p.entry) + " is not defined");
            }
        }
    }
    if (!ok) {
        if (error)
            *error = error_;
        return std::nullopt;
    }
    // Starting at 1 means a source with no entries still yields a single 0 byte.
    long size = 1;
    for (const Entry& e : entries_)
        size = std::max(size, e.position + static_cast<long>(e.bytes.size()) + 1);
    // Zero fill supplies every gap, position 0 and each entry's terminator.
    std::vector<uint8_t> out(static_cast<size_t>(size), 0);
    for (const Entry& e : entries_)
        std::copy(e.bytes.begin(), e.bytes.end(), out.begin() + e.position);
    return out;
}

bool Assembler::line(std::string_view text)
{
    // Strips a carriage return so CRLF sources work, then drops everything from a '#' onward.
    if (!text.empty() && text.back() == '\r')
        text.remove_suffix(1);
    if (const size_t hash = text.find('#'); hash != std::string_view::npos)
        text = text.substr(0, hash);
    const std::vector<std::string_view> w = words(text);
    if (w.empty())
        return true;
    if (w[0] == "entry") {
        long position;
        if (w.size() != 2 || !parse_int(w[1], position))
            return fail("an entry heading is \"entry N\"");
        // Headings range over the multiples of 10 from 10 to 65530.
        if (position <= 0 || position % 10 != 0 || position > 65530)
            return fail("entry " + std::string(w[1]) + " is not a multiple of 10 from 10 to 65530");
        for (const Entry& e : entries_)
            if (e.position == position)
                return fail("entry " + std::to_string(position) + " is defined twice");
        // The newest heading becomes the current entry; instructions always go to the last one
        // pushed.
        entries_.push_back({position, line_, {}});
        return true;
    }
    if (entries_.empty())
        return fail("an instruction before the first entry heading");
    return instruction(w);
}

bool Assembler::instruction(const std::vector<std::string_view>& w)
{
    // Nothing is pushed to entries_ during an instruction, so this reference stays valid.
    Entry& entry = entries_.back();
    auto emit = [&](uint8_t byte) {
        entry.bytes.push_back(byte);
        // The entry plus its terminator must fit in 0x10000 bytes: at 65530, five bytes reach
        // 65536, and a sixth fails.
        if (entry.position + static_cast<long>(entry.bytes.size()) + 1 > 0x10000)
            return fail("entry " + std::to_string(entry.position) + " runs past the 65,536 bytes a script can reach");
        return true;
    };
    long value;
    // `row N` emits N directly; rows that take an operand are refused because this form has no way
    // to give one.
    if (w[0] == "row") {
        if (w.size() != 2 || !parse_int(w[1], value))
            return fail("\"row N\" names a row by its number");
        if (!usable_row(static_cast<int>(value)))
            return fail("the " + std::string(table_) + " table has no usable row " + std::string(w[1]));
        if (has_operand(rows_[value].op))
            return fail("row " + std::string(w[1]) + " takes an operand: name it by its operation");
        return emit(static_cast<uint8_t>(value));
    }
    const OpName* op = nullptr;
    for (const OpName& o : OP_NAMES)
        if (w[0] == o.name)
            op = &o;
    if (!op)
        return fail("unknown operation \"" + std::string(w[0]) + "\"");
    std::optional<long> given[FIELD_COUNT];
    std::optional<long> operand;
    const Value meaning = value_meaning(op->op);
    // A bare number is allowed only as the first word after the operation; field=value pairs may
    // follow in any order, and a later value for a field replaces an earlier one.
    for (size_t i = 1; i < w.size(); ++i) {
        const size_t eq = w[i].find('=');
        if (eq == std::string_view::npos) {
            if (i != 1 || !parse_int(w[i], value))
                return fail(in_quotes(w[i]) + " is neither the value after the operation nor field=value");
            // "animate 12" sets ARGUMENT to 12, "take 19" sets PRECONDITION to 19, and "pending
            // 350" sets the operand.
            if (meaning == Value::argument)
                given[ARGUMENT] = value;
            else if (meaning == Value::precondition)
                given[PRECONDITION] = value;
            else
                operand = value;
            continue;
        }
        const std::string_view key = w[i].substr(0, eq);
        int f = 0;
        while (f < FIELD_COUNT && key != FIELD_NAMES[f])
            ++f;
        if (f == FIELD_COUNT || !parse_int(w[i].substr(eq + 1), value))
            return fail(in_quotes(w[i]) + " is not a field of a row");
        given[f] = value;
    }
    if (has_operand(op->op) && !operand)
        return fail(std::string(op->name) + " needs its operand");
    int row = 0;
    if (!pick_row(op->op, given, row))
        return false;
    if (!emit(static_cast<uint8_t>(row)))
        return false;
    if (!operand)
        return true;
    // The sequence number is stored minus one: "paired 3" emits 2, and 256 emits 255.
    if (meaning == Value::sequence) {
        if (*operand < 1 || *operand > 256)
            return fail("paired sequence " + std::to_string(*operand) + " is not 1..256");
        return emit(static_cast<uint8_t>(*operand - 1));
    }
    // The entry operand is stored as position / 10 in one byte, which caps it at 2550; "pending
    // 350" emits 35.
    if (*operand <= 0 || *operand % 10 != 0 || *operand > 2550)
        return fail("entry " + std::to_string(*operand) + " is not a multiple of 10 from 10 to 2550");
    // Only `pending` targets are recorded for the check at the end of run.
    if (op->op == OP_PENDING_ENTRY)
        pending_.push_back({*operand, line_});
    return emit(static_cast<uint8_t>(*operand / 10));
}

// Keeps the usable rows with the operation whose given fields all match, then narrows them field
// by field in Field order toward 0 values. For example, if row 5 has animate 12 with repeat 0 and
// row 9 has animate 12 with repeat 10, then "animate 12" picks row 5. Whatever remains must be
// identical rows.
bool Assembler::pick_row(uint8_t op, const std::optional<long> (&given)[FIELD_COUNT], int& row)
{
    std::vector<int> candidates;
    for (int r = 0; r < row_count_; ++r) {
        if (!usable_row(r) || rows_[r].op != op)
            continue;
        bool match = true;
        for (int f = 0; f < FIELD_COUNT; ++f)
            if (given[f] && field_of(rows_[r], static_cast<Field>(f)) != *given[f])
                match = false;
        if (match)
            candidates.push_back(r);
    }
    if (candidates.empty())
        return fail("no " + std::string(table_) + " row does that");
    // A field narrows the candidates only when some of them have 0 there, and narrowing stops once
    // one candidate is left.
    for (int f = 0; f < FIELD_COUNT && candidates.size() > 1; ++f) {
        if (given[f])
            continue;
        std::vector<int> plain;
        for (int r : candidates)
            if (field_of(rows_[r], static_cast<Field>(f)) == 0)
                plain.push_back(r);
        if (!plain.empty())
            candidates = plain;
    }
    // Candidates are in ascending order, so identical duplicates resolve to the lowest row number.
    for (int r : candidates)
        if (!same_row(rows_[r], rows_[candidates[0]])) {
            std::string list;
            for (int c : candidates)
                list += (list.empty() ? "" : ", ") + std::to_string(c);
            return fail("ambiguous: " + std::string(table_) + " rows " + list + " differ; give their fields");
        }
    row = candidates[0];
    return true;
}

} // namespace

// Uses a fresh Assembler for each call, so no entries or errors carry over between sources.
std::optional<std::vector<uint8_t>> assemble_script(std::string_view source, ScriptKind kind, std::string* error)
{
    return Assembler(kind).run(source, error);
}

// Linear search that returns the first name listed for the code.
const char* script_op_name(uint8_t op)
{
    for (const OpName& o : OP_NAMES)
        if (o.op == op)
            return o.name;
    return nullptr;
}

} // namespace datakit
