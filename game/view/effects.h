// Small drawing services of the world view's effects: the clipped sprite
// drawer that tints a sprite toward a colour through the translucency
// table, and the fax screen's callback for a choice that does nothing.
#pragma once
#include <cstdint>

struct GaSprite;

// Draws a plain-run sprite at (x, y) in the graphics window, mirrored and
// upside down by draw flags 1 and 2. With draw flag 4 every pixel p becomes
// translucency entry [p][colour], with flag 8 entry [colour][p]; the pixels
// under the sprite are not read. Always 1.
int blit_clipped(int x, int y, const GaSprite* sprite, uint8_t colour);

// The fax screen's "no action" choice: returns its argument.
int fax_no_action(int value);
