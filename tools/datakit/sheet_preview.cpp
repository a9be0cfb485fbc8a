/*
 * Renders a sprite sheet, or a raw full-screen picture, into an indexed image and writes it as an
 * 8-bit BMP for viewing. preview_command finds the .tab and .dat files beside the given path and a
 * palette. Raw 640×480 or 320×200 data with no table becomes the page directly. Otherwise the
 * sprites are laid out in a labelled grid and drawn through the library's screen and sprite-sheet
 * code, pointed at the page's pixels. plain_runs_valid and fill_runs_valid walk a sprite's encoded
 * rows without drawing, to choose the sheet's run format and to guard each draw.
 */
#include "tools/datakit/sheet_preview.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "library/debugfont.h"
#include "library/files.h"
#include "library/screen.h"
#include "library/sprite_fill_runs.h"
#include "library/sprite_plain_runs.h"
#include "library/spritesheet.h"
#include "platform/byte_order.h"
#include "tools/datakit/binary_file.h"

namespace datakit {

namespace {

namespace fs = std::filesystem;

// A file as the game loads it (unpacked when packed); empty when missing.
std::vector<uint8_t> load(const std::string& path)
{
    // The buffer keeps 256 bytes beyond the unpacked length, covering the at most 255-byte leeway
    // the packer allows; the load must return exactly that length.
    const int length = GaFileLengthRnc(path.c_str());
    if (length <= 0)
        return {};
    std::vector<uint8_t> bytes(static_cast<size_t>(length) + 256);
    if (GaFileLoadAt(path.c_str(), bytes.data(), static_cast<uint32_t>(bytes.size())) != length)
        return {};
    bytes.resize(static_cast<size_t>(length));
    return bytes;
}

constexpr uint8_t LABEL_COLOUR = 1;
constexpr uint8_t CELL_COLOUR = 110; // a mid panel shade: transparency shows against it
constexpr uint8_t PAGE_COLOUR = 106;

} // namespace

std::vector<uint8_t> make_bmp(const IndexedImage& image, const uint8_t* palette)
{
    // Rows are padded to a multiple of 4 bytes: a width of 13 gives a stride of 16.
    const uint32_t stride = (static_cast<uint32_t>(image.width) + 3) & ~3u;
    // 14-byte file header, 40-byte info header, then 256 four-byte palette entries: 1078 bytes.
    const uint32_t data_offset = 14 + 40 + 1024;
    std::vector<uint8_t> out;
    out.push_back('B');
    out.push_back('M');
    append_le32(out, data_offset + stride * static_cast<uint32_t>(image.height));
    append_le32(out, 0);
    append_le32(out, data_offset);
    append_le32(out, 40);
    append_le32(out, static_cast<uint32_t>(image.width));
    append_le32(out, static_cast<uint32_t>(image.height));
    append_le16(out, 1);
    append_le16(out, 8);
    append_le32(out, 0);
    append_le32(out, stride * static_cast<uint32_t>(image.height));
    // The horizontal and vertical resolution fields.
    append_le32(out, 2835);
    append_le32(out, 2835);
    append_le32(out, 256);
    append_le32(out, 0);
    // BMP palette entries go blue, green, red, then a zero byte.
    for (int i = 0; i < 256; ++i) {
        // 6-bit components widened to 8 bits (63 becomes 255).
        out.push_back(static_cast<uint8_t>(palette[3 * i + 2] << 2 | palette[3 * i + 2] >> 4));
        out.push_back(static_cast<uint8_t>(palette[3 * i + 1] << 2 | palette[3 * i + 1] >> 4));
        out.push_back(static_cast<uint8_t>(palette[3 * i] << 2 | palette[3 * i] >> 4));
        out.push_back(0);
    }
    // A positive height means bottom-up rows, so the last image row is written first.
    for (int y = image.height - 1; y >= 0; --y) {
        for (int x = 0; x < image.width; ++x)
            out.push_back(image.at(x, y));
        for (uint32_t x = static_cast<uint32_t>(image.width); x < stride; ++x)
            out.push_back(0);
    }
    return out;
}

// Each row is a series of codes ending in 0. A code below 128 is followed by that many pixel
// bytes; a code of 128 or above covers 256 − code pixels with no bytes following, so 0xFE covers
// 2. Validation fails when a row covers more than width or the data ends early; used receives the
// bytes consumed.
bool plain_runs_valid(const uint8_t* data, const uint8_t* end, int width, int height, size_t* used)
{
    const uint8_t* p = data;
    for (int row = 0; row < height; ++row) {
        int covered = 0;
        for (;;) {
            if (p >= end)
                return false;
            const uint8_t b = *p++;
            if (b == 0)
                break;
            if (b < 128) {
                if (end - p < b)
                    return false;
                p += b;
                covered += b;
            } else {
                covered += 256 - b;
            }
            if (covered > width)
                return false;
        }
    }
    if (used)
        *used = static_cast<size_t>(p - data);
    return true;
}

// Codes 1–63 are followed by that many bytes; 64–127 take one byte for (b & 63) + 4 pixels, so
// 0x45 gives 9; 128–191 cover b & 63 pixels with no bytes; 192–254 take one byte for (b & 63) + 68
// pixels.
bool fill_runs_valid(const uint8_t* data, const uint8_t* end, int width, int height, size_t* used)
{
    const uint8_t* p = data;
    for (int row = 0; row < height; ++row) {
        int covered = 0;
        for (;;) {
            if (p >= end)
                return false;
            const uint8_t b = *p++;
            int operands = 0, pixels = 0;
            if (b == 0)
                break;
            if (b < 64) {
                operands = b;
                pixels = b;
            } else if (b < 128) {
                operands = 1;
                pixels = (b & 63) + 4;
            } else if (b < 192) {
                pixels = b & 63;
            } else if (b < 255) {
                operands = 1;
                pixels = (b & 63) + 68;
            } else {
                // Code 255 takes two bytes, the first being its pixel count, which must be at
                // least 3.
                if (end - p < 2 || p[0] < 3)
                    return false;
                pixels = p[0];
                operands = 2;
            }
            if (end - p < operands)
                return false;
            p += operands;
            covered += pixels;
            if (covered > width)
                return false;
        }
    }
    if (used)
        *used = static_cast<size_t>(p - data);
    return true;
}

int preview_command(int argc, char** argv)
{
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: makedata preview SHEET OUT.bmp [PALETTE]\n");
        return 2;
    }
    // The extension is dropped, so a path to either the .tab or the .dat finds the same pair.
    fs::path stem = argv[0];
    stem.replace_extension();
    const std::string tab_path = stem.string() + ".tab", dat_path = stem.string() + ".dat";
    // The palette: given, the picture's own, or the game palette of the
    // data set the sheet lies in.
    std::vector<uint8_t> palette;
    // The first candidate that loads with exactly 768 bytes wins; the empty path stands in when no
    // palette is given. For "set/sprites/x", the last candidate is "set/data/mpalette.dat".
    for (const fs::path& candidate :
         {argc == 3 ? fs::path(argv[2]) : fs::path(), fs::path(stem.string() + ".pal"),
          stem.parent_path().parent_path() / "data" / "mpalette.dat"})
        if (!candidate.empty() && (palette = load(candidate.string())).size() == 768)
            break;
    if (palette.size() != 768) {
        std::fprintf(stderr, "makedata: no palette for %s (give one)\n", argv[0]);
        return 1;
    }
    const std::vector<uint8_t> tab = load(tab_path);
    std::vector<uint8_t> dat = load(dat_path);
    IndexedImage page;
    // With no table, a .dat of exactly one full-screen size is shown as a raw picture.
    if (tab.empty() && (dat.size() == 640 * 480 || dat.size() == 320 * 200)) {
        page = IndexedImage(dat.size() == 640 * 480 ? 640 : 320, dat.size() == 640 * 480 ? 480 : 200);
        page.pixels = dat;
    } else {
        if (tab.size() < sizeof(GaSprite) || dat.empty()) {
            std::fprintf(stderr, "makedata: cannot load the sheet %s\n", stem.c_str());
            return 1;
        }
        // The table is read as whole GaSprite records; trailing bytes short of a record are
        // ignored.
        std::vector<GaSprite> sprites(tab.size() / sizeof(GaSprite));
        std::memcpy(sprites.data(), tab.data(), sprites.size() * sizeof(GaSprite));
        // Plain runs unless some sprite's data only reads as fill runs.
        bool plain = true;
        // A single sprite that fails switches the whole sheet to fill runs; sprites whose data
        // offset lies past the .dat are not tested.
        for (const GaSprite& s : sprites)
            if (s.width && s.height && s.data < dat.size() &&
                !plain_runs_valid(dat.data() + s.data, dat.data() + dat.size(), s.width, s.height))
                plain = false;
        // Cells are at least 24×8 and 4 pixels larger than the largest sprite in each direction.
        int cell_w = 24, cell_h = 8;
        for (const GaSprite& s : sprites) {
            cell_w = std::max(cell_w, s.width + 4);
            cell_h = std::max(cell_h, s.height + 4);
        }
        const int label_h = 9;
        // Columns fit within 1024 pixels, with at least 1 and no more than the sprite count: cells
        // 100 wide with 30 sprites give 10 columns and 3 rows.
        const int columns = std::max(1, std::min(static_cast<int>(sprites.size()), 1024 / cell_w));
        const int rows = (static_cast<int>(sprites.size()) + columns - 1) / columns;
        page = IndexedImage(columns * cell_w + 4, rows * (cell_h + label_h) + 4, PAGE_COLOUR);
        // The library draws into screen.work_buffer, so after resetting its state it is pointed at
        // the page with a window covering the whole page before the sheet is set up.
        GaScreenStateReset();
        GaSpriteSheetStateReset();
        GaScreen& screen = ga_screen();
        screen.work_buffer = page.pixels.data();
        screen.buffer_width = page.width;
        screen.buffer_height = page.height;
        GaScreenSetGraphicsWindow(0, 0, page.width, page.height);
        GaSpriteSheetSetup(sprites.data(), sprites.data() + sprites.size(), dat.data(), dat.data() + dat.size());
        for (size_t i = 0; i < sprites.size(); ++i) {
            const int x = 2 + static_cast<int>(i) % columns * cell_w;
            const int y = 2 + static_cast<int>(i) / columns * (cell_h + label_h);
            GaDebugTextDraw(x + 1, y + 1, std::to_string(i).c_str(), LABEL_COLOUR);
            // Fills the cell background below the label, leaving a 2-pixel gap to the next cell.
            for (int yy = 0; yy < cell_h - 2; ++yy)
                std::memset(&page.pixels[static_cast<size_t>(y + label_h + yy) * page.width + x], CELL_COLOUR,
                            static_cast<size_t>(cell_w - 2));
            const GaSprite& s = sprites[i];
            if (!s.width || !s.height)
                continue;
            // In fill mode, a sprite is drawn only if its own data validates; otherwise its cell
            // stays blank.
            if (plain)
                GaSpriteDraw(x + 1, y + label_h + 1, &s);
            else if (s.data < dat.size() &&
                     fill_runs_valid(dat.data() + s.data, dat.data() + dat.size(), s.width, s.height))
                GaSpriteDrawFillRuns(x + 1, y + label_h + 1, &s);
        }
        // Undoes the setup while sprites, dat and page still exist.
        GaSpriteSheetReset(sprites.data(), sprites.data() + sprites.size(), dat.data());
        GaScreenStateReset();
        std::printf("%s: %zu sprites, %s runs\n", stem.c_str(), sprites.size(), plain ? "plain" : "fill");
    }
    // Small pages are doubled so that the pixels can be seen.
    if (page.width < 640 && page.height < 480) {
        // Doubles each pixel: 320×200 becomes 640×400, while a 640×480 page stays as it is.
        IndexedImage big(page.width * 2, page.height * 2);
        for (int y = 0; y < big.height; ++y)
            for (int x = 0; x < big.width; ++x)
                big.at(x, y) = page.at(x / 2, y / 2);
        page = std::move(big);
    }
    if (!write_binary_file(argv[1], make_bmp(page, palette.data()))) {
        std::fprintf(stderr, "makedata: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}

} // namespace datakit
