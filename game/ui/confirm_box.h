// The confirmation box.
#pragma once

// Keys while the box is open (MODE_GAME_MODAL).
void confirm_box_keys();
