#include "game/ui/screens/full_screens.h"

// LEAST BODY: the full screens have no pages; these draw and change nothing.
void bank_statement_screen() {}
void draw_casebook() {}
void policy_screen_step() {}
void research_screen_step() {}
void draw_graphs_screen() {}
void staff_management_screen() {}
void bank_manager_screen() {}
void status_report_step() {}
void awards_screen() {}
void restart_dialog_screen(int) {}
