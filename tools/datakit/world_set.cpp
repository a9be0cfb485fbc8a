/*
 * Fills one WorldArt with each group of world animations, persons first from two parsed source
 * texts, and writes both sizes' sheets and tables.
 */
#include "tools/datakit/world_set.h"

#include "tools/datakit/advisor_art.h"
#include "tools/datakit/icon_art.h"
#include "tools/datakit/marker_art.h"
#include "tools/datakit/object_art.h"
#include "tools/datakit/person_anims.h"

namespace datakit {

void add_world_animations(WorldArt& art, const DataSet& set)
{
    add_person_animations(art, parse_person_animations(set.source_text("anims/person_animations.txt")),
                          parse_object_uses(set.source_text("anims/object_uses.txt")));
    // The icons first: one of their rows lies among the burning bin's.
    add_status_icon_animations(art);
    add_object_animations(art);
    add_marker_animations(art);
    add_effect_animations(art);
    add_advisor_animations(art);
}

void write_world_art(const DataSet& set)
{
    // The art holds a reference to set.palette, so the data set must outlive it.
    WorldArt art(set.palette);
    add_world_animations(art, set);
    art.write(set);
}

} // namespace datakit
