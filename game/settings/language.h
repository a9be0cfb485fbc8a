// The language file: every text the game shows in the chosen language,
// "data/lang-0.dat" to "data/lang-5.dat" by the language number. The file is
// loaded whole at start-up and kept; an array of string addresses is built
// over it and each section's part of that array goes into the text-section
// table, from which texts are taken by section and number.
//
// File layout: u16 section count n; n u16 string counts; then every string,
// zero-ended, section after section.
#pragma once
#include <cstdint>

#include "library/datatable.h"

constexpr int LANGUAGE_FILES = 6;
// Places of the text-section table: sections 0 to 63, 66 and 67. Sections
// 64 and 65 and any above 67 are walked but not kept.
constexpr int TEXT_SECTION_PLACES = 68;

struct LanguageState {
    uint8_t* file; // buffer cell of the language rows
    GaDataTable rows[LANGUAGE_FILES + 1];
    int8_t row_loaded;    // the row whose file is in `file`; -1 none
    void* strings_block;  // from the library heap, holding the array
    const char** strings; // the string address array
    uint32_t string_count;
    const char* const* sections[TEXT_SECTION_PLACES];
    uint16_t section_counts[TEXT_SECTION_PLACES];
    char refusal[128]; // why the last load failed, after the file's name; "" when it did not
};

LanguageState& language_state();
// Forgets the table and the rows (without freeing; tests reset the heap).
void language_state_reset();

// Loads the file of the player details' language and indexes it: 1, or 0
// when it cannot be loaded, the string array cannot be had, or the counts
// run past the end of the file (nothing past the file is read); the state's
// refusal then names the file and what is wrong.
int load_language_file();
// Builds the string address array and the section table over the `size`
// bytes of a loaded file; 1, or 0 (nothing kept) when the string array
// cannot be had or the counts run past the end. Nothing past `size` is read.
int index_language_file(const uint8_t* file, uint32_t size);
// Stores a section's address in its place of the table (a section without
// a place is passed over); always 1.
int set_language_sections(int section, const char* const* address);
// Frees the string array and the file.
void free_language_file();

// Text `index` of `section`; "" for a section the file does not have, a
// section without a place, or an index past the section's end.
const char* language_text(int section, int index);
// The number of strings of a kept section (0 when the file has none).
int language_section_count(int section);
