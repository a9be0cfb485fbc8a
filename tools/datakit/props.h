// Small outdoor props built from the renderer's shapes (bushes, trees,
// rocks, flowers, lamps, signs), for the decorative edge pieces of open
// land and anywhere else a picture wants one.
#pragma once
#include "tools/datakit/iso_render.h"

namespace datakit {

enum class PropKind { BUSH, TREE, ROCKS, FLOWERS, TUFT, STUMP, BOULDER, SHRUBS, LAMP, SIGNPOST, BOLLARD, PLANTER };

// Adds the prop standing at `at`; `seed` varies its details.
void add_prop(Scene& scene, PropKind kind, Vec3 at, int seed);

// A leafy crown: a cluster of lit balls of the plant ramp about `centre`.
void add_foliage(Scene& scene, Vec3 centre, double radius, int seed, double tone = 0.5);

} // namespace datakit
