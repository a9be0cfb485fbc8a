// The language file indexer on arbitrary bytes: it either refuses the file
// or every string it indexes lies, with its terminator, inside the bytes.
#include <cstdint>
#include <cstring>
#include <vector>

#include "game/settings/language.h"
#include "library/memory.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool ready = GaMemorySetup() == 1;
    if (!ready || size > (1u << 20))
        return 0;
    // An exact-size copy, so reading past the end is caught.
    std::vector<uint8_t> file(data, data + size);
    if (index_language_file(file.data(), static_cast<uint32_t>(size))) {
        const LanguageState& s = language_state();
        const char* begin = reinterpret_cast<const char*>(file.data());
        for (uint32_t i = 0; i < s.string_count; ++i) {
            const char* str = s.strings[i];
            if (str < begin || str >= begin + size || !std::memchr(str, 0, static_cast<size_t>(begin + size - str)))
                __builtin_trap();
        }
        for (int section = 0; section < TEXT_SECTION_PLACES; ++section)
            for (int j = 0; j < language_section_count(section); ++j)
                if (!language_text(section, j))
                    __builtin_trap();
    }
    free_language_file();
    return 0;
}
