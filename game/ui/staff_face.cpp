#include "game/ui/staff_face.h"

// LEAST BODY: no face parts are kept, so there is nothing to forget.
void forget_face_parts() {}
