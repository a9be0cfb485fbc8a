// Commands the shell composes from the interface's state for the keys and
// the pointer: leaving the open build step, and the hidden codes.
#pragma once

// Posts, for the local player, the command that ends the open build step:
// CMD_CANCEL_ROOM_EDIT in tool mode 14; with the room edit window open in a
// build mode other than 0, CMD_CLEAR_ROOM_FOR_REBUILD; with the furnish
// window opened from the edit window, CMD_FURNISH_STEP 1; with another
// build step open, CMD_END_BUILD with the carried thing and the tool mode;
// nothing when no build step is open.
void post_leave_build_command();
// In a single-player game with the hidden-code flag set, the effects of the
// mask: 8 books 1,000 to the local hospital and 2 takes 1,000 away (money
// category MONEY_BONUS_CODE); nothing in a network game.
void apply_hidden_code(int mask);
