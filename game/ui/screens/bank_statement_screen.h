// The bank statement (dialog 0, panel row 3): the local player's recent
// transactions from the control block, each with its date, description,
// money out or in and the running balance from the sum brought forward.
// Its second button opens the bank manager.
#pragma once
#include <cstdint>

struct ControlBlock;

// The dialog's step byte.
enum StatementStep : uint8_t {
    STATEMENT_SETUP = 0,
    STATEMENT_RUNNING = 1,
    STATEMENT_LEAVING = 2,
};
struct StatementScreenState {
    uint8_t step; // StatementStep
};
StatementScreenState& statement_screen_state();
void statement_screen_state_reset();

constexpr int STATEMENT_PANEL = 3;
constexpr int STATEMENT_TOOL_MODE = 26;
// Sprites of the statement's sheet ("qdata/stat02v").
constexpr int STATEMENT_SPRITE_CLOSE_PRESSED = 1;
constexpr int STATEMENT_SPRITE_BANK_PRESSED = 2;
// The lines lie from y 40 down to the closing line at y 405.
constexpr int STATEMENT_FIRST_LINE_Y = 40;
constexpr int STATEMENT_CLOSING_Y = 405;
constexpr int STATEMENT_MOST_LINES = 27;

// Which rows show at a line height: the first shown, how many, and the
// running sum before the first (the brought-forward sum and the rows
// above it). A count of rows past the table counts as the table's rows.
struct StatementView {
    int first;
    int lines;
    int64_t start_sum;
};
StatementView statement_view(const ControlBlock& c, int line_height);
// The brought-forward sum and every row's amount.
int64_t statement_closing_sum(const ControlBlock& c);

void bank_statement_screen();
// The click regions' callback: 0 closes, 1 opens the bank manager.
void bank_statement_buttons(int index);
