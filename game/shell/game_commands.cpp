#include "game/shell/game_commands.h"

#include <cstdio>

#include "game/core/books.h"
#include "game/core/players.h"
#include "game/core/rodadezi.h"
#include "game/display/cursor.h"
#include "game/session/commands.h"
#include "game/settings/language.h"
#include "game/sim/money.h"
#include "game/ui/confirm_box.h"
#include "game/ui/key_commands.h"
#include "game/ui/window_system.h"
#include "game/ui/windows/room_edit_window.h"
#include "game/world/room_edit.h"
#include "game/world/rooms.h"

namespace {

constexpr uint16_t TOOL_SELECT = 0;
constexpr uint16_t TOOL_EDIT_WAIT = ACTION_WAIT_FOR_DOOR;
constexpr int HIDDEN_MONEY_UP = 8;
constexpr int HIDDEN_MONEY_DOWN = 2;
constexpr int32_t HIDDEN_MONEY = 1000;
constexpr int QUESTION_SECTION = 34;
constexpr int QUESTION_DEMOLISH = 6;

void post(uint8_t code, uint16_t a1, uint16_t a2)
{
    if (local_command().code == CMD_NONE)
        post_local_command(code, a1, a2);
}

// The windows the leave command closes with the end of the build: the
// build, furnish and hire windows, and the jukebox, whose close button and
// keys leave it the same way.
bool build_window_open(uint8_t kind)
{
    return kind == WINDOW_BUILD || kind == WINDOW_FURNISH || kind == WINDOW_HIRE || kind == WINDOW_13;
}

} // namespace

void post_leave_build_command()
{
    const uint16_t tool = cursor_state().tool_mode;
    const WindowState& w = window_state();
    if (tool == TOOL_EDIT_WAIT) {
        post(CMD_CANCEL_ROOM_EDIT, 0, 0);
        return;
    }
    // The edit window of a room: a room marked out anew goes (asking first
    // when it is an existing room emptied for rebuilding); a room past its
    // outline is emptied for marking out again. Corridor objects end as any
    // other build step.
    if (w.open_kind == WINDOW_ROOM_EDIT && w.stage == BUILD_MODE_MARK_OUT) {
        if (room_edit_state().edit_flag) {
            ConfirmBoxState& box = confirm_box_state();
            std::snprintf(box.text, sizeof box.text, "%s", language_text(QUESTION_SECTION, QUESTION_DEMOLISH));
            open_confirm_box(CMD_DEMOLISH_ROOM, 0, 0, CMD_CONFIRM_NO, 1, 0);
        } else {
            post(CMD_DEMOLISH_ROOM, 0, 0);
        }
        return;
    }
    if (w.open_kind == WINDOW_ROOM_EDIT && w.chosen_room_kind != ROOM_CORRIDOR) {
        post(CMD_CLEAR_ROOM_FOR_REBUILD, 0, 0);
        return;
    }
    if (w.open_kind == WINDOW_FURNISH && w.edit_object_kind != 0) {
        post(CMD_FURNISH_STEP, 1, 0);
        return;
    }
    if (tool == TOOL_SELECT && !build_window_open(w.open_kind))
        return;
    const Rodadezi* r = rodadezi_record(local_player());
    post(CMD_END_BUILD, r ? r->held_thing : 0, tool);
}

void apply_hidden_code(int mask)
{
    if (is_network_game() || !key_command_state().hidden_code)
        return;
    if (mask & HIDDEN_MONEY_UP)
        book_transaction(MONEY_BONUS_CODE, HIDDEN_MONEY, 0, static_cast<uint16_t>(local_player()));
    if (mask & HIDDEN_MONEY_DOWN)
        book_transaction(MONEY_BONUS_CODE, -HIDDEN_MONEY, 0, static_cast<uint16_t>(local_player()));
}
