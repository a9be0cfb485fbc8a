// The world sprite sheets of both resolutions, built side by side: every
// picture is drawn twice from the same shapes (scale 1 for 640 x 480,
// scale 2, half the size, for 320 x 200) and takes the same number in both
// sheets, so one set of animation tables serves both resolutions (the
// program halves the element offsets when it loads the 320 x 200 set).
// Sprite 0 is empty: an element naming offset 0 has no sprite.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "tools/datakit/sprite_runs.h"
#include "tools/datakit/sprite_sheet.h"

namespace datakit {

class WorldSprites {
public:
    WorldSprites();

    // A picture drawn by `draw(scale)`, transparent where it holds
    // `transparent`; its byte offset in the sheets' tables, as animation
    // elements name it. Throws std::length_error when the tables would
    // pass the 16-bit offsets elements hold.
    uint16_t add(const std::function<IndexedImage(int scale)>& draw, uint8_t transparent);

    const std::vector<SheetSprite>& high() const { return high_; }
    const std::vector<SheetSprite>& low() const { return low_; }

private:
    std::vector<SheetSprite> high_;
    std::vector<SheetSprite> low_;
};

} // namespace datakit
