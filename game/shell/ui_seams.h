// The interface's entries that the staff windows use, pointed at the rooms
// above the interface (the face bank of start-up, the screen layout).
#pragma once

void install_window_seams();
