/*
 * Turns indexed images into the byte streams of the two sprite encodings. check validates the
 * size, and row_end drops each row's trailing transparent pixels. stretch measures runs that
 * either encoder splits into count bytes, and every row ends with a 0 byte. The sprite builders
 * pair a stream with its width and height.
 */
#include "tools/datakit/sprite_runs.h"

#include <algorithm>
#include <stdexcept>

namespace datakit {

namespace {

void check(const IndexedImage& image)
{
    // Limits both sides to 255 so the sizes fit the sheet's byte fields, and requires exactly
    // width * height pixels so at() stays in range.
    if (image.width < 0 || image.height < 0 || image.width > 255 || image.height > 255 ||
        image.pixels.size() != static_cast<size_t>(image.width) * image.height)
        throw std::invalid_argument("sprite image: size out of range");
}

// The end of the row's last opaque pixel (0 for a fully transparent row).
int row_end(const IndexedImage& image, int y, uint8_t transparent)
{
    int end = image.width;
    while (end > 0 && image.at(end - 1, y) == transparent)
        --end;
    return end;
}

// The length of the stretch starting at x whose pixels all pass `same`.
template <class Same>
int stretch(const IndexedImage& image, int x, int y, int end, Same same)
{
    int n = 0;
    while (x + n < end && same(image.at(x + n, y)))
        ++n;
    return n;
}

} // namespace

std::vector<uint8_t> encode_plain_runs(const IndexedImage& image, uint8_t transparent)
{
    check(image);
    std::vector<uint8_t> out;
    for (int y = 0; y < image.height; ++y) {
        const int end = row_end(image, y, transparent);
        for (int x = 0; x < end;) {
            if (image.at(x, y) == transparent) {
                // A skip is stored as 256 - s, in 128 to 255, because 0 ends a row and 1 to 127
                // are literal counts. For example, 130 transparent pixels give 0x80 (128) and then
                // 0xFE (2).
                for (int n = stretch(image, x, y, end, [&](uint8_t c) { return c == transparent; }); n > 0;) {
                    const int s = std::min(n, 128);
                    out.push_back(static_cast<uint8_t>(256 - s));
                    x += s;
                    n -= s;
                }
            } else {
                for (int n = stretch(image, x, y, end, [&](uint8_t c) { return c != transparent; }); n > 0;) {
                    // A literal is its count byte, 1 to 127, followed by that many pixels.
                    const int s = std::min(n, 127);
                    out.push_back(static_cast<uint8_t>(s));
                    for (int i = 0; i < s; ++i)
                        out.push_back(image.at(x + i, y));
                    x += s;
                    n -= s;
                }
            }
        }
        // A fully transparent row encodes as this single 0.
        out.push_back(0);
    }
    return out;
}

std::vector<uint8_t> encode_fill_runs(const IndexedImage& image, uint8_t transparent)
{
    check(image);
    std::vector<uint8_t> out;
    std::vector<uint8_t> literal;
    // Splits the pending literal pixels into chunks of at most 63, each led by a count byte from 1
    // to 63.
    const auto flush = [&] {
        for (size_t i = 0; i < literal.size(); i += 63) {
            const size_t n = std::min<size_t>(literal.size() - i, 63);
            out.push_back(static_cast<uint8_t>(n));
            for (size_t k = 0; k < n; ++k)
                out.push_back(literal[i + k]);
        }
        literal.clear();
    };
    for (int y = 0; y < image.height; ++y) {
        const int end = row_end(image, y, transparent);
        for (int x = 0; x < end;) {
            const uint8_t c = image.at(x, y);
            if (c == transparent) {
                flush();
                int n = stretch(image, x, y, end, [&](uint8_t p) { return p == transparent; });
                x += n;
                // Skip bytes are 128 + n with n at most 63; for example, 70 pixels give 191 and
                // then 135.
                for (; n > 0; n -= std::min(n, 63))
                    out.push_back(static_cast<uint8_t>(128 + std::min(n, 63)));
                continue;
            }
            const int n = stretch(image, x, y, end, [&](uint8_t p) { return p == c; });
            // Runs shorter than 4 join the pending literal, so neighbouring short runs of
            // different colours share one literal.
            if (n < 4) {
                for (int i = 0; i < n; ++i)
                    literal.push_back(c);
            } else {
                flush();
                // Fills of 4 to 67 pixels map to 64 to 127, and 68 to 130 map to 192 to 254.
                // Longer fills take 255 and then the count, which fits one byte because width is
                // at most 255. For example, a run of 100 gives 192 + 32 = 224, followed by the
                // colour.
                if (n <= 67) {
                    out.push_back(static_cast<uint8_t>(64 + n - 4));
                } else if (n <= 130) {
                    out.push_back(static_cast<uint8_t>(192 + n - 68));
                } else {
                    out.push_back(255);
                    out.push_back(static_cast<uint8_t>(n));
                }
                out.push_back(c);
            }
            x += n;
        }
        // The pending literal must be written before the row's 0, or its pixels would spill into
        // the next row.
        flush();
        out.push_back(0);
    }
    return out;
}

SheetSprite plain_run_sprite(const IndexedImage& image, uint8_t transparent)
{
    // encode_plain_runs throws for sizes above 255, so the narrowing casts keep their values in
    // any sprite that is returned.
    return SheetSprite{static_cast<uint8_t>(image.width), static_cast<uint8_t>(image.height),
                       encode_plain_runs(image, transparent)};
}

SheetSprite fill_run_sprite(const IndexedImage& image, uint8_t transparent)
{
    return SheetSprite{static_cast<uint8_t>(image.width), static_cast<uint8_t>(image.height),
                       encode_fill_runs(image, transparent)};
}

} // namespace datakit
