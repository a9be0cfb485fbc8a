#include "upgrader/installer.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "library/files.h"
#include "platform/files.h"
#include "upgrader/console_messages.h"
#include "upgrader/console_output.h"
#include "upgrader/documents.h"
#include "upgrader/install_config.h"
#include "upgrader/smemory.h"
#include "upgrader/upgrader_state.h"

namespace {

constexpr char EXECUTABLE[] = "rodadezi.exe";
constexpr char WINDOWS_EXECUTABLE_ROW[] = "winmain.exe";

int language() { return upgrader_state().config.language; }

const char* release_name(int row) { return console_message(language(), row); }

std::string row_name(const VersionRecord& record)
{
    return std::string(record.name, strnlen(record.name, VERSION_NAME_SIZE));
}

void clear_file_buffer()
{
    UpgraderState& s = upgrader_state();
    std::memset(s.file_buffer, 0, sizeof s.file_buffer);
}

bool matches(const std::optional<uint32_t>& sum, const VersionRecord& record)
{
    return sum && *sum == record.checksum && upgrader_state().last_size == record.size;
}

void print_line(const char* text)
{
    print_cp850(text);
    print_cp850("\n");
}

// The closing rows of a run that could not finish.
void print_failure()
{
    print_cp850("\n");
    print_message(language(), MSG_VERSION_NOT_RECOGNISED);
    print_cp850("\n");
    print_message(language(), MSG_USE_ORIGINAL_CD);
    print_cp850("\n");
    print_message(language(), MSG_RUN_AGAIN);
    print_cp850("\n");
    print_bell();
}

// A file's line: its name, dots to the status column and a status word.
void print_status(const std::string& name, int row)
{
    print_cp850(name.c_str());
    pad_to_column(name.size());
    print_message(language(), row);
}

// Writes the file's line again with another word: the line is cleared with
// blanks first.
void rewrite_line(const std::string& name, int row, bool newline = true)
{
    print_cp850(("\r" + std::string(CLEARING_BLANKS, ' ') + "\r").c_str());
    print_cp850("\r");
    print_status(name, row);
    if (newline)
        print_cp850("\n");
}

// The folders a file of the new release goes in, where the old release had
// none (qdata\ holds only new files): each part of the name before a
// separator that is not yet a folder is made one.
bool make_parent_folders(const char* name)
{
    const std::string path(name);
    for (size_t at = path.find_first_of("\\/"); at != std::string::npos; at = path.find_first_of("\\/", at + 1)) {
        const std::string folder = path.substr(0, at);
        if (GaDirExists(folder.c_str()) != 1 && GaDirCreate(folder.c_str()) != 1)
            return false;
    }
    return true;
}

void release_workspace()
{
    UpgraderState& s = upgrader_state();
    if (s.workspace) {
        smemory::GaMemoryFree(s.workspace);
        s.workspace = nullptr;
    }
}

// The executable as one build of one release, rewritten when it is the old
// one. `message` is row 6 or 7.
int take_executable(int row, int message, InstalledKind kind)
{
    UpgraderState& s = upgrader_state();
    const ReleaseData& r = *s.release;
    const std::optional<uint32_t> sum = setup_checksum(EXECUTABLE, s.file_buffer);
    if (!sum)
        return -1;
    if (matches(sum, r.old_table[row])) {
        print_message_with(language(), message, release_name(MSG_OLD_RELEASE));
        print_cp850("\n");
        if (patch_file(EXECUTABLE, row) != 1)
            return -1;
        s.installed_kind = kind;
        return 1;
    }
    if (matches(sum, r.new_table[row])) {
        print_message_with(language(), message, release_name(MSG_NEW_RELEASE));
        print_cp850("\n");
        s.installed_kind = kind;
        return 1;
    }
    return 0;
}

// One data file; false when the run must stop.
bool upgrade_row(int row)
{
    UpgraderState& s = upgrader_state();
    const VersionRecord& old_row = s.release->old_table[row];
    const VersionRecord& new_row = s.release->new_table[row];
    const std::string name = row_name(new_row);
    clear_file_buffer();
    print_status(name, MSG_CHECKING);

    const std::optional<uint32_t> sum = setup_checksum(name.c_str(), s.file_buffer);
    const uint32_t size = s.last_size;
    if (old_row.version_id == VERSION_ABSENT) {
        if (sum && *sum == new_row.checksum && size != old_row.size) {
            rewrite_line(name, MSG_ALREADY_PATCHED);
            return true;
        }
        if (patch_file(name.c_str(), row) != 1)
            return false;
        rewrite_line(name, MSG_PATCHED);
        return true;
    }
    if (size == 0) {
        rewrite_line(name, MSG_FILE_NOT_FOUND);
        return false;
    }
    if (matches(sum, old_row)) {
        rewrite_line(name, MSG_RECOGNISED_PATCHING, false);
        if (patch_file(name.c_str(), row) != 1)
            return false;
        rewrite_line(name, MSG_PATCHED);
        return true;
    }
    if (matches(sum, new_row)) {
        rewrite_line(name, MSG_ALREADY_PATCHED);
        return true;
    }
    if (*sum != old_row.checksum && size != old_row.size && size != new_row.size)
        rewrite_line(name, MSG_NOT_RECOGNISED);
    // Otherwise one of the old values matched, or only the new size: the
    // line stays at "checking".
    return false;
}

// Every name the run may read, write or create: the configuration, the
// executable, each data file of the new release and the two documents.
std::vector<std::string> names_of_the_run()
{
    std::vector<std::string> names = {INSTALL_CONFIG_FILE, EXECUTABLE};
    for (int row = VERSION_ROWS - 1; row >= FIRST_DATA_ROW; --row)
        names.push_back(row_name(upgrader_state().release->new_table[row]));
    names.insert(names.end(), {README_FILE, NETPLAY_FILE});
    return names;
}

} // namespace

