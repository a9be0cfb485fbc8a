// The full-screen dialogs of MODE_DIALOG; each leaves by posting
// CMD_LEAVE_PANEL_SCREEN or CMD_TOGGLE_PAUSE.
#pragma once

#include "game/ui/screens/bank_statement_screen.h"
#include "game/ui/screens/policy_screen.h"

void draw_casebook();
void research_screen_step();
void draw_graphs_screen();
void staff_management_screen();
void bank_manager_screen();
void status_report_step();
// The dialog's screen starts again from its first step.
void restart_dialog_screen(int dialog);
