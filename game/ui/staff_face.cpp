#include "game/ui/staff_face.h"

// No face parts are kept, so there is nothing to forget.
void forget_face_parts() {}
