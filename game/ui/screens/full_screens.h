// The full-screen dialogs of MODE_DIALOG; each leaves by posting
// CMD_LEAVE_PANEL_SCREEN or CMD_TOGGLE_PAUSE.
#pragma once

#include "game/ui/screens/bank_manager_screen.h"
#include "game/ui/screens/bank_statement_screen.h"
#include "game/ui/screens/casebook_screen.h"
#include "game/ui/screens/graphs_screen.h"
#include "game/ui/screens/policy_screen.h"
#include "game/ui/screens/research_screen.h"
#include "game/ui/screens/staff_management.h"
#include "game/ui/screens/status_report.h"

// The dialog's screen starts again from its first step.
void restart_dialog_screen(int dialog);
