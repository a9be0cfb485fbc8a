// The level start: briefing and level choice.
#pragma once

// Once a frame in MODE_LEVEL_START; false only when the loading picture
// cannot be shown (the main loop then ends).
bool run_level_start();
