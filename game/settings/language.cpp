/*
 * Loads the language file of the player's language through the data tables and indexes it in
 * place. index_language_file checks the file's counts against its size, builds a pointer-aligned
 * array of string addresses in one heap block, and points each section's place in the table at its
 * slice of that array. language_text and language_section_count then read the table with bounds
 * checks. On each failure the reason is written into refusal and whatever was built is freed.
 */
#include "game/settings/language.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "game/settings/player_details.h"
#include "library/files.h"
#include "library/memory.h"
#include "platform/byte_order.h"

namespace {

// The data-table level of the language files.
constexpr uint16_t LANGUAGE_INSTALL_LEVEL = 1;

void make_rows(LanguageState& s)
{
    for (int i = 0; i < LANGUAGE_FILES; ++i) {
        // All the rows point at the same buffer cell, the state's file; the extra last row stays
        // blank.
        GaDataTable& row = s.rows[i];
        row = GaDataTable{};
        std::snprintf(row.name, sizeof row.name, "data/lang-%d.dat", i);
        row.buffer_cell = ga_data_cell(s.file);
        row.install_level = LANGUAGE_INSTALL_LEVEL;
    }
    s.rows[LANGUAGE_FILES] = GaDataTable{};
    s.row_loaded = -1;
}

void forget_sections(LanguageState& s)
{
    for (int i = 0; i < TEXT_SECTION_PLACES; ++i) {
        s.sections[i] = nullptr;
        s.section_counts[i] = 0;
    }
}

// Why the file was refused, for start-up's message.
[[gnu::format(printf, 2, 3)]] void refuse(LanguageState& s, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::vsnprintf(s.refusal, sizeof s.refusal, format, args);
    va_end(args);
}

void free_strings(LanguageState& s)
{
    if (s.strings_block)
        GaMemoryFree(s.strings_block);
    s.strings_block = nullptr;
    s.strings = nullptr;
    s.string_count = 0;
    forget_sections(s);
}

} // namespace

LanguageState& language_state()
{
    // Lambda-initialised so that the rows are named before their first use.
    static LanguageState state = [] {
        LanguageState init{};
        make_rows(init);
        return init;
    }();
    return state;
}

void language_state_reset()
{
    LanguageState& s = language_state();
    s = LanguageState{};
    make_rows(s);
}

int set_language_sections(int section, const char* const* address)
{
    // Sections 64 and 65 are passed over, so their places keep no address.
    if (section >= 0 && section < TEXT_SECTION_PLACES && section != 64 && section != 65)
        language_state().sections[section] = address;
    return 1;
}

void free_language_file()
{
    LanguageState& s = language_state();
    free_strings(s);
    // Only the row recorded as loaded is freed; -1 means there is nothing to free.
    if (s.row_loaded >= 0)
        GaDataFree(&s.rows[s.row_loaded]);
    s.row_loaded = -1;
}

