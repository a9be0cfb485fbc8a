/*
 * Maps DOS paths onto a host folder. components() turns a DOS path into names below the root,
 * starting from the stored current directory when the path is relative. resolve() then walks those
 * names folder by folder and replaces each with the entry on disk that matches it regardless of
 * case. An unconfined object builds host path strings and calls path-based POSIX functions. A
 * confined one opens every folder from the root descriptor taken in the constructor and acts with
 * the *at functions on the last folder's descriptor, refusing links. files() makes a process-wide
 * instance on first use, and set_files() replaces it.
 */
#include "platform/files.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// Both separators are accepted, so "DATA/x" and "DATA\x" split the same way.
bool is_separator(char c) { return c == '\\' || c == '/'; }

bool equal_nocase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

std::string join(const std::string& dir, const std::string& name)
{
    // The root "/" would otherwise give "//tmp": join("/", "tmp") is "/tmp".
    if (dir.empty() || dir.back() == '/')
        return dir + name;
    return dir + "/" + name;
}

DateTime local_time(time_t t)
{
    std::tm tm{};
    // tm counts years from 1900 and months from 0, so tm_mon 0 becomes month 1.
    localtime_r(&t, &tm);
    return DateTime{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_wday, tm.tm_hour, tm.tm_min, tm.tm_sec, 0};
}

DirEntry entry_from(const struct stat& st, const std::string& name, bool writable)
{
    DirEntry e;
    e.name = name;
    e.attributes = 0;
    // Every entry that is not a folder gets the archive bit. Read-only comes from whether this
    // process may write the entry, not from its mode bits, and a leading dot counts as hidden.
    if (S_ISDIR(st.st_mode))
        e.attributes |= DOS_ATTR_DIRECTORY;
    else
        e.attributes |= DOS_ATTR_ARCHIVE;
    if (!writable)
        e.attributes |= DOS_ATTR_READ_ONLY;
    if (!name.empty() && name[0] == '.')
        e.attributes |= DOS_ATTR_HIDDEN;
    // Folders report size 0, and a file of 4 GB or more reports UINT32_MAX.
    e.size = S_ISDIR(st.st_mode) ? 0 : static_cast<uint32_t>(std::min<off_t>(st.st_size, UINT32_MAX));
    e.modified = local_time(st.st_mtime);
    return e;
}

std::optional<DirEntry> entry_for(const std::string& host, const std::string& name)
{
    struct stat st {};
    if (::stat(host.c_str(), &st) != 0)
        return std::nullopt;
    return entry_from(st, name, ::access(host.c_str(), W_OK) == 0);
}

