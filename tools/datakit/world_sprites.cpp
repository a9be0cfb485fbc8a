/*
 * Builds the two world sprite tables in step, drawing each picture once at each scale and giving
 * it one shared offset.
 */
#include "tools/datakit/world_sprites.h"

#include <stdexcept>

#include "library/spritesheet.h"

namespace datakit {

WorldSprites::WorldSprites() : high_(1), low_(1) {}

uint16_t WorldSprites::add(const std::function<IndexedImage(int scale)>& draw, uint8_t transparent)
{
    // The offset is taken before the push, so the first picture after the empty entry 0 gets 1 *
    // sizeof(GaSprite).
    const size_t offset = high_.size() * sizeof(GaSprite);
    if (offset > 0xFFFF)
        throw std::length_error("the world sprite table is full");
    high_.push_back(plain_run_sprite(draw(1), transparent));
    low_.push_back(plain_run_sprite(draw(2), transparent));
    return static_cast<uint16_t>(offset);
}

} // namespace datakit
