/*
 * Reads source files from `src` and writes output files under `out`, packing them with RNC first
 * when asked. A sprite sheet turns into a .tab and a .dat file, both written through the same
 * path. Each failure throws std::runtime_error with the path in the message.
 */
#include "tools/datakit/data_set.h"

#include <stdexcept>

#include "tools/datakit/binary_file.h"
#include "tools/datakit/rnc_pack.h"

namespace datakit {

std::string DataSet::source_text(const std::string& relative) const
{
    const auto bytes = read_binary_file((src / relative).string());
    if (!bytes)
        throw std::runtime_error("cannot read " + (src / relative).string());
    // The file's bytes are copied unchanged, with no decoding of the text.
    return std::string(bytes->begin(), bytes->end());
}

void DataSet::write(const std::string& relative, std::span<const uint8_t> bytes, bool packed, int room) const
{
    const std::filesystem::path path = out / relative;
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    // Declared outside the `if` because `bytes` is pointed at this packed buffer, which has to
    // stay alive until the write.
    std::optional<std::vector<uint8_t>> stored;
    if (packed) {
        std::string why;
        stored = rnc_pack(bytes, &why, room);
        if (!stored)
            throw std::runtime_error("cannot pack " + relative + ": " + why);
        bytes = *stored;
    }
    // The directory error is checked only here, so a packing failure is reported before it.
    if (ec || !write_binary_file(path.string(), bytes))
        throw std::runtime_error("cannot write " + path.string());
}

void DataSet::write_sheet(const std::string& stem, const std::vector<SheetSprite>& sprites, bool packed) const
{
    const SheetFiles files = make_sprite_sheet(sprites);
    // Both halves use the same packing and the default room.
    write(stem + ".tab", files.tab, packed);
    write(stem + ".dat", files.dat, packed);
}

const GlyphSet& DataSet::font(const std::string& stem) const
{
    const auto it = fonts.find(stem);
    if (it == fonts.end())
        throw std::runtime_error("no font " + stem);
    return it->second;
}

} // namespace datakit