// A confined folder's entry: a link is no entry.
std::optional<DirEntry> entry_at(int dir_fd, const std::string& name)
{
    struct stat st {};
    // AT_SYMLINK_NOFOLLOW gives the link itself, so a link is seen and refused rather than
    // followed.
    if (::fstatat(dir_fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || S_ISLNK(st.st_mode))
        return std::nullopt;
    return entry_from(st, name, ::faccessat(dir_fd, name.c_str(), W_OK, 0) == 0);
}

// The name of the folder's entry that matches `part`: the same name when
// there is one, else the first that matches regardless of case, else `part`.
// The folder is read from its start and left open.
std::string name_on_disk(DIR* d, const std::string& part)
{
    // An exact match wins even after a case-insensitive one. With "Data" listed before "DATA",
    // part "DATA" gives "DATA" and part "data" gives "Data", the first in readdir order, which is
    // unsorted.
    std::string nocase;
    while (dirent* e = ::readdir(d)) {
        std::string_view n = e->d_name;
        if (n == part)
            return part;
        if (nocase.empty() && equal_nocase(n, part))
            nocase = n;
    }
    return nocase.empty() ? part : nocase;
}

// The same in the folder of a descriptor, which stays open.
std::string name_on_disk(int dir_fd, const std::string& part)
{
    // A second descriptor is opened because closedir() closes the one fdopendir() took, and
    // `dir_fd` must stay usable.
    const int fd = ::openat(dir_fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return part;
    DIR* d = ::fdopendir(fd);
    if (!d) {
        ::close(fd);
        return part;
    }
    std::string found = name_on_disk(d, part);
    ::closedir(d);
    return found;
}

// A folder below `dir_fd`, never through a link.
int open_folder_at(int dir_fd, const std::string& name)
{
    // O_NOFOLLOW makes the open fail on a link, and O_DIRECTORY makes it fail on anything but a
    // folder.
    return ::openat(dir_fd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

// One part (name or extension) of a DOS wildcard match.
bool match_part(std::string_view pattern, std::string_view name)
{
    size_t i = 0;
    for (; i < pattern.size(); ++i) {
        char p = pattern[i];
        // Characters after a "*" are never looked at, so "A*B" matches "AX".
        if (p == '*')
            return true;
        if (i >= name.size()) {
            // Past the end only "?" and "*" may remain.
            for (size_t j = i; j < pattern.size(); ++j)
                if (pattern[j] != '?' && pattern[j] != '*')
                    return false;
            return true;
        }
        if (p == '?')
            continue;
        if (std::toupper(static_cast<unsigned char>(p)) != std::toupper(static_cast<unsigned char>(name[i])))
            return false;
    }
    // A pattern shorter than the name fails: "AB" against "ABC" ends with i 2 against size 3.
    return i == name.size();
}

void split_ext(std::string_view s, std::string_view& base, std::string_view& ext)
{
    size_t dot = s.rfind('.');
    // A leading dot starts no extension, so ".profile" is all base. "a.b.c" splits into "a.b" and
    // "c".
    if (dot == std::string_view::npos || dot == 0) {
        base = s;
        ext = {};
    } else {
        base = s.substr(0, dot);
        ext = s.substr(dot + 1);
    }
}

} // namespace

bool dos_wildcard_match(std::string_view pattern, std::string_view name)
{
    std::string_view pb, pe, nb, ne;
    split_ext(pattern, pb, pe);
    split_ext(name, nb, ne);
    // A pattern with no dot, such as "*", has an empty extension and so matches only names without
    // one; "*.*" matches every name.
    return match_part(pb, nb) && match_part(pe, ne);
}

Files::Files(std::string root, std::string cwd, bool owns_root, bool confined)
    : root_(std::move(root)), owns_root_(owns_root), confined_(confined)
{
    // root_fd_ stays -1 when the open fails. Every confined operation then fails, and stat("")
    // returns nothing.
    if (confined) {
        // Without its descriptor a confined folder reaches nothing.
        root_fd_ = ::open(root_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    }
    // The leading "\" makes the path absolute, so the still-empty cwd_ is not read. When the
    // folder does not exist, cwd_ stays empty, which is the root.
    change_dir("\\" + cwd);
}

Files::~Files()
{
    if (root_fd_ >= 0)
        ::close(root_fd_);
    if (owns_root_) {
        std::error_code ec;
        // Only an owned root, such as a temporary folder, is deleted, and errors are ignored.
        std::filesystem::remove_all(root_, ec);
    }
}

std::vector<std::string> Files::components(std::string_view path) const
{
    std::vector<std::string> parts;
    // A drive letter is dropped, so "C:FOO" is relative and "C:\FOO" absolute.
    if (path.size() >= 2 && path[1] == ':' && std::isalpha(static_cast<unsigned char>(path[0])))
        path.remove_prefix(2);
    if (path.empty() || !is_separator(path[0])) {
        // Relative: start from the current directory.
        std::string_view c = cwd_;
        while (!c.empty()) {
            size_t n = c.find('\\');
            parts.emplace_back(c.substr(0, n));
            if (n == std::string_view::npos)
                break;
            c.remove_prefix(n + 1);
        }
    }
    size_t i = 0;
    // With cwd_ "GAME\DATA", "..\SAVE\x.sav" starts from [GAME, DATA], drops DATA and ends as
    // [GAME, SAVE, x.sav]. A ".." at the root is dropped, and empty parts from doubled separators
    // are skipped.
    while (i < path.size()) {
        while (i < path.size() && is_separator(path[i]))
            ++i;
        size_t start = i;
        while (i < path.size() && !is_separator(path[i]))
            ++i;
        std::string_view part = path.substr(start, i - start);
        if (part.empty() || part == ".")
            continue;
        if (part == "..") {
            if (!parts.empty())
                parts.pop_back();
            continue;
        }
        parts.emplace_back(part);
    }
    return parts;
}

std::string Files::resolve(const std::vector<std::string>& parts, std::vector<std::string>* on_disk) const
{
    std::string cur = root_;
    for (const std::string& part : parts) {
        std::string found = part;
        // When a folder cannot be listed because it is missing or unreadable, the part is kept as
        // written. Every later part then falls back the same way.
        if (DIR* d = ::opendir(cur.c_str())) {
            found = name_on_disk(d, part);
            ::closedir(d);
        }
        if (on_disk)
            on_disk->push_back(found);
        cur = join(cur, found);
    }
    return cur;
}

int Files::open_folder(const std::vector<std::string>& parts) const
{
    if (root_fd_ < 0)
        return -1;
    // A fresh descriptor of the root is used, so the loop's closes never close root_fd_. No parts
    // give that root descriptor back.
    int fd = ::openat(root_fd_, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    for (const std::string& part : parts) {
        if (fd < 0)
            break;
        // A missing part, a link or a non-folder makes the next descriptor -1, and the loop stops
        // with -1.
        const int next = open_folder_at(fd, name_on_disk(fd, part));
        ::close(fd);
        fd = next;
    }
    return fd;
}

int Files::open_parent(const std::vector<std::string>& parts, std::string& last) const
{
    // The root itself has no parent, so it cannot be opened, renamed or removed this way.
    if (parts.empty())
        return -1;
    const int fd = open_folder({parts.begin(), parts.end() - 1});
    // A last part that does not exist keeps its name as written, which is the name a create or
    // rename gives it.
    if (fd >= 0)
        last = name_on_disk(fd, parts.back());
    return fd;
}

std::string Files::host_path(std::string_view dos_path) const { return resolve(components(dos_path)); }

std::optional<std::string> Files::host_path_checked(std::string_view dos_dir, std::string_view name) const
{
    // The name is checked before it joins the path, so it cannot climb with ".." or reach another
    // folder.
    if (name.empty() || name == "." || name == "..")
        return std::nullopt;
    for (char c : name)
        if (is_separator(c) || c == ':' || c == '\0')
            return std::nullopt;
    auto parts = components(dos_dir);
    parts.emplace_back(name);
    return resolve(parts);
}

int Files::open(std::string_view dos_path, OpenMode mode)
{
    // 0644 applies only when O_CREAT makes a new file.
    int flags = O_CLOEXEC;
    switch (mode) {
    case OpenMode::read_only: flags |= O_RDONLY; break;
    case OpenMode::read_write: flags |= O_RDWR; break;
    case OpenMode::create_read_write: flags |= O_RDWR | O_CREAT; break;
    case OpenMode::create_truncate_read_write: flags |= O_RDWR | O_CREAT | O_TRUNC; break;
    }
    int fd = -1;
    if (confined_) {
        // The last part is not followed either: a link there, even one
        // that leads nowhere, is refused rather than written through.
        std::string last;
        const int parent = open_parent(components(dos_path), last);
        if (parent >= 0) {
            // Every folder on the way was opened without following links, so the whole path stays
            // below the root.
            fd = ::openat(parent, last.c_str(), flags | O_NOFOLLOW, 0644);
            ::close(parent);
        }
    } else {
        fd = ::open(host_path(dos_path).c_str(), flags, 0644);
    }
    if (fd >= 0) {
        struct stat st {};
        // A directory is not a file to DOS.
        if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
            ::close(fd);
            return -1;
        }
    }
    return fd < 0 ? -1 : fd;
}

int Files::close(int handle) { return ::close(handle) == 0 ? 0 : -1; }

int64_t Files::read(int handle, void* buffer, uint64_t n)
{
    uint64_t done = 0;
    auto* p = static_cast<char*>(buffer);
    // Interrupted reads are retried. A count below `n` means end of file came first, and any other
    // error gives -1.
    while (done < n) {
        ssize_t r = ::read(handle, p + done, n - done);
        if (r < 0) {
            if (errno == EINTR)
                continue;
            return -1;
        }
        if (r == 0)
            break;
        done += static_cast<uint64_t>(r);
    }
    return static_cast<int64_t>(done);
}

int64_t Files::write(int handle, const void* buffer, uint64_t n)
{
    uint64_t done = 0;
    auto* p = static_cast<const char*>(buffer);
    // Writing repeats until all `n` bytes are out, resuming after a partial write or an
    // interruption.
    while (done < n) {
        ssize_t r = ::write(handle, p + done, n - done);
        if (r < 0) {
            if (errno == EINTR)
                continue;
            return -1;
        }
        done += static_cast<uint64_t>(r);
    }
    return static_cast<int64_t>(done);
}

int64_t Files::seek(int handle, int64_t offset, int origin)
{
    // Any origin other than 0, 1 or 2 gives -1 without calling lseek.
    int whence = origin == 0 ? SEEK_SET : origin == 1 ? SEEK_CUR : origin == 2 ? SEEK_END : -1;
    if (whence < 0)
        return -1;
    off_t r = ::lseek(handle, offset, whence);
    return r < 0 ? -1 : static_cast<int64_t>(r);
}

std::optional<DirEntry> Files::stat(std::string_view dos_path) const
{
    auto parts = components(dos_path);
    if (confined_) {
        // The root is reported as a writable folder with an empty name. fstat on a root_fd_ of -1
        // fails, which make_folder_files relies on.
        if (parts.empty()) {
            struct stat st {};
            if (::fstat(root_fd_, &st) != 0)
                return std::nullopt;
            return entry_from(st, "", true);
        }
        std::string last;
        const int parent = open_parent(parts, last);
        if (parent < 0)
            return std::nullopt;
        auto entry = entry_at(parent, last);
        ::close(parent);
        // The name is replaced by the last part as the caller wrote it, not as found on disk.
        if (entry)
            entry->name = parts.back();
        return entry;
    }
    if (parts.empty())
        return entry_for(root_, "");
    return entry_for(resolve(parts), parts.back());
}

bool Files::rename(std::string_view from, std::string_view to)
{
    if (!confined_)
        return ::rename(host_path(from).c_str(), host_path(to).c_str()) == 0;
    std::string from_last, to_last;
    const int from_parent = open_parent(components(from), from_last);
    const int to_parent = open_parent(components(to), to_last);
    // Both parents are opened before the check, so both descriptors are closed below whichever one
    // failed.
    const bool done = from_parent >= 0 && to_parent >= 0 &&
                      ::renameat(from_parent, from_last.c_str(), to_parent, to_last.c_str()) == 0;
    for (int fd : {from_parent, to_parent})
        if (fd >= 0)
            ::close(fd);
    return done;
}

namespace {

// A confined folder's entry removed or made by `act` on its parent's
// descriptor and its name on disk.
template <class Act>
bool act_in_parent(int parent, const std::string& last, Act act)
{
    // A failed parent open gives false without calling `act`. Otherwise the descriptor is always
    // closed.
    if (parent < 0)
        return false;
    const bool done = act(parent, last.c_str()) == 0;
    ::close(parent);
    return done;
}

} // namespace

bool Files::remove(std::string_view dos_path)
{
    if (!confined_)
        return ::unlink(host_path(dos_path).c_str()) == 0;
    std::string last;
    const int parent = open_parent(components(dos_path), last);
    // unlinkat with flags 0 removes only non-folders.
    return act_in_parent(parent, last, [](int fd, const char* name) { return ::unlinkat(fd, name, 0); });
}

bool Files::make_dir(std::string_view dos_path)
{
    if (!confined_)
        return ::mkdir(host_path(dos_path).c_str(), 0755) == 0;
    std::string last;
    const int parent = open_parent(components(dos_path), last);
    return act_in_parent(parent, last, [](int fd, const char* name) { return ::mkdirat(fd, name, 0755); });
}

bool Files::remove_dir(std::string_view dos_path)
{
    if (!confined_)
        return ::rmdir(host_path(dos_path).c_str()) == 0;
    std::string last;
    const int parent = open_parent(components(dos_path), last);
    return act_in_parent(parent, last, [](int fd, const char* name) { return ::unlinkat(fd, name, AT_REMOVEDIR); });
}

bool Files::change_dir(std::string_view dos_path)
{
    auto parts = components(dos_path);
    std::vector<std::string> names;
    // Resolving comes first even when confined, because it gives the on-disk names the new current
    // directory is built from.
    std::string host = resolve(parts, &names);
    if (confined_) {
        // Opening part by part refuses a path through a link, even though resolve() followed it.
        const int fd = open_folder(parts);
        if (fd < 0)
            return false;
        ::close(fd);
    } else {
        struct stat st {};
        if (::stat(host.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
            return false;
    }
    // Keep the names as they are on disk.
    std::string cwd;
    for (const auto& name : names) {
        if (!cwd.empty())
            cwd += '\\';
        cwd += name;
    }
    // cwd_ changes only on success. "data\saves" on a disk holding "Data/SAVES" becomes
    // "Data\SAVES".
    cwd_ = cwd;
    return true;
}

std::optional<std::string> Files::first_link(std::string_view dos_path) const
{
    std::vector<std::string> names;
    resolve(components(dos_path), &names);
    std::string host = root_;
    std::string dos;
    // lstat checks each prefix without following it. With "a" a link, "a\b" gives "a", and a
    // missing part ends the search with nothing.
    for (const std::string& name : names) {
        host = join(host, name);
        dos += (dos.empty() ? "" : "\\") + name;
        struct stat st {};
        if (::lstat(host.c_str(), &st) != 0)
            return std::nullopt;
        if (S_ISLNK(st.st_mode))
            return dos;
    }
    return std::nullopt;
}

std::vector<DirEntry> Files::find(std::string_view dos_pattern, uint8_t attribute_mask) const
{
    std::vector<DirEntry> out;
    auto parts = components(dos_pattern);
    // A path with no parts, such as "\", has no pattern and finds nothing.
    if (parts.empty())
        return out;
    std::string pattern = parts.back();
    parts.pop_back();
    std::string dir = resolve(parts);
    int dir_fd = -1;
    DIR* d = nullptr;
    if (confined_) {
        dir_fd = open_folder(parts);
        // A second descriptor feeds the listing because closedir() will close it, while `dir_fd`
        // is still needed by entry_at().
        const int list_fd = dir_fd >= 0 ? ::openat(dir_fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC) : -1;
        d = list_fd >= 0 ? ::fdopendir(list_fd) : nullptr;
        if (!d && list_fd >= 0)
            ::close(list_fd);
    } else {
        d = ::opendir(dir.c_str());
    }
    if (!d) {
        if (dir_fd >= 0)
            ::close(dir_fd);
        return out;
    }
    const uint8_t special = DOS_ATTR_HIDDEN | DOS_ATTR_SYSTEM | DOS_ATTR_DIRECTORY;
    while (dirent* e = ::readdir(d)) {
        std::string name = e->d_name;
        if (name == "." || name == ".." || !dos_wildcard_match(pattern, name))
            continue;
        // Unconfined entries come from stat, which follows links. Confined ones refuse links.
        auto entry = confined_ ? entry_at(dir_fd, name) : entry_for(join(dir, name), name);
        if (!entry)
            continue;
        // An entry is dropped when it carries a hidden, system or folder bit missing from the
        // mask. Mask 0 lists plain files only, and DOS_ATTR_DIRECTORY adds folders but not dotted
        // names. Read-only and archive never exclude an entry.
        if ((entry->attributes & special) & ~attribute_mask)
            continue;
        out.push_back(std::move(*entry));
    }
    ::closedir(d);
    if (dir_fd >= 0)
        ::close(dir_fd);
    // Names sort by byte value, so upper-case names come before lower-case ones.
    std::sort(out.begin(), out.end(), [](const DirEntry& a, const DirEntry& b) { return a.name < b.name; });
    return out;
}

std::unique_ptr<Files> make_real_files()
{
    char buf[PATH_MAX];
    std::string cwd;
    if (::getcwd(buf, sizeof buf)) {
        // "/home/x" becomes "home\x" below the root "/". When getcwd fails, the current directory
        // is the root.
        for (const char* p = buf; *p; ++p)
            cwd += *p == '/' ? '\\' : *p;
        while (!cwd.empty() && cwd.front() == '\\')
            cwd.erase(cwd.begin());
    }
    return std::make_unique<Files>("/", cwd, false);
}

std::unique_ptr<Files> make_temp_files(bool confined)
{
    const char* tmp = std::getenv("TMPDIR");
    std::string templ = std::string(tmp && *tmp ? tmp : "/tmp") + "/hospital-files-XXXXXX";
    std::vector<char> buf(templ.begin(), templ.end());
    buf.push_back('\0');
    // mkdtemp replaces the X's in `buf` with the folder's name, which is why the path is copied
    // into writable memory with a terminator.
    if (!::mkdtemp(buf.data()))
        return nullptr;
    return std::make_unique<Files>(buf.data(), "", true, confined);
}

std::unique_ptr<Files> make_folder_files()
{
    char buf[PATH_MAX];
    if (!::getcwd(buf, sizeof buf))
        return nullptr;
    auto folder = std::make_unique<Files>(buf, "", false, true);
    // stat("") fails when the root could not be opened, and the object is then dropped.
    return folder->stat("") ? std::move(folder) : nullptr;
}

namespace {
std::unique_ptr<Files>& current_files()
{
    // Made empty on the first call and kept until exit.
    static std::unique_ptr<Files> f;
    return f;
}
} // namespace

Files& files()
{
    auto& f = current_files();
    // With no object set, or after set_files(nullptr), the real back end is made on first use.
    if (!f)
        f = make_real_files();
    return *f;
}

// The previous object is destroyed, which deletes an owned temporary root. A reference from an
// earlier files() call must not be used after this.
void set_files(std::unique_ptr<Files> f) { current_files() = std::move(f); }

} // namespace platform
