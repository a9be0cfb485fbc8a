// The confirmation box (window kind 4): a modal question for actions that
// cannot be undone. The caller writes the question into the confirmation
// text and hands over two whole commands; the box posts the one the player
// chooses as the local player's command, so that every machine of a
// network game carries out the answer in the same frame:
//
//     std::snprintf(confirm_box_state().text, CONFIRM_TEXT_SIZE, "%s", ui_text(34, 0));
//     open_confirm_box(CMD_QUIT, 0, 0, CMD_CONFIRM_NO, 0, 0);
//
// The answer's command handler closes the box (close_confirm_box).
#pragma once
#include <cstdint>

struct Window;
struct Button;

constexpr int CONFIRM_TEXT_SIZE = 256;
// The box's buttons by their number in its list.
constexpr int CONFIRM_YES_HIGH = 12;
constexpr int CONFIRM_NO_HIGH = 13;
constexpr int CONFIRM_YES_LOW = 3;
constexpr int CONFIRM_NO_LOW = 2;

// A command as the box keeps it: the parts of a CommandRecord it posts.
struct CommandTemplate {
    uint8_t code;
    uint16_t arg1;
    uint16_t arg2;
};

struct ConfirmBoxState {
    CommandTemplate yes; // the confirmation templates: yes first, then no
    CommandTemplate no;
    uint16_t saved_tool_mode;     // the tool mode when the box opened
    uint8_t saved_window;         // the window kind open when the box opened (99 none)
    char text[CONFIRM_TEXT_SIZE]; // the question, written by the caller before it opens the box
};

ConfirmBoxState& confirm_box_state();
void confirm_box_state_reset();

// Keeps both commands and posts CMD_OPEN_CONFIRM_BOX for the local player;
// the question is already in the confirmation text.
void open_confirm_box(int yes_code, int yes_arg1, int yes_arg2, int no_code, int no_arg1, int no_arg2);
// The buttons' handler: "yes" posts the yes command with sound 65, "no"
// the no command with sound 66.
void confirm_box_click(Window* window, Button* button);
// The draw procedure: the tooltips of the answers, then the question.
void draw_confirm_box(Window* window);
// Once a frame in MODE_GAME_MODAL while the box is open: Esc, or a right
// click away from the box, answers no.
void confirm_box_keys();
// Posts the no command.
void post_cancel_action();
// For the answers' command handlers: the box closed, the menu bar and the
// game mode back; with reopen, the window kind open before opens again
// with its tool mode. Nothing unless the box is open.
void close_confirm_box(int reopen);