bool refuse_links_in_the_folder()
{
    std::vector<std::string> links;
    for (const std::string& name : names_of_the_run()) {
        const std::optional<std::string> link = platform::files().first_link(name);
        if (link && std::find(links.begin(), links.end(), *link) == links.end())
            links.push_back(*link);
    }
    for (const std::string& link : links)
        std::printf("ERROR %s is a symbolic link: the upgrade installer reads and writes only the files and "
                    "folders of this folder itself, never through a link.\n",
                    link.c_str());
    if (!links.empty()) {
        std::printf("Nothing has been changed. Put the folder or file itself in place of each link, then run the "
                    "upgrade installer again.\n");
        std::fflush(stdout);
    }
    return !links.empty();
}

bool is_name_inside_folder(const char* name)
{
    const std::string_view path(name);
    if (path.empty() || path.find(':') != std::string_view::npos)
        return false;
    size_t at = 0;
    for (;;) {
        const size_t end = path.find_first_of("\\/", at);
        const std::string_view part = path.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at);
        if (part.empty() || part == "." || part == "..")
            return false;
        if (end == std::string_view::npos)
            return true;
        at = end + 1;
    }
}

std::optional<uint32_t> setup_checksum(const char* name, uint8_t* buffer)
{
    UpgraderState& s = upgrader_state();
    s.last_size = 0;
    if (!is_name_inside_folder(name) || !GaFileExists(name))
        return std::nullopt;
    // The lengths on disk and once loaded are looked at before anything is
    // read: a file larger than the buffer is no file of either release.
    const int on_disk = GaFileLength(name);
    const int loaded_size = GaFileLengthRnc(name);
    int loaded = -1;
    if (on_disk >= 0 && loaded_size >= 0 && static_cast<uint32_t>(on_disk) <= FILE_BUFFER_SIZE &&
        static_cast<uint32_t>(loaded_size) <= FILE_BUFFER_SIZE)
        loaded = GaFileLoadAt(name, buffer, FILE_BUFFER_ROOM);
    if (loaded < 0) {
        print_message(language(), MSG_READ_ERROR);
        print_cp850("\n");
        return std::nullopt;
    }
    s.last_size = static_cast<uint32_t>(on_disk);
    return checksum(buffer, static_cast<uint32_t>(loaded));
}

