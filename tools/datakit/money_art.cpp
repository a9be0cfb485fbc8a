#include "tools/datakit/money_art.h"

#include "tools/datakit/canvas.h"
#include "tools/datakit/sprite_runs.h"

namespace datakit {

namespace {

// The figure at 640 x 480: a coin, then the field from x 11 to 30 and y 4
// to 12 (the layout writes the digits 19 wide from x 11, 5 below the top).
constexpr int FIGURE_WIDTH = 32;
constexpr int FIGURE_HEIGHT = 16;
constexpr int FIELD_X = 11;
constexpr int FIELD_Y = 4;
constexpr int FIELD_WIDTH = 20;
constexpr int FIELD_HEIGHT = 9;

// Digits on a 4 x 7 grid: a row of '#' and '.' per pixel row.
constexpr const char* DIGITS[10][7] = {
    {".##.", "#..#", "#..#", "#..#", "#..#", "#..#", ".##."},
    {"..#.", ".##.", "..#.", "..#.", "..#.", "..#.", ".###"},
    {".##.", "#..#", "...#", "..#.", ".#..", "#...", "####"},
    {"###.", "...#", "...#", ".##.", "...#", "...#", "###."},
    {"#..#", "#..#", "#..#", "####", "...#", "...#", "...#"},
    {"####", "#...", "###.", "...#", "...#", "#..#", ".##."},
    {".##.", "#...", "#...", "###.", "#..#", "#..#", ".##."},
    {"####", "...#", "..#.", "..#.", ".#..", ".#..", ".#.."},
    {".##.", "#..#", "#..#", ".##.", "#..#", "#..#", ".##."},
    {".##.", "#..#", "#..#", ".###", "...#", "...#", ".##."},
};

IndexedImage figure(const GamePalette& p, int scale)
{
    IndexedImage image(FIGURE_WIDTH / scale, FIGURE_HEIGHT / scale, TRANSPARENT);
    const int w = image.width;
    const int h = image.height;
    // The badge: a green plate with a dark rim.
    fill_rect(image, 1, 0, w - 2, h, p.shade("go", 2));
    fill_rect(image, 0, 1, w, h - 2, p.shade("go", 2));
    fill_rect(image, 1, 1, w - 2, h - 2, p.shade("go", 5));
    fill_rect(image, 1, 1, w - 2, 1, p.shade("go", 7));
    // The coin, lit from the upper left.
    const int r = 4 / scale;
    fill_ellipse(image, 1 + r, h / 2, r, r, p.shade("clothes_gold", 1));
    fill_ellipse(image, 1 + r, h / 2, r - 1, r - 1, p.shade("clothes_gold", 4));
    put_pixel(image, r, h / 2 - r / 2, p.shade("clothes_gold", 5));
    // The field for the digits.
    fill_rect(image, FIELD_X / scale, FIELD_Y / scale, FIELD_WIDTH / scale, FIELD_HEIGHT / scale,
              p.shade("paper", 7));
    fill_rect(image, FIELD_X / scale, FIELD_Y / scale, FIELD_WIDTH / scale, 1, p.shade("paper", 4));
    return image;
}

IndexedImage digit(const GamePalette& p, int d, int scale)
{
    // At half size every other row and column of the grid, so a digit
    // keeps its strokes.
    const int w = scale == 1 ? 4 : 3;
    const int h = scale == 1 ? 7 : 4;
    IndexedImage image(w, h, TRANSPARENT);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int gx = scale == 1 ? x : (x == 2 ? 3 : x);
            const int gy = scale == 1 ? y : (y * 2 > 6 ? 6 : y * 2);
            if (DIGITS[d][gy][gx] == '#')
                image.at(x, y) = p.shade("ink", 0);
        }
    return image;
}

} // namespace

std::vector<SheetSprite> money_sprites(const GamePalette& palette, int scale)
{
    std::vector<SheetSprite> sprites;
    sprites.push_back(SheetSprite{});
    sprites.push_back(plain_run_sprite(figure(palette, scale), TRANSPARENT));
    for (int d = 0; d < 10; ++d)
        sprites.push_back(plain_run_sprite(digit(palette, d, scale), TRANSPARENT));
    return sprites;
}

void write_money_sheets(const DataSet& set)
{
    set.write_sheet("data/money01v", money_sprites(set.palette, 1));
    set.write_sheet("datam/money01m", money_sprites(set.palette, 2));
}

} // namespace datakit
