#include "game/files/level_sets.h"

#include <cstdio>
#include <cstring>
#include <strings.h>

#include "game/settings/install_settings.h"
#include "game/settings/language.h"
#include "game/settings/options.h"
#include "game/settings/player_details.h"
#include "game/settings/text.h"
#include "library/files.h"
#include "library/memory.h"

LevelSetState& level_set_state()
{
    static LevelSetState state;
    return state;
}

void level_set_state_reset() { level_set_state() = LevelSetState{}; }

namespace {

constexpr int SETUP_TEXTS = 29;
constexpr int NO_DESCRIPTION_TEXT = 21;
// From this install type on the levels lie in the current folder.
constexpr uint8_t INSTALL_TYPE_LOCAL_LEVELS = 3;
constexpr int DESCRIPTION_LINES = 6;
// Settings files are a few kilobytes; anything far larger is not one.
constexpr int MAX_SETTINGS_FILE = 1 << 20;
constexpr const char* FAVOURED_SET = "full";

const char* levels_root()
{
    const InstallSettings& install = install_settings();
    return install.install_type >= INSTALL_TYPE_LOCAL_LEVELS ? "" : install.install_path;
}

void set_fallback_description()
{
    std::snprintf(level_set_state().description, LEVEL_SET_DESCRIPTION_SIZE, "%s",
                  language_text(SETUP_TEXTS, NO_DESCRIPTION_TEXT));
}

// The set's name from a file name "<name>00.sam": the part before the first
// ".", which must end in "00" and leave a name that fits and is safe in a
// path. False for any other file.
bool set_name_of(const char* file, char (&name)[LEVEL_SET_NAME_CHARS + 1])
{
    const char* dot = std::strchr(file, '.');
    const size_t stem = dot ? static_cast<size_t>(dot - file) : std::strlen(file);
    if (stem < 3 || stem - 2 > LEVEL_SET_NAME_CHARS || file[stem - 2] != '0' || file[stem - 1] != '0')
        return false;
    std::memcpy(name, file, stem - 2);
    name[stem - 2] = '\0';
    return is_safe_path_name(name);
}

void append_entry(LevelSetEntry* entry)
{
    LevelSetState& s = level_set_state();
    if (!s.current) {
        entry->next = entry->previous = entry;
        s.current = entry;
    } else {
        LevelSetEntry* first = s.current;
        entry->next = first;
        entry->previous = first->previous;
        first->previous->next = entry;
        first->previous = entry;
    }
    ++s.count;
}

// The set's name becomes the level-set name and its description is read.
void make_current(LevelSetEntry* entry)
{
    LevelSetState& s = level_set_state();
    s.current = entry;
    std::snprintf(shell_options().level_set_name, LEVEL_SET_NAME_SIZE, "%s", entry->name);
    read_level_set_description(entry->name);
}

// The rest of a description line "&<digit>text" for the player's language.
const char* language_line(const char* line)
{
    const char digit = static_cast<char>('0' + player_details().language);
    return line[0] == '&' && line[1] == digit ? line + 2 : nullptr;
}

} // namespace

bool scan_level_sets(bool network)
{
    free_level_sets();
    LevelSetState& s = level_set_state();
    char pattern[INSTALL_PATH_SIZE + 32];
    std::snprintf(pattern, sizeof pattern, "%slevels/%s", levels_root(), network ? "net00.sam" : "*00.sam");

    GaFileInfo info{};
    for (int found = GaFileFindFirst(pattern, &info, GA_FIND_ORDINARY_FILES); found == 1 && s.count < MAX_LEVEL_SETS;
         found = GaFileFindNext(&info)) {
        char name[LEVEL_SET_NAME_CHARS + 1];
        if (!set_name_of(info.name, name))
            continue;
        if (!network && strncasecmp(name, "NET", 3) == 0)
            continue;
        auto* entry = static_cast<LevelSetEntry*>(GaMemoryAlloc(sizeof(LevelSetEntry)));
        if (!entry)
            break;
        std::memcpy(entry->name, name, sizeof name);
        append_entry(entry);
    }

    if (!s.current) {
        set_fallback_description();
        return false;
    }
    LevelSetEntry* chosen = s.current;
    if (strcasecmp(chosen->name, FAVOURED_SET) != 0) {
        for (LevelSetEntry* e = chosen->next; e != chosen; e = e->next)
            if (strcasecmp(e->name, FAVOURED_SET) == 0) {
                chosen = e;
                break;
            }
    }
    make_current(chosen);
    return true;
}

void free_level_sets()
{
    LevelSetState& s = level_set_state();
    LevelSetEntry* entry = s.current;
    for (int i = 0; entry && i < s.count; ++i) {
        LevelSetEntry* next = entry->next;
        GaMemoryFree(entry);
        entry = next;
    }
    s.current = nullptr;
    s.count = 0;
}

void next_level_set()
{
    if (LevelSetEntry* e = level_set_state().current)
        make_current(e->next);
}

void previous_level_set()
{
    if (LevelSetEntry* e = level_set_state().current)
        make_current(e->previous);
}

void read_level_set_description(const char* name)
{
    char path[INSTALL_PATH_SIZE + 32];
    std::snprintf(path, sizeof path, "%slevels\\%s00.sam", levels_root(), name);
    char* text = load_text_file(path, MAX_SETTINGS_FILE);
    if (!text) {
        set_fallback_description();
        return;
    }

    char* description = level_set_state().description;
    char line[LEVEL_SET_DESCRIPTION_SIZE];
    read_text_line(nullptr, 0, text);
    for (int i = 0; i < DESCRIPTION_LINES && read_text_line(line, LEVEL_SET_DESCRIPTION_SIZE - 1, nullptr); ++i) {
        if (const char* own = language_line(line)) {
            std::snprintf(description, LEVEL_SET_DESCRIPTION_SIZE, "%s", own);
            break;
        }
        // A first line without a language mark serves every language until
        // a line of the player's own is found.
        if (i == 0)
            std::snprintf(description, LEVEL_SET_DESCRIPTION_SIZE, "%s", line);
    }
    GaMemoryFree(text);
}
