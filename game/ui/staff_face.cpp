#include "game/ui/staff_face.h"

// Nothing is kept to forget until faces are drawn.
void forget_face_parts() {}
