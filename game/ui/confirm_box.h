// The confirmation box.
#pragma once
#include <cstdint>

struct ConfirmBoxState {
    uint16_t saved_tool_mode; // the tool mode when the box opened
    uint8_t saved_window;     // the window kind open when the box opened
};

ConfirmBoxState& confirm_box_state();
void confirm_box_state_reset();

// Keys while the box is open (MODE_GAME_MODAL).
void confirm_box_keys();
// Closes the box and reopens the remembered window.
void close_confirm_box(int value);
