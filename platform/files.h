// The DOS file system on a POSIX host. Names are DOS paths: either separator,
// an optional drive letter (every drive is the one root), any letter case.
// Each path component is matched against what is on disk regardless of case,
// so "DATA\Lang-0.DAT" opens "data/lang-0.dat". The current directory is kept
// here as a DOS path below the root; the process's own is never changed.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/clock.h"

namespace platform {

enum DosAttribute : uint8_t {
    DOS_ATTR_READ_ONLY = 0x01,
    DOS_ATTR_HIDDEN = 0x02,
    DOS_ATTR_SYSTEM = 0x04,
    DOS_ATTR_VOLUME = 0x08,
    DOS_ATTR_DIRECTORY = 0x10,
    DOS_ATTR_ARCHIVE = 0x20,
};

struct DirEntry {
    std::string name;   // as on disk
    uint8_t attributes; // DosAttribute bits
    uint32_t size;
    DateTime modified;  // local time
};

enum class OpenMode { read_only, read_write, create_read_write, create_truncate_read_write };

class Files {
public:
    // `root` is the host folder that the DOS root maps to; `cwd` the DOS
    // current directory below it ("" for the root).
    Files(std::string root, std::string cwd, bool owns_root);
    ~Files();
    Files(const Files&) = delete;
    Files& operator=(const Files&) = delete;

    const std::string& root() const { return root_; }

    // Host path for a DOS path of the program's own. Components that exist are
    // matched regardless of case; the rest are kept as written. ".." stops at
    // the root.
    std::string host_path(std::string_view dos_path) const;

    // Host path for a single name that came from outside input (a player name,
    // a level-set name), looked up inside the DOS directory `dos_dir`. Refused
    // when the name is empty or holds a separator, a drive, or is "." or "..".
    std::optional<std::string> host_path_checked(std::string_view dos_dir, std::string_view name) const;

    // Plain POSIX-style services on DOS paths; handles are host descriptors.
    int open(std::string_view dos_path, OpenMode mode);
    int close(int handle);
    int64_t read(int handle, void* buffer, uint64_t n);
    int64_t write(int handle, const void* buffer, uint64_t n);
    int64_t seek(int handle, int64_t offset, int origin); // 0 set, 1 current, 2 end

    std::optional<DirEntry> stat(std::string_view dos_path) const;
    bool rename(std::string_view from, std::string_view to);
    bool remove(std::string_view dos_path);
    bool make_dir(std::string_view dos_path);
    bool remove_dir(std::string_view dos_path);

    // Current directory, DOS style without drive, leading or trailing "\".
    bool change_dir(std::string_view dos_path);
    const std::string& current_dir() const { return cwd_; }

    // DOS find-first semantics: every entry of the pattern's directory whose
    // name matches the wildcard pattern and whose hidden, system and
    // directory bits are all allowed by the mask, sorted by name.
    std::vector<DirEntry> find(std::string_view dos_pattern, uint8_t attribute_mask) const;

private:
    // Splits a DOS path into components below the root (drive dropped,
    // "." and ".." applied).
    std::vector<std::string> components(std::string_view dos_path) const;
    std::string resolve(const std::vector<std::string>& parts, std::vector<std::string>* on_disk = nullptr) const;

    std::string root_;
    std::string cwd_;
    bool owns_root_;
};

// Case-insensitive DOS wildcard match of one name against one pattern: the
// name and the extension (after the last dot) are matched separately; "*"
// takes the rest of its part, "?" one character or none at the part's end.
bool dos_wildcard_match(std::string_view pattern, std::string_view name);

// Real back end: the DOS root is the host root, the current directory the
// process's.
std::unique_ptr<Files> make_real_files();
// Null back end: a fresh temporary folder as the root, removed with the object.
std::unique_ptr<Files> make_temp_files();

Files& files();
void set_files(std::unique_ptr<Files> f);

} // namespace platform
