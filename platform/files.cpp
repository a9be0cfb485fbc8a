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
    if (dir.empty() || dir.back() == '/')
        return dir + name;
    return dir + "/" + name;
}

DateTime local_time(time_t t)
{
    std::tm tm{};
    localtime_r(&t, &tm);
    return DateTime{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_wday, tm.tm_hour, tm.tm_min, tm.tm_sec, 0};
}

std::optional<DirEntry> entry_for(const std::string& host, const std::string& name)
{
    struct stat st {};
    if (::stat(host.c_str(), &st) != 0)
        return std::nullopt;
    DirEntry e;
    e.name = name;
    e.attributes = 0;
    if (S_ISDIR(st.st_mode))
        e.attributes |= DOS_ATTR_DIRECTORY;
    else
        e.attributes |= DOS_ATTR_ARCHIVE;
    if (::access(host.c_str(), W_OK) != 0)
        e.attributes |= DOS_ATTR_READ_ONLY;
    if (!name.empty() && name[0] == '.')
        e.attributes |= DOS_ATTR_HIDDEN;
    e.size = S_ISDIR(st.st_mode) ? 0 : static_cast<uint32_t>(std::min<off_t>(st.st_size, UINT32_MAX));
    e.modified = local_time(st.st_mtime);
    return e;
}

// One part (name or extension) of a DOS wildcard match.
bool match_part(std::string_view pattern, std::string_view name)
{
    size_t i = 0;
    for (; i < pattern.size(); ++i) {
        char p = pattern[i];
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
    return i == name.size();
}

void split_ext(std::string_view s, std::string_view& base, std::string_view& ext)
{
    size_t dot = s.rfind('.');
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
    return match_part(pb, nb) && match_part(pe, ne);
}

Files::Files(std::string root, std::string cwd, bool owns_root)
    : root_(std::move(root)), owns_root_(owns_root)
{
    change_dir("\\" + cwd);
}

Files::~Files()
{
    if (owns_root_) {
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
}

std::vector<std::string> Files::components(std::string_view path) const
{
    std::vector<std::string> parts;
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
        if (DIR* d = ::opendir(cur.c_str())) {
            bool exact = false;
            std::string nocase;
            while (dirent* e = ::readdir(d)) {
                std::string_view n = e->d_name;
                if (n == part) {
                    exact = true;
                    break;
                }
                if (nocase.empty() && equal_nocase(n, part))
                    nocase = n;
            }
            ::closedir(d);
            if (!exact && !nocase.empty())
                found = nocase;
        }
        if (on_disk)
            on_disk->push_back(found);
        cur = join(cur, found);
    }
    return cur;
}

std::string Files::host_path(std::string_view dos_path) const { return resolve(components(dos_path)); }

std::optional<std::string> Files::host_path_checked(std::string_view dos_dir, std::string_view name) const
{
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
    std::string host = host_path(dos_path);
    int flags = O_CLOEXEC;
    switch (mode) {
    case OpenMode::read_only: flags |= O_RDONLY; break;
    case OpenMode::read_write: flags |= O_RDWR; break;
    case OpenMode::create_read_write: flags |= O_RDWR | O_CREAT; break;
    case OpenMode::create_truncate_read_write: flags |= O_RDWR | O_CREAT | O_TRUNC; break;
    }
    int fd = ::open(host.c_str(), flags, 0644);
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
    int whence = origin == 0 ? SEEK_SET : origin == 1 ? SEEK_CUR : origin == 2 ? SEEK_END : -1;
    if (whence < 0)
        return -1;
    off_t r = ::lseek(handle, offset, whence);
    return r < 0 ? -1 : static_cast<int64_t>(r);
}

std::optional<DirEntry> Files::stat(std::string_view dos_path) const
{
    auto parts = components(dos_path);
    if (parts.empty())
        return entry_for(root_, "");
    return entry_for(resolve(parts), parts.back());
}

bool Files::rename(std::string_view from, std::string_view to)
{
    return ::rename(host_path(from).c_str(), host_path(to).c_str()) == 0;
}

bool Files::remove(std::string_view dos_path) { return ::unlink(host_path(dos_path).c_str()) == 0; }

bool Files::make_dir(std::string_view dos_path) { return ::mkdir(host_path(dos_path).c_str(), 0755) == 0; }

bool Files::remove_dir(std::string_view dos_path) { return ::rmdir(host_path(dos_path).c_str()) == 0; }

bool Files::change_dir(std::string_view dos_path)
{
    auto parts = components(dos_path);
    std::vector<std::string> names;
    std::string host = resolve(parts, &names);
    struct stat st {};
    if (::stat(host.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        return false;
    // Keep the names as they are on disk.
    std::string cwd;
    for (const auto& name : names) {
        if (!cwd.empty())
            cwd += '\\';
        cwd += name;
    }
    cwd_ = cwd;
    return true;
}

std::vector<DirEntry> Files::find(std::string_view dos_pattern, uint8_t attribute_mask) const
{
    std::vector<DirEntry> out;
    auto parts = components(dos_pattern);
    if (parts.empty())
        return out;
    std::string pattern = parts.back();
    parts.pop_back();
    std::string dir = resolve(parts);
    DIR* d = ::opendir(dir.c_str());
    if (!d)
        return out;
    const uint8_t special = DOS_ATTR_HIDDEN | DOS_ATTR_SYSTEM | DOS_ATTR_DIRECTORY;
    while (dirent* e = ::readdir(d)) {
        std::string name = e->d_name;
        if (name == "." || name == ".." || !dos_wildcard_match(pattern, name))
            continue;
        auto entry = entry_for(join(dir, name), name);
        if (!entry)
            continue;
        if ((entry->attributes & special) & ~attribute_mask)
            continue;
        out.push_back(std::move(*entry));
    }
    ::closedir(d);
    std::sort(out.begin(), out.end(), [](const DirEntry& a, const DirEntry& b) { return a.name < b.name; });
    return out;
}

std::unique_ptr<Files> make_real_files()
{
    char buf[PATH_MAX];
    std::string cwd;
    if (::getcwd(buf, sizeof buf)) {
        for (const char* p = buf; *p; ++p)
            cwd += *p == '/' ? '\\' : *p;
        while (!cwd.empty() && cwd.front() == '\\')
            cwd.erase(cwd.begin());
    }
    return std::make_unique<Files>("/", cwd, false);
}

std::unique_ptr<Files> make_temp_files()
{
    const char* tmp = std::getenv("TMPDIR");
    std::string templ = std::string(tmp && *tmp ? tmp : "/tmp") + "/hospital-files-XXXXXX";
    std::vector<char> buf(templ.begin(), templ.end());
    buf.push_back('\0');
    if (!::mkdtemp(buf.data()))
        return nullptr;
    return std::make_unique<Files>(buf.data(), "", true);
}

namespace {
std::unique_ptr<Files>& current_files()
{
    static std::unique_ptr<Files> f;
    return f;
}
} // namespace

Files& files()
{
    auto& f = current_files();
    if (!f)
        f = make_real_files();
    return *f;
}

void set_files(std::unique_ptr<Files> f) { current_files() = std::move(f); }

} // namespace platform
