#include "game/ui/key_commands.h"

#include "game/ui/info_box.h"
#include "game/ui/ui_hooks.h"
#include "game/world/interface_hooks.h"
#include "library/keyboard.h"

namespace {

constexpr uint8_t KEY_ESC = 1;
constexpr uint8_t KEY_SPACE = 57;

} // namespace

// LEAST BODY: no key acts but the first rule of the game's keys: while an
// information box is open, Space or Esc closes it and is taken.
void handle_game_key(uint8_t, uint8_t key)
{
    if (ui_hooks().tool_mode() != ACTION_INFO_BOX || (key != KEY_ESC && key != KEY_SPACE))
        return;
    close_info_box();
    ga_keyboard_state().key_state.last_scan_code = 0;
}
