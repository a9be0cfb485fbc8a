// The research screen (dialog 3, panel row 6): the local hospital's five
// research shares in whole percent, at most 100 together, with each
// category's progress on its current item. Every change is posted as
// CMD_SET_RESEARCH_SHARE; leaving posts CMD_LEAVE_PANEL_SCREEN.
#pragma once
#include <cstdint>

struct Rodadezi;

enum ResearchStep : uint8_t {
    RESEARCH_SETUP = 0,
    RESEARCH_RUNNING = 1,
    RESEARCH_LEAVING = 2,
};
struct ResearchScreenState {
    uint8_t step; // ResearchStep
};
ResearchScreenState& research_screen_state();
void research_screen_state_reset();

constexpr int RESEARCH_PANEL = 6;
constexpr int RESEARCH_TOOL_MODE = 30;
// Sprites of the research sheet ("qdata/res02v").
constexpr int RESEARCH_SPRITE_LOWER_PRESSED = 1;
constexpr int RESEARCH_SPRITE_RAISE_PRESSED = 2;
constexpr int RESEARCH_SPRITE_BAR = 3; // one piece, every 5 pixels
constexpr int RESEARCH_SPRITE_CLOSE_PRESSED = 4;
constexpr int RESEARCH_SPRITE_MACHINE_B = 5; // 8 frames
constexpr int RESEARCH_SPRITE_MACHINE_A = 13;
constexpr int RESEARCH_MACHINE_FRAMES = 8;
constexpr int RESEARCH_BAR_LENGTH = 290;
constexpr int RESEARCH_BAR_PIECE = 5;

// The bar's length in pixels for points gathered of points needed: 0..290;
// -1 when the item needs no points (no bar).
int research_bar_length(int32_t gathered, int32_t needed);
// The sum of the shares of the categories not exhausted, but `except`.
int research_share_sum(const Rodadezi& h, int except);
// The share a raise of the category asks for (a2 of the command), or -1
// when the raise is refused (the others and the category make 100) or the
// category is exhausted.
int research_raised_share(const Rodadezi& h, int category, int amount);
// The share a lowering asks for, or -1 when refused (at 0, or exhausted).
int research_lowered_share(const Rodadezi& h, int category, int amount);

void research_screen_step();
// The click regions' callback: 0 closes; 1 to 5 lower category index - 1;
// 6 to 10 raise category index - 6.
void research_screen_click(int index);
