// The load game screen.
#pragma once

void run_load_screen();
