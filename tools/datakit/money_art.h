// The money figure shown over a charged patient: "data/money01v" (640 x 480)
// and "datam/money01m" (320 x 200), each sprite 1 the figure (a coin beside
// a light field the charge's digits are written in) and sprites 2 to 11 the
// digits 0 to 9. Sprite 0 is empty. The digits fit the field the screen
// layout gives (its width, and its y and x from the figure's corner).
#pragma once
#include <vector>

#include "tools/datakit/data_set.h"

namespace datakit {

constexpr int MONEY_SHEET_SPRITES = 12;
constexpr int MONEY_FIGURE = 1;
constexpr int MONEY_DIGIT_0 = 2;

// The sprites of one sheet; `scale` 1 at 640 x 480, 2 at 320 x 200 (drawn
// from the same shapes at half the size).
std::vector<SheetSprite> money_sprites(const GamePalette& palette, int scale);
void write_money_sheets(const DataSet& set);

} // namespace datakit
