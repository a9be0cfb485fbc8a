/*
 * Builds what the upgrade installer carries from an old and a new release tree: a version record
 * per row for each tree and the new file LZW-packed as that row's block. make_upgrade_release
 * fills an UpgradeRelease whose patch entries point into its own block vectors, so the blocks must
 * not change once it returns. format_release_source turns that filled release into C++ source.
 * write_release_tree and check_release_tree put a tree on disk and read it back through the
 * library loader against a table.
 */
#include "tools/datakit/upgrade_release.h"

#include <cstdio>
#include <cstring>
#include <stdexcept>

#include "library/files.h"
#include "library/rnc.h"
#include "tools/datakit/binary_file.h"
#include "tools/datakit/lzw_pack.h"
#include "upgrader/upgrader_state.h"

namespace datakit {

namespace {

// The name must be non-empty and shorter than its field, so the zeroed record keeps a terminating
// zero after the copy. Both the size on disk and the unpacked size must fit the installer's
// buffer. The checksum is taken over the loaded (unpacked) bytes, but the recorded size is the
// on-disk size.
VersionRecord record(const std::string& name, const std::vector<uint8_t>& on_disk, int32_t version_id)
{
    if (name.empty() || name.size() >= VERSION_NAME_SIZE)
        throw std::runtime_error("the name \"" + name + "\" does not fit a version record");
    if (on_disk.size() > FILE_BUFFER_SIZE)
        throw std::runtime_error(name + " is larger than the installer's file buffer");
    const std::vector<uint8_t> loaded = loaded_bytes(on_disk);
    if (loaded.size() > FILE_BUFFER_SIZE)
        throw std::runtime_error(name + " unpacks to more than the installer's file buffer");
    VersionRecord r{};
    std::memcpy(r.name, name.data(), name.size());
    r.checksum = checksum(loaded.data(), static_cast<uint32_t>(loaded.size()));
    r.size = static_cast<uint32_t>(on_disk.size());
    r.version_id = version_id;
    return r;
}

// A C++ string literal of any bytes: three-digit octal escapes cannot run
// into the character after them.
void append_literal(std::string& out, const std::vector<uint8_t>& bytes)
{
    constexpr size_t PER_LINE = 32;
    // The `i == 0` term makes an empty file still emit one empty literal, so the generated array
    // declaration stays valid; otherwise each line carries up to 32 bytes.
    for (size_t i = 0; i < bytes.size() || i == 0; i += PER_LINE) {
        out += "    \"";
        for (size_t j = i; j < bytes.size() && j < i + PER_LINE; ++j) {
            char escape[5];
            // Every byte becomes exactly three octal digits (255 is \377), so the escape plus its
            // terminator fits in five chars, and a following digit can never be read as part of
            // it.
            std::snprintf(escape, sizeof escape, "\\%03o", bytes[j]);
            out += escape;
        }
        out += "\"\n";
    }
}

void append_table(std::string& out, const char* name, const VersionTable& table)
{
    out += "const VersionTable ";
    out += name;
    out += " = {{\n";
    for (const VersionRecord& r : table) {
        std::string quoted;
        // Copies up to the terminator or the field's end, doubling each backslash, since row names
        // use '\' between folders.
        for (const char* c = r.name; *c && c < r.name + VERSION_NAME_SIZE; ++c)
            quoted += *c == '\\' ? std::string("\\\\") : std::string(1, *c);
        char row[300];
        // Checksum as eight hex digits and size as unsigned, both with a `u` suffix so the
        // generated initialisers stay unsigned.
        std::snprintf(row, sizeof row, "    {\"%s\", 0x%08xu, %uu, %d},\n", quoted.c_str(), r.checksum, r.size,
                      r.version_id);
        out += row;
    }
    out += "}};\n\n";
}

} // namespace

ReleaseNames release_file_names()
{
    ReleaseNames names;
    for (int row = 0; row < VERSION_ROWS; ++row)
        names[row] = release_file_name(row);
    return names;
}

std::vector<uint8_t> loaded_bytes(const std::vector<uint8_t>& on_disk)
{
    const uint32_t length = static_cast<uint32_t>(on_disk.size());
    // A file that is not RNC-packed loads as its own bytes.
    if (!GaRncIsPacked(on_disk.data(), length))
        return on_disk;
    GaRncHeader h{};
    if (!GaRncReadHeader(on_disk.data(), length, &h))
        throw std::runtime_error("a packed file whose header is cut short");
    // The output buffer is the header's unpacked size plus its leeway; it is then cut to the count
    // the unpacker returns, and a negative count is reported with the library's error text.
    std::vector<uint8_t> out(size_t{h.unpacked_size} + h.leeway);
    const int32_t n = GaRncUnpackChecked(on_disk.data(), length, out.data(), static_cast<uint32_t>(out.size()));
    if (n < 0)
        throw std::runtime_error(std::string("packed data that does not unpack: ") + GaRncErrorText(n));
    out.resize(static_cast<size_t>(n));
    return out;
}

void make_upgrade_release(const ReleaseTree& old_tree, const ReleaseTree& new_tree, const ReleaseNames& names,
                          UpgradeRelease& release)
{
    for (int row = 0; row < VERSION_ROWS; ++row) {
        // Every row of the new tree is required; only the old tree may lack files.
        if (!new_tree[row])
            throw std::runtime_error("the new release lacks " + names[row]);
        release.new_table[row] = record(names[row], *new_tree[row], VERSION_NEW);
        if (old_tree[row]) {
            release.old_table[row] = record(names[row], *old_tree[row], VERSION_OLD);
        } else {
            // An absent old file gets a record holding only its name and VERSION_ABSENT, with zero
            // checksum and size. The name already passed record() for the new row, so it fits the
            // field.
            release.old_table[row] = VersionRecord{};
            std::memcpy(release.old_table[row].name, names[row].data(), names[row].size());
            release.old_table[row].version_id = VERSION_ABSENT;
        }
        release.blocks[row] = lzw_pack(*new_tree[row]);
        // The patch entry points at the block's heap data, valid only while blocks[row] is not
        // resized or replaced; UpgradeRelease forbids copying so these pointers and `data` stay
        // with their owner.
        release.patches[row] = {release.blocks[row].data(), static_cast<uint32_t>(release.blocks[row].size())};
    }
}

bool write_release_tree(const std::filesystem::path& dir, const ReleaseTree& tree, const ReleaseNames& names)
{
    for (int row = 0; row < VERSION_ROWS; ++row) {
        // Rows the tree lacks are not written.
        if (!tree[row])
            continue;
        std::string relative = names[row];
        for (char& c : relative)
            c = c == '\\' ? '/' : c;
        const std::filesystem::path path = dir / relative;
        std::error_code ec;
        // Parent folders are made first; a failure there or in the write returns false at once,
        // leaving earlier files written.
        std::filesystem::create_directories(path.parent_path(), ec);
        if (ec || !write_binary_file(path.string(), *tree[row]))
            return false;
    }
    return true;
}

std::string check_release_tree(const std::filesystem::path& dir, const VersionTable& table)
{
    // One buffer is reused for every file, each loaded into it from the start.
    std::vector<uint8_t> buffer(FILE_BUFFER_ROOM);
    for (const VersionRecord& r : table) {
        if (r.version_id == VERSION_ABSENT)
            continue;
        const std::string path = (dir / r.name).string();
        // A negative result means the file did not load; the checksum then covers only the bytes
        // the loader returned, and the size compared is the length on disk.
        const int loaded = GaFileLoadAt(path.c_str(), buffer.data(), FILE_BUFFER_ROOM);
        if (loaded < 0)
            return std::string(r.name) + " does not load";
        if (checksum(buffer.data(), static_cast<uint32_t>(loaded)) != r.checksum ||
            GaFileLength(path.c_str()) != static_cast<int>(r.size))
            return std::string(r.name) + " differs from its version record";
    }
    // Reports only the first file that disagrees; the empty string means every present file
    // matched.
    return "";
}

std::string format_release_source(const UpgradeRelease& release)
{
    std::string out = "// The releases the upgrade installer carries, generated by makedata from\n"
                      "// its two release trees.\n"
                      "#include \"upgrader/release.h\"\n\nnamespace {\n\n";
    append_table(out, "OLD_TABLE", release.old_table);
    append_table(out, "NEW_TABLE", release.new_table);
    for (int row = 0; row < VERSION_ROWS; ++row) {
        out += "const uint8_t BLOCK_" + std::to_string(row) + "[] =\n";
        append_literal(out, release.blocks[row]);
        out += "    ;\n";
    }
    out += "\nconst PatchBlocks PATCHES = {{\n";
    for (int row = 0; row < VERSION_ROWS; ++row)
        out += "    {BLOCK_" + std::to_string(row) + ", sizeof BLOCK_" + std::to_string(row) + " - 1},\n";
    // The tables and blocks stay in an unnamed namespace of the generated file; release_data() is
    // its only outside name.
    out += "}};\n\nconst ReleaseData RELEASE = {OLD_TABLE, NEW_TABLE, PATCHES};\n\n} // namespace\n\n"
           "const ReleaseData& release_data() { return RELEASE; }\n";
    return out;
}

} // namespace datakit
