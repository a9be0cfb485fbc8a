/*
 * Sends a full-screen dialog, chosen by its number, back to its first step, so that its next frame
 * sets the screen up again. Most dialogs only have their step byte set to the setup value; the
 * policy screen has its whole state replaced, and the awards screen is reset through its own
 * function.
 */
#include "game/ui/screens/full_screens.h"

#include "game/ui/screens/awards_screen.h"
#include "game/ui/screens/graphs_screen.h"
#include "game/ui/screens/status_report.h"

namespace {

constexpr int DIALOG_BANK_STATEMENT = 0;
constexpr int DIALOG_CASEBOOK = 1;
constexpr int DIALOG_POLICY = 2;
constexpr int DIALOG_RESEARCH = 3;
constexpr int DIALOG_GRAPHS = 4;
constexpr int DIALOG_STAFF = 5;
constexpr int DIALOG_BANK_MANAGER = 6;
constexpr int DIALOG_STATUS_REPORT = 7;
constexpr int DIALOG_AWARDS = 13;

} // namespace

// The step bytes of the other dialogs start with their screens (#54, #55).
void restart_dialog_screen(int dialog)
{
    switch (dialog) {
    case DIALOG_BANK_STATEMENT:
        statement_screen_state().step = STATEMENT_SETUP;
        break;
    case DIALOG_CASEBOOK:
        casebook_state().step = CASEBOOK_SETUP;
        break;
    case DIALOG_POLICY:
        // Both the step and the drag state are reset, so no drag survives a restart.
        policy_screen_state() = PolicyScreenState{POLICY_ENTER, POLICY_DRAG_NONE};
        break;
    case DIALOG_RESEARCH:
        research_screen_state().step = RESEARCH_SETUP;
        break;
    case DIALOG_BANK_MANAGER:
        bank_screen_state().step = BANK_SETUP;
        break;
    case DIALOG_GRAPHS:
        graphs_screen_state().step = GRAPHS_SETUP;
        break;
    case DIALOG_STAFF:
        staff_management_state().step = STAFF_SETUP;
        break;
    case DIALOG_STATUS_REPORT:
        status_report_state().step = STATUS_SETUP;
        break;
    case DIALOG_AWARDS:
        awards_screen_state_reset();
        break;
    // Numbers not listed, 8 to 12 among them, leave every state as it is.
    default:
        break;
    }
}
