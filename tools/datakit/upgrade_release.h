// What the upgrade installer carries, made from two releases of the game's
// files: the old and the new version table (checksum of each file as
// loaded, unpacked when RNC-packed; size on disk) and, for every row, the
// new release's file whole as an LZW patch block. Also the C++ source that
// builds them into the program, and the release trees written to disk.
#pragma once
#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "upgrader/release.h"

namespace datakit {

using ReleaseFile = std::optional<std::vector<uint8_t>>; // none: the release lacks the file
using ReleaseTree = std::array<ReleaseFile, VERSION_ROWS>;
using ReleaseNames = std::array<std::string, VERSION_ROWS>;

// The installer's own names, row by row.
ReleaseNames release_file_names();

struct UpgradeRelease {
    VersionTable old_table{};
    VersionTable new_table{};
    std::array<std::vector<uint8_t>, VERSION_ROWS> blocks;
    PatchBlocks patches{}; // over `blocks`
    const ReleaseData data{old_table, new_table, patches};

    UpgradeRelease() = default;
    UpgradeRelease(const UpgradeRelease&) = delete;
    UpgradeRelease& operator=(const UpgradeRelease&) = delete;
};

// The bytes a file loads as: unpacked when RNC-packed. Throws when packed
// data does not unpack.
std::vector<uint8_t> loaded_bytes(const std::vector<uint8_t>& on_disk);

// Tables and blocks from the two trees. The new tree has every row. Throws
// std::runtime_error for a missing new file, a name that does not fit its
// field, or a file larger than the installer's buffer.
void make_upgrade_release(const ReleaseTree& old_tree, const ReleaseTree& new_tree, const ReleaseNames& names,
                          UpgradeRelease& release);

// Writes the files of the tree under `dir`, each name's `\` a folder; false
// when one cannot be written.
bool write_release_tree(const std::filesystem::path& dir, const ReleaseTree& tree, const ReleaseNames& names);

// Loads every file the table names from under `dir` with the library's
// loader, as the installer does, and compares its checksum and size with
// the table's: "" when all agree, else what did not.
std::string check_release_tree(const std::filesystem::path& dir, const VersionTable& table);

// The program's source for release_data() over these tables and blocks.
std::string format_release_source(const UpgradeRelease& release);

} // namespace datakit
