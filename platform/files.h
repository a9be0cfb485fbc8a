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
    // current directory below it ("" for the root). A confined folder is
    // reached only through a descriptor of the root taken here: every part
    // of a path is opened from its folder's descriptor without following a
    // symbolic link (a link is neither read, written, created through nor
    // listed), so nothing outside the root is touched, also when a link is
    // put in place of a folder or file after a check.
    Files(std::string root, std::string cwd, bool owns_root, bool confined = false);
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

    // The first part of the path, from the root down, that is a symbolic
    // link: that part of the path as on disk, its names joined by "\".
    // Nothing when no part that exists is one.
    std::optional<std::string> first_link(std::string_view dos_path) const;

private:
    // Splits a DOS path into components below the root (drive dropped,
    // "." and ".." applied).
    std::vector<std::string> components(std::string_view dos_path) const;
    std::string resolve(const std::vector<std::string>& parts, std::vector<std::string>* on_disk = nullptr) const;
    // Confined: the folder of the path's last part, opened part by part from
    // the root without following links (a descriptor the caller closes), and
    // the last part's name on disk; -1 when a folder is missing or a link.
    int open_parent(const std::vector<std::string>& parts, std::string& last) const;
    // Confined: the folder the parts name, opened the same way; -1 when not.
    int open_folder(const std::vector<std::string>& parts) const;

    std::string root_;
    std::string cwd_;
    bool owns_root_;
    bool confined_;
    int root_fd_ = -1; // confined folders only
};

// Case-insensitive DOS wildcard match of one name against one pattern: the
// name and the extension (after the last dot) are matched separately; "*"
// takes the rest of its part, "?" one character or none at the part's end.
bool dos_wildcard_match(std::string_view pattern, std::string_view name);

// Real back end: the DOS root is the host root, the current directory the
// process's.
std::unique_ptr<Files> make_real_files();
// Null back end: a fresh temporary folder as the root, removed with the
// object; confined (see Files) when asked.
std::unique_ptr<Files> make_temp_files(bool confined = false);
// The current folder as a confined root: a program that must touch nothing
// outside the folder it runs in (the upgrader). Null when it cannot be opened.
std::unique_ptr<Files> make_folder_files();

Files& files();
void set_files(std::unique_ptr<Files> f);

} // namespace platform
