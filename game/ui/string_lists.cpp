/*
 * Indexes the language file's string lists and hands out their entries. index_string_lists walks
 * each list's section once and stores, per entry, the string number where it starts in the shared
 * StringListState. string_list_entry later reads from those starts up to the entry's "." string,
 * so the index has to be built (after a reset) before any entry is read.
 */
#include "game/ui/string_lists.h"

#include <cstring>

#include "game/ui/ui_hooks.h"

namespace {

struct ListRow {
    int section;
    int entries;
};

// Indexed by StringList: each row gives the list's language section and how many entries its index
// holds.
constexpr ListRow LISTS[STRING_LIST_COUNT] = {{56, 31}, {53, 19}, {38, 13}, {66, 11}, {67, 4}};

const char* const ENTRY_END = ".";
const char* const LIST_END = "..";

bool is(const char* text, const char* what) { return std::strcmp(text, what) == 0; }

} // namespace

const char* ui_text(int section, int index)
{
    const char* text = ui_hooks().language_text(section, index);
    // is() and the list walks call strcmp on the result, so a missing text becomes "" instead of
    // null.
    return text ? text : "";
}

StringListState& string_list_state()
{
    static StringListState state;
    return state;
}

void string_list_state_reset()
{
    StringListState& s = string_list_state();
    for (auto& list : s.starts)
        for (uint16_t& start : list)
            start = STRING_LIST_NONE;
}

int string_list_section(int list) { return list >= 0 && list < STRING_LIST_COUNT ? LISTS[list].section : -1; }

int index_string_list(int section, uint16_t* out, int count)
{
    for (int e = 0; e < count; ++e)
        out[e] = STRING_LIST_NONE;
    const int strings = ui_hooks().language_section_count(section);
    int found = 0;
    int i = 0;
    // Example: strings A, B, ".", C, ".", ".." record starts 0 and 3 and return 2; an entry that
    // never meets a "." runs to the section's end.
    while (found < count && i < strings && !is(ui_text(section, i), LIST_END)) {
        out[found++] = static_cast<uint16_t>(i);
        while (i < strings && !is(ui_text(section, i), ENTRY_END))
            ++i;
        ++i; // the entry's "."
    }
    return found;
}

void index_string_lists()
{
    StringListState& s = string_list_state();
    for (int list = 0; list < STRING_LIST_COUNT; ++list)
        index_string_list(LISTS[list].section, s.starts[list], LISTS[list].entries);
}

int string_list_entry(int list, int entry, const char** out, int capacity)
{
    if (list < 0 || list >= STRING_LIST_COUNT || entry < 0 || entry >= LISTS[list].entries || capacity < 1)
        return -1;
    const uint16_t start = string_list_state().starts[list][entry];
    if (start == STRING_LIST_NONE)
        return -1;
    const int section = LISTS[list].section;
    const int strings = ui_hooks().language_section_count(section);
    int k = 0;
    for (int i = start; i < strings && k < capacity - 1; ++i) {
        const char* text = ui_text(section, i);
        if (is(text, ENTRY_END))
            break;
        out[k++] = text;
    }
    // capacity is at least 1 and k stops at capacity - 1, so the "." always has a slot: capacity 3
    // with an entry of five strings gives two strings, then ".".
    out[k] = ENTRY_END;
    return k;
}
