#include "game/ui/screens/full_screens.h"

#include "game/ui/screens/awards_screen.h"

namespace {

constexpr int DIALOG_BANK_STATEMENT = 0;
constexpr int DIALOG_CASEBOOK = 1;
constexpr int DIALOG_POLICY = 2;
constexpr int DIALOG_RESEARCH = 3;
constexpr int DIALOG_BANK_MANAGER = 6;
constexpr int DIALOG_AWARDS = 13;

} // namespace

// LEAST BODY (#55): the other full screens have no pages; these draw and
// change nothing.
void draw_graphs_screen() {}
void staff_management_screen() {}
void status_report_step() {}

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
        policy_screen_state() = PolicyScreenState{POLICY_ENTER, POLICY_DRAG_NONE};
        break;
    case DIALOG_RESEARCH:
        research_screen_state().step = RESEARCH_SETUP;
        break;
    case DIALOG_BANK_MANAGER:
        bank_screen_state().step = BANK_SETUP;
        break;
    case DIALOG_AWARDS:
        awards_screen_state_reset();
        break;
    default:
        break;
    }
}
