// String lists of the language file: sections whose strings run in
// entries, each a run of strings ended by a "." string, the list ended by a
// ".." string. The information boxes (room introductions, briefings, the
// network objectives and messages) and the end-of-level letters read their
// entries through the index built when a new game starts.
#pragma once
#include <cstdint>

// The indexed lists: section and number of entries.
enum StringList : uint8_t {
    LIST_ROOM_INTRODUCTIONS = 0, // section 56, 31 entries
    LIST_BRIEFINGS = 1,          // section 53, 19 entries
    LIST_LETTERS = 2,            // section 38, 13 entries
    LIST_NET_OBJECTIVES = 3,     // section 66, 11 entries
    LIST_NET_MESSAGES = 4,       // section 67, 4 entries
    STRING_LIST_COUNT = 5,
};
constexpr int STRING_LIST_ENTRIES_MAX = 31;
constexpr uint16_t STRING_LIST_NONE = 0xFFFF;

// Text `index` of a language section; "" for a section or index the
// language file does not have.
const char* ui_text(int section, int index);

struct StringListState {
    // Per list, the string number at which each entry starts;
    // STRING_LIST_NONE for an entry the section does not have.
    uint16_t starts[STRING_LIST_COUNT][STRING_LIST_ENTRIES_MAX];
};

StringListState& string_list_state();
void string_list_state_reset();

// The language section of a list.
int string_list_section(int list);
// For up to `count` entries of the section's list, the string number at
// which each starts, into `out`; the entries it does not have (the ".."
// comes first, or the section ends without one) read STRING_LIST_NONE. The
// number of entries found.
int index_string_list(int section, uint16_t* out, int count);
// Every list's index, from the language file in force.
void index_string_lists();
// The strings of entry `entry` of a list, up to and with its "." string,
// into `out` (at most `capacity` pointers, the last always a "." string);
// the number of strings before the ".", or -1 when the list has no such
// entry.
int string_list_entry(int list, int entry, const char** out, int capacity);
