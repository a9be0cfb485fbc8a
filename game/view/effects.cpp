/*
 * Tints a sprite toward one colour by turning the translucency table into a 256-entry remap before
 * the library's remap drawer runs, and gives the fax screen a callback that hands its value back.
 */
#include "game/view/effects.h"

#include "library/screen.h"
#include "library/sprite_plain_runs.h"
#include "library/spritesheet.h"

int blit_clipped(int x, int y, const GaSprite* sprite, uint8_t colour)
{
    GaScreen& s = ga_screen();
    if (!sprite || sprite->width == 0 || sprite->height == 0 || s.window_width <= 0 || s.window_height <= 0)
        return 1;
    const uint16_t flags = s.draw_flags;
    const uint8_t* table = s.translucency_table;
    const bool tint = table && (flags & (GA_DRAW_TRANSLUCENT | GA_DRAW_TRANSLUCENT_REVERSE));
    // The tint is a remap of the sprite's own colours; the drawer itself
    // draws opaquely.
    uint8_t remap[256];
    for (int p = 0; tint && p < 256; ++p)
        remap[p] = (flags & GA_DRAW_TRANSLUCENT) ? table[p * 256 + colour] : table[colour * 256 + p];
    // Only mirror and upside-down stay set while drawing, so the library does not blend on its
    // own; the caller's flags return afterwards.
    s.draw_flags = flags & (GA_DRAW_MIRROR | GA_DRAW_UPSIDE_DOWN);
    GaSpriteDrawRemap(x, y, sprite, tint ? remap : nullptr);
    s.draw_flags = flags;
    return 1;
}

int fax_no_action(int value) { return value; }
