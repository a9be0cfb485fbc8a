/*
 * Builds the old and new sample release trees file by file, then builds the upgrade release from
 * them and checks it. sample_release_tree picks a generator for each row: executable for the two
 * executable rows, version_file for row 71, and data_file for every other row. For the old tree it
 * skips the rows new_only marks, and it RNC-packs rows 2 to 15 before storing them.
 * make_sample_releases builds both trees and passes them to make_upgrade_release. It then decodes
 * each row's patch block as the installer does and compares the result against the new tree.
 */
#include "tools/datakit/sample_releases.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <string>

#include "tools/datakit/rnc_pack.h"
#include "upgrader/upgrader_state.h"

namespace datakit {

namespace {

using Bytes = std::vector<uint8_t>;

// Puts the release name into the generated text, so the same row differs between the two trees.
const char* release_name(bool new_release) { return new_release ? "Beta 5" : "Beta 4"; }

void append(Bytes& out, const std::string& text) { out.insert(out.end(), text.begin(), text.end()); }

// An executable's worth of bytes: a line naming the build and the release,
// its page number going up every 2 KB.
Bytes executable(uint32_t size, const char* build, bool new_release)
{
    Bytes b;
    // The extra room covers the last line, which may run past size before the resize at the end
    // cuts it back.
    b.reserve(size + 64);
    append(b, "MZ");
    // The page number rises once per 2048 bytes appended, and one line repeats within each page,
    // so the text compresses well.
    for (uint32_t page = 0; b.size() < size; ++page) {
        char line[96];
        std::snprintf(line, sizeof line, "Sanaveld %s build, release %s, page %05u.\r\n", build,
                      release_name(new_release), page);
        const size_t page_end = b.size() + 2048;
        while (b.size() < page_end && b.size() < size)
            append(b, line);
    }
    b.resize(size);
    return b;
}

// A data file of text lines, its values from a small generator seeded by
// the row and the release.
Bytes data_file(int row, const std::string& name, bool new_release)
{
    // The seed depends on the row and the release, so every run produces the same values, while
    // the two releases start from different seeds.
    uint32_t seed = static_cast<uint32_t>(row) * 2654435761u + (new_release ? 977u : 131u);
    const auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return seed >> 16;
    };
    Bytes b;
    append(b, "#Sanaveld " + name + ", release " + release_name(new_release) + "\r\n");
    // Gives 40 to 199 lines; row 5, for example, gets 40 + 185 % 160 = 65 lines in the old release
    // and 40 + 196 % 160 = 76 in the new.
    const int lines = 40 + static_cast<int>((static_cast<uint32_t>(row) * 37u + (new_release ? 11u : 0u)) % 160u);
    for (int i = 0; i < lines; ++i) {
        char line[64];
        std::snprintf(line, sizeof line, "%04d %5u %5u %3u\r\n", i, next() % 20000, next() % 3000, next() % 100);
        append(b, line);
    }
    return b;
}

// The version file: a mark, the release number and the number of files.
Bytes version_file(bool new_release)
{
    // The release number sits at byte 6 and the four little-endian bytes of the file count follow
    // at byte 8, making a 12-byte file.
    Bytes b = {'V', 'E', 'R', '0', '0', 'V', static_cast<uint8_t>(new_release ? 5 : 4), 0};
    const uint32_t files = VERSION_ROWS;
    for (int i = 0; i < 4; ++i)
        b.push_back(static_cast<uint8_t>(files >> (8 * i)));
    return b;
}

// The old tree leaves these rows unset; the new tree has every row.
bool new_only(int row) { return (row >= 16 && row <= 41) || row == 70 || row == 71; }
bool packed_on_disk(int row) { return row >= 2 && row <= 15; }

} // namespace

ReleaseTree sample_release_tree(bool new_release)
{
    ReleaseTree tree;
    const ReleaseNames names = release_file_names();
    for (int row = 0; row < VERSION_ROWS; ++row) {
        if (new_only(row) && !new_release)
            continue;
        Bytes bytes;
        if (row == ROW_WINDOWS_EXECUTABLE)
            bytes = executable(new_release ? NEW_WINDOWS_EXECUTABLE_SIZE : OLD_WINDOWS_EXECUTABLE_SIZE, "Windows 95",
                               new_release);
        else if (row == ROW_DOS_EXECUTABLE)
            bytes = executable(new_release ? NEW_DOS_EXECUTABLE_SIZE : OLD_DOS_EXECUTABLE_SIZE, "DOS", new_release);
        else if (row == 71)
            bytes = version_file(new_release);
        else
            bytes = data_file(row, names[row], new_release);
        // Packing uses the default 255-byte leeway limit; a file that cannot be packed stops the
        // build with its name and the packer's reason.
        if (packed_on_disk(row)) {
            std::string why;
            const auto packed = rnc_pack(bytes, &why);
            if (!packed)
                throw std::runtime_error(names[row] + ": " + why);
            bytes = *packed;
        }
        tree[row] = std::move(bytes);
    }
    return tree;
}

void make_sample_releases(ReleaseTree& old_tree, ReleaseTree& new_tree, UpgradeRelease& release)
{
    old_tree = sample_release_tree(false);
    new_tree = sample_release_tree(true);
    make_upgrade_release(old_tree, new_tree, release_file_names(), release);
    // One output buffer and one workspace serve every row, and each decode overwrites them.
    std::vector<uint8_t> out(FILE_BUFFER_SIZE);
    std::vector<uint8_t> workspace(lzw_decode_workspace_size());
    for (int row = 0; row < VERSION_ROWS; ++row) {
        const VersionRecord& o = release.old_table[row];
        const VersionRecord& n = release.new_table[row];
        // Rows absent from the old release carry VERSION_ABSENT and skip this check; every other
        // row must change in checksum or size.
        if (o.version_id != VERSION_ABSENT && o.checksum == n.checksum && o.size == n.size)
            throw std::runtime_error(std::string(n.name) + " is the same in both releases");
        // As the installer will decode it.
        const uint32_t size = lzw_decode(release.patches[row], out.data(), FILE_BUFFER_SIZE, workspace.data());
        // The size is matched first, so the comparison reads only as many bytes as the new file
        // holds.
        if (size != n.size || !std::equal(out.begin(), out.begin() + size, new_tree[row]->begin()))
            throw std::runtime_error(std::string(n.name) + ": its patch block does not decode to the file");
    }
}

} // namespace datakit
