/*
 * Builds a sprite sheet's two byte streams and writes them to disk. make_sprite_sheet appends one
 * GaSprite record per input sprite to the tab stream, and appends each distinct encoded byte
 * string once to the dat stream. write_sprite_sheet saves both streams, optionally passing each
 * through rnc_pack first.
 */
#include "tools/datakit/sprite_sheet.h"

#include <map>
#include <string>

#include "library/spritesheet.h"
#include "tools/datakit/binary_file.h"
#include "tools/datakit/rnc_pack.h"

namespace datakit {

SheetFiles make_sprite_sheet(const std::vector<SheetSprite>& sprites)
{
    SheetFiles files;
    // The map is keyed by the whole encoded byte string, so identical sprites share one copy in
    // dat. try_emplace stores the current dat size as the offset only when the bytes are new.
    std::map<std::string, uint32_t> placed; // encoded bytes -> offset
    for (const SheetSprite& s : sprites) {
        // An empty sprite keeps offset 0 and adds nothing to dat.
        uint32_t offset = 0;
        if (!s.data.empty()) {
            auto [it, added] = placed.try_emplace(std::string(s.data.begin(), s.data.end()),
                                                  static_cast<uint32_t>(files.dat.size()));
            if (added)
                files.dat.insert(files.dat.end(), s.data.begin(), s.data.end());
            offset = it->second;
        }
        GaSprite record{offset, s.width, s.height};
        // The record's in-memory bytes are copied as they are, so its layout is the tab file's
        // format.
        const auto* bytes = reinterpret_cast<const uint8_t*>(&record);
        files.tab.insert(files.tab.end(), bytes, bytes + sizeof record);
    }
    return files;
}

bool write_sprite_sheet(const std::string& tab_host_path, const std::string& dat_host_path,
                        const std::vector<SheetSprite>& sprites, bool packed)
{
    const SheetFiles files = make_sprite_sheet(sprites);
    if (!packed)
        return write_binary_file(tab_host_path, files.tab) && write_binary_file(dat_host_path, files.dat);
    const auto tab = rnc_pack(files.tab);
    const auto dat = rnc_pack(files.dat);
    // If either pack fails, neither file is written. Otherwise a failure writing the tab file
    // skips the dat file.
    return tab && dat && write_binary_file(tab_host_path, *tab) && write_binary_file(dat_host_path, *dat);
}

} // namespace datakit
