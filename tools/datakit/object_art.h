// The objects as the world shows them: furniture and machines of solid
// shapes in the light of the renderer, each kind designed once facing its
// first orientation (its front, where a user stands, towards the south,
// +y) and turned or mirrored into its other orientations by the object
// table's own rule, so a picture covers exactly the cells the game gives
// the kind. Every animation row that objects are shown by gets frames:
// each kind's rows, the doors at rest and swinging, the automatic doors
// opening and closing, the stages of a burning bin, a plant wilting and
// being watered, the smoke of worn machines and the debris of a fire.
#pragma once
#include "tools/datakit/iso_render.h"
#include "tools/datakit/world_art.h"

namespace datakit {

// A scene in a kind's first orientation turned into orientation o: 1 a
// quarter clockwise, 2 and 3 the mirror images of 1 and 0 (a mirror image
// swaps columns and rows).
Scene orient_scene(const Scene& scene, int orientation);

// The kind's picture in an orientation, as it stands at rest; `frame`
// picks among a kind's frames where it has several (a plant's wilting).
Scene object_scene(int kind, int orientation, int frame = 0);

// The picture of the kind in an orientation at rest (or its frame `frame`),
// registered once: the picture the kind's own rows show.
int object_picture(WorldArt& art, int kind, int orientation, int frame = 0);

void add_object_animations(WorldArt& art);

} // namespace datakit
