#include "game/display/font_metrics.h"

#include "library/spritesheet.h"
#include "library/text.h"

namespace {

// A font's sprite n is the glyph of character n + 31.
constexpr int FIRST_GLYPH = 31;

} // namespace

int32_t font_line_height()
{
    const GaSprite* font = ga_text_state().font;
    if (!font)
        return 0;
    // Only a glyph within the font's set-up sheet is read.
    const GaSpriteSheetState& sheets = ga_sprite_sheet_state();
    for (int i = 0; i < sheets.count; ++i) {
        const GaSpriteSheet& sheet = sheets.sheets[i];
        if (sheet.first != font)
            continue;
        const GaSprite* glyph = font + ('A' - FIRST_GLYPH);
        return glyph < sheet.end ? glyph->height : 0;
    }
    return 0;
}
