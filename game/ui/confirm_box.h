// The confirmation box.
#pragma once
#include <cstdint>

constexpr int CONFIRM_TEXT_SIZE = 256;

struct ConfirmBoxState {
    uint16_t saved_tool_mode; // the tool mode when the box opened
    uint8_t saved_window;     // the window kind open when the box opened
    char text[CONFIRM_TEXT_SIZE]; // the question, written by the caller before it opens the box
};

ConfirmBoxState& confirm_box_state();
void confirm_box_state_reset();

// Keys while the box is open (MODE_GAME_MODAL).
void confirm_box_keys();
// Keeps the yes and no commands and opens the box for the question in the
// confirmation text.
void open_confirm_box(int yes_code, int yes_arg1, int yes_arg2, int no_code, int no_arg1, int no_arg2);
// Closes the box and reopens the remembered window.
void close_confirm_box(int value);