int index_language_file(const uint8_t* file, uint32_t size)
{
    LanguageState& s = language_state();
    free_strings(s);
    // The counts come from the file: everything they promise must lie
    // inside its length, else the file is refused.
    auto fail = [&] {
        free_strings(s);
        return 0;
    };
    s.refusal[0] = '\0';
    if (!file || size < 2) {
        refuse(s, "too short (%u bytes) for its section count", static_cast<unsigned>(file ? size : 0));
        return fail();
    }
    const uint32_t sections = read_le16(file);
    // Example: 3 sections put the first string at byte 2 + 6 = 8.
    const uint32_t first_string = 2 + 2 * sections;
    if (first_string > size) {
        refuse(s, "the counts of its %u sections run past its end (%u bytes)", static_cast<unsigned>(sections),
               static_cast<unsigned>(size));
        return fail();
    }
    uint32_t total = 0;
    // There are at most 65535 counts of at most 65535 each, so the sum fits in 32 bits.
    for (uint32_t i = 0; i < sections; ++i)
        total += read_le16(file + 2 + 2 * i);
    // Every string takes at least its terminator.
    if (total > size - first_string || (uint64_t{total} + 2) * sizeof(char*) > UINT32_MAX) {
        refuse(s, "its counts promise %u strings, more than its %u bytes can hold", static_cast<unsigned>(total),
               static_cast<unsigned>(size));
        return fail();
    }
    // The heap gives blocks on any byte: the array is placed at the first
    // pointer-aligned address of its block.
    s.strings_block = GaMemoryAlloc(static_cast<uint32_t>((total + 1) * sizeof(char*) + alignof(char*) - 1));
    if (!s.strings_block) {
        refuse(s, "no memory for the addresses of its %u strings", static_cast<unsigned>(total));
        return fail();
    }
    // Example: a block at 0x1003 with 8-byte pointers is rounded up to 0x1008; the alignof - 1
    // extra bytes in the allocation cover this shift.
    const auto aligned = (reinterpret_cast<uintptr_t>(s.strings_block) + alignof(char*) - 1) & ~(alignof(char*) - 1);
    s.strings = reinterpret_cast<const char**>(aligned);
    s.string_count = total;

    uint32_t at = first_string;
    uint32_t index = 0;
    for (uint32_t i = 0; i < sections; ++i) {
        const uint32_t count = read_le16(file + 2 + 2 * i);
        // The section's slice starts at the current index even when its count is 0.
        set_language_sections(static_cast<int>(i), s.strings + index);
        // Sections past the table are still walked so that the offsets stay right. Places 64 and
        // 65 get a count but no address, so language_text returns "" for them.
        if (i < TEXT_SECTION_PLACES)
            s.section_counts[i] = static_cast<uint16_t>(count);
        for (uint32_t j = 0; j < count; ++j) {
            // The search is limited to the bytes left, so a string without a terminator is refused
            // instead of being read past the file.
            const void* end = at < size ? std::memchr(file + at, 0, size - at) : nullptr;
            if (!end) {
                refuse(s, "string %u of section %u runs past its end (%u bytes)", static_cast<unsigned>(j),
                       static_cast<unsigned>(i), static_cast<unsigned>(size));
                return fail();
            }
            s.strings[index++] = reinterpret_cast<const char*>(file + at);
            // The next string begins just past this one's terminator.
            at = static_cast<uint32_t>(static_cast<const uint8_t*>(end) - file) + 1;
        }
    }
    // Sections the file does not have are empty, at the end of the array.
    for (int i = static_cast<int>(sections); i < TEXT_SECTION_PLACES; ++i)
        set_language_sections(i, s.strings + index);
    return 1;
}

int load_language_file()
{
    LanguageState& s = language_state();
    free_language_file();
    const int language = player_details().language;
    // A language number past the last file is refused before any load.
    if (language >= LANGUAGE_FILES) {
        refuse(s, "data/lang-%d.dat: there is no such language file", language);
        return 0;
    }
    GaDataTable& row = s.rows[language];
    if (GaDataLoad(&row) != 1) {
        // The name the load opened, through the data tables' file-name hook.
        const int length = GaFileLength(ga_data_state().filename_hook(&row));
        refuse(s, "%.28s: %s", row.name,
               length < 0    ? "the file is missing or cannot be opened"
               : length == 0 ? "the file is empty"
                             : "the file cannot be loaded: its packed data is damaged or cut short");
        return 0;
    }
    // Recorded before indexing, so that the failure path below frees this row.
    s.row_loaded = static_cast<int8_t>(language);
    if (!index_language_file(s.file, row.size)) {
        // refuse writes into refusal, so the index step's reason is copied out first and then
        // quoted after the file name.
        char why[sizeof s.refusal];
        std::snprintf(why, sizeof why, "%s", s.refusal);
        refuse(s, "%.28s: %s", row.name, why);
        free_language_file();
        return 0;
    }
    s.refusal[0] = '\0';
    return 1;
}

const char* language_text(int section, int index)
{
    const LanguageState& s = language_state();
    // The index is checked against the kept count, and a null section, such as 64, 65 or any
    // section before a load, also gives "".
    if (section < 0 || section >= TEXT_SECTION_PLACES || index < 0 || index >= s.section_counts[section] ||
        !s.sections[section])
        return "";
    return s.sections[section][index];
}

int language_section_count(int section)
{
    if (section < 0 || section >= TEXT_SECTION_PLACES || !language_state().sections[section])
        return 0;
    return language_state().section_counts[section];
}