int patch_file(const char* name, int row)
{
    UpgraderState& s = upgrader_state();
    clear_file_buffer();
    if (row < 0 || row >= VERSION_ROWS || !is_name_inside_folder(name)) {
        std::printf("ERROR %s is not a file of this folder\n", name);
        std::fflush(stdout);
        return -1;
    }
    if (!s.workspace)
        s.workspace = smemory::GaMemoryAlloc(lzw_decode_workspace_size());
    if (!s.workspace) {
        std::printf("ERROR can't allocate memory for a compression workspace\n");
        std::fflush(stdout);
        return -1;
    }
    const uint32_t size = lzw_decode(s.release->patches[row], s.file_buffer, FILE_BUFFER_SIZE, s.workspace);
    if (size == 0) {
        std::printf("ERROR decompressing %s\n", name);
        std::fflush(stdout);
        return -1;
    }
    const uint32_t expected = s.release->new_table[row].size;
    if (size != expected) {
        std::printf("Decompressed file size different from that before compression %s\n", name);
        std::printf("Decompressed file size %u\t Expected size %u\n", size, expected);
        std::fflush(stdout);
        return -1;
    }
    release_workspace();
    if (!make_parent_folders(name))
        return -1;
    return GaFileSaveAt(name, s.file_buffer, expected) == static_cast<int>(expected) ? 1 : -1;
}

int identify_main_executable()
{
    UpgraderState& s = upgrader_state();
    clear_file_buffer();
    const int windows = find_version_record(s.release->new_table, WINDOWS_EXECUTABLE_ROW);
    const int dos = find_version_record(s.release->new_table, EXECUTABLE);
    if (windows < 0 || dos < 0) {
        print_line(console_message(language(), MSG_VERSION_NOT_RECOGNISED));
        print_line(console_message(language(), MSG_USE_ORIGINAL_CD));
        return -1;
    }
    // The Windows 95 build first; both are installed as rodadezi.exe.
    const int as_windows = take_executable(windows, MSG_WINDOWS_VERSION, INSTALLED_WINDOWS_95);
    if (as_windows != 0)
        return as_windows;
    clear_file_buffer();
    return take_executable(dos, MSG_DOS_VERSION, INSTALLED_DOS) == 1 ? 1 : -1;
}

int upgrade_data_files()
{
    for (int row = VERSION_ROWS - 1; row >= FIRST_DATA_ROW; --row) {
        if (!upgrade_row(row))
            return -1;
    }
    return 1;
}

void run_upgrader()
{
    UpgraderState& s = upgrader_state();
    // Before anything is read or written: a link would take a write
    // outside the folder, and a refusal half-way would leave it half done.
    if (refuse_links_in_the_folder())
        return;
    const int read = read_install_config(s.config);
    const int lang = language();
    if (read == 1 && s.config.state == INSTALL_CONFIG_USABLE) {
        print_rule_line();
        print_message_with(lang, MSG_TITLE, release_name(MSG_NEW_RELEASE));
        print_cp850("\n");
        print_rule_line();
        if (identify_main_executable() != 1 || upgrade_data_files() != 1 || save_readme_file() != 1 ||
            save_netplay_file() != 1) {
            print_failure();
        } else {
            print_rule_line();
            print_message_with(lang, MSG_UPGRADED, release_name(MSG_NEW_RELEASE));
            print_cp850("\n");
            print_rule_line();
        }
    } else if (s.config.state == INSTALL_CONFIG_UNUSABLE) {
        // No language was read: every language says it.
        for (int l = LANGUAGES - 1; l >= 0; --l) {
            print_message(l, MSG_NO_CONFIGURATION);
            print_message(l, MSG_RUN_AGAIN);
            print_cp850("\n");
        }
    } else if (s.config.state == INSTALL_CONFIG_NOT_FULL) {
        print_rule_line();
        print_line(console_message(lang, MSG_NEEDS_FULL_INSTALL));
        print_line(console_message(lang, MSG_USE_ORIGINAL_CD));
        print_line(console_message(lang, MSG_RUN_AGAIN));
        print_bell();
        print_rule_line();
    }
    release_workspace();
}
