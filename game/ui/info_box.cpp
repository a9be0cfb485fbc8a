/*
 * Runs the information boxes. show_info_box looks up a kind's entry in one of four string lists
 * and records the kind and number in the tooltip state. It then sets the cursor for the info-box
 * action and hands the strings to the tooltip box; a network objective first has its numbers
 * filled in by format_net_objective. close_info_box frees the mouse and clears the text. When the
 * game was held in the info-box tool mode, it also reads the recorded kind and number to open the
 * next briefing of a chain or to post the quit command.
 */
#include "game/ui/info_box.h"

#include <cstdio>

#include "game/core/command_codes.h"
#include "game/sim/outcome.h"
#include "game/ui/panel/control_panel.h"
#include "game/ui/string_lists.h"
#include "game/ui/text_format.h"
#include "game/ui/tooltips.h"
#include "game/ui/ui_hooks.h"
#include "game/world/interface_hooks.h"
#include "game/world/sound_hooks.h"
#include "game/world/sounds.h"
#include "library/mouse.h"
#include "library/screen.h"

namespace {

// The most strings of an entry a box shows, its "." included.
constexpr int BOX_STRINGS = 64;
// Room for the objective's first string once its numbers are filled in.
constexpr int FORMATTED_SIZE = 512;
// The language whose objective of criterion 7 names the months first.
constexpr int LANGUAGE_MONTHS_FIRST = 2;

// Indexed by the box kind, so the order must follow the InfoBoxKind values; show_info_box checks
// the kind's range before indexing.
constexpr StringList BOX_LISTS[4] = {LIST_ROOM_INTRODUCTIONS, LIST_BRIEFINGS, LIST_NET_OBJECTIVES, LIST_NET_MESSAGES};

} // namespace

// Picks the arguments by criterion and passes them to format_text in the order the string's
// placeholders expect.
void format_net_objective(char* out, size_t size, const char* format, int criterion, int language, int32_t target,
                          int months_left)
{
    const FormatArg months = FormatArg::number(months_left);
    const FormatArg value = FormatArg::number(target);
    switch (criterion) {
    case 1:
    case 2:
    case 3:
    case 8:
    case 9: {
        const FormatArg args[] = {months};
        format_text(out, size, format, args);
        break;
    }
    case 4:
    case 5:
    case 6:
    case 7: {
        // Only criterion 7 in that language swaps the pair. For example, criterion 7 there gets
        // {months, value}, while criterion 4 gets {value, months}.
        const bool months_first = criterion == 7 && language == LANGUAGE_MONTHS_FIRST;
        const FormatArg args[] = {months_first ? months : value, months_first ? value : months};
        format_text(out, size, format, args);
        break;
    }
    default:
        // An unknown criterion gets no arguments at all.
        format_text(out, size, format, {});
        break;
    }
}

void show_info_box(int kind, int value)
{
    // Keeps the kind inside BOX_LISTS' four rows.
    if (kind < INFO_BOX_ROOM_INTRO || kind > INFO_BOX_NET_MESSAGE)
        return;
    // Network messages are numbered from 1 and their entries from 0, so message 2 reads entry 1.
    const int entry = kind == INFO_BOX_NET_MESSAGE ? value - 1 : value;
    const char* strings[BOX_STRINGS];
    const int count = string_list_entry(BOX_LISTS[kind], entry, strings, BOX_STRINGS);
    // A criterion-0 objective goes on even when its lookup fails, so the state is recorded and the
    // box is closed at once.
    const bool nothing = kind == INFO_BOX_NET_OBJECTIVE && value == 0;
    if (count < 0 && !nothing)
        return;
    // The room-introduction hook is asked only once the entry is known to exist; when it refuses,
    // nothing is recorded.
    if (kind == INFO_BOX_ROOM_INTRO && !ui_hooks().take_room_intro(value))
        return;
    TooltipState& t = tooltip_state();
    // close_info_box reads these two fields back to decide what follows the box.
    t.info_kind = static_cast<uint8_t>(kind);
    t.info_number = static_cast<uint16_t>(value);
    interface_hooks().set_cursor_for_action(ACTION_INFO_BOX);
    if (nothing) {
        close_info_box();
        return;
    }
    // The objective's numbers stand in the first string while the box is
    // laid out.
    char formatted[FORMATTED_SIZE];
    // The count check makes sure strings[0] exists before it is replaced.
    if (kind == INFO_BOX_NET_OBJECTIVE && count > 0) {
        format_net_objective(formatted, sizeof formatted, strings[0], value, ui_hooks().language(),
                             net_criterion_value(), net_criterion_months_left());
        strings[0] = formatted;
    }
    show_tooltip_box(TOOLTIP_INFO_BOX, -1, -1, strings);
}

void close_info_box()
{
    const GaScreen& s = ga_screen();
    // Gives the pointer the whole screen again.
    GaMouseSetWindow(0, 0, s.screen_width, s.screen_height);
    TooltipState& t = tooltip_state();
    t.close_hover = 0;
    request_control_panel_redraw();
    t.text[0] = '\0';
    // The cursor reset, the sound and any follow-up happen only while the info box holds the game.
    if (ui_hooks().tool_mode() != ACTION_INFO_BOX)
        return;
    interface_hooks().set_cursor_for_action(ACTION_NONE);
    sound_hooks().play_world_sound(Sound::CONFIRM);
    // Read before show_info_box overwrites the tooltip state with the next box.
    const int number = t.info_number;
    // The chain runs 15 to 16 to 17; closing 17 fails the upper bound, so the chain stops there.
    if (t.info_kind == INFO_BOX_BRIEFING && number >= BRIEFING_CHAIN_FIRST && number < BRIEFING_CHAIN_LAST)
        show_info_box(INFO_BOX_BRIEFING, number + 1);
    else if (t.info_kind == INFO_BOX_NET_MESSAGE && number == NET_MESSAGE_QUIT)
        ui_hooks().post_local_command(CMD_PLAYER_QUITS, 1, 0);
}
