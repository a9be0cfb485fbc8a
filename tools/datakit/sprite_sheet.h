// Writer of sprite sheets: the .tab file of 6-byte GaSprite records (offset
// of the pixel data in the .dat file, width, height) and the .dat file of
// the sprites' encoded pixel rows, one after another.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace datakit {

struct SheetSprite {
    uint8_t width = 0;
    uint8_t height = 0;
    std::vector<uint8_t> data; // encoded rows, in the sheet's run encoding
};

struct SheetFiles {
    std::vector<uint8_t> tab;
    std::vector<uint8_t> dat;
};

// Sprites with the same encoded bytes share them in the .dat file.
SheetFiles make_sprite_sheet(const std::vector<SheetSprite>& sprites);

// Writes X.tab and X.dat; `packed` RNC-packs both. False when a file cannot
// be written or packed.
bool write_sprite_sheet(const std::string& tab_host_path, const std::string& dat_host_path,
                        const std::vector<SheetSprite>& sprites, bool packed = false);

} // namespace datakit
