#include "library/text.h"

// Not built yet: no text window is kept and nothing is drawn, as when no
// font is selected.
int GaTextSetWindow(int32_t, int32_t, int32_t, int32_t) { return 1; }
int GaTextDraw(int32_t, int32_t, const char*) { return 1; }
