#include "game/shell/ui_seams.h"

#include "game/shell/main_loop.h"
#include "game/ui/ui_hooks.h"

namespace {

void request_palette(const uint8_t* palette) { main_loop_state().pending_palette = palette; }

} // namespace

void install_ui_hooks()
{
    UiHooks& h = ui_hooks();
    h.request_palette = request_palette;
}
