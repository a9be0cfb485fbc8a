// The bank manager (dialog 6, panel row 7): the local hospital's value,
// balance, loan, interest and insurance claims; loans taken or repaid in
// steps of 5000 (CMD_TAKE_LOAN, CMD_REPAY_LOAN), each insurance company's
// monthly claims as a line graph. Its statement and town-map areas open
// those screens through the key commands.
#pragma once
#include <cstdint>

struct Rodadezi;
struct Hotspot;

enum BankStep : uint8_t {
    BANK_SETUP = 0,
    BANK_RUNNING = 1,
    BANK_LEAVING = 2,
};
constexpr int BANK_IDLE_ANIMATIONS = 3;
struct BankScreenState {
    uint8_t step;                       // BankStep
    uint16_t company;                   // 0 the list, 1..3 that company's graph
    uint8_t line_colour, shadow_colour; // the graph's, found at set-up
    uint8_t idle[BANK_IDLE_ANIMATIONS]; // 0 idle, else 1 + the place in its sequence
};
BankScreenState& bank_screen_state();
void bank_screen_state_reset();

constexpr int BANK_PANEL = 7;
constexpr int BANK_TOOL_MODE = 23;
constexpr int32_t LOAN_STEP = 5000;
// Sprites of the bank sheet ("qdata/bank02v").
constexpr int BANK_SPRITE_GRAPH_SHEET = 1;
constexpr int BANK_SPRITE_BACK = 2;
constexpr int BANK_SPRITE_COMPANY = 3;
constexpr int BANK_SPRITE_BUTTON_PRESSED = 4;
constexpr int BANK_SPRITE_CLOSE_PRESSED = 5;
constexpr int BANK_SPRITE_FIRST_IDLE = 6; // the idle animations' pictures

// The loan buttons' rules: repaying needs a balance of 5000 and a loan;
// borrowing needs the rating less 5000 to reach the loan.
bool bank_may_repay(const Rodadezi& h);
bool bank_may_borrow(const Rodadezi& h);
// The month's interest on the loan at the year's rate (hundredths of a
// percent).
int32_t bank_monthly_interest(int32_t loan, int rate);
// The claims graph of a company's 12 months from the current one: its 13
// points' heights above the bottom (point 0 and 1 the current month's) in
// a graph `height` high, and the scale (the largest value, at least 1).
struct ClaimsGraph {
    int32_t scale;
    int rise[13];
};
ClaimsGraph bank_claims_graph(const int32_t months[12], int current_month, int height);

void bank_manager_screen();
// The click regions' callback: 0 repay, 1 borrow, 2 and 3 companies 1 and
// 2, 4 back or company 3, 5 close.
void bank_loan_button(int index);
// Tooltip providers: a company button's name, and the shown company's.
void bank_company_tip(const Hotspot* row);
void bank_shown_company_tip(const Hotspot* row);
