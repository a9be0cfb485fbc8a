// The folders the game writes its saves, the player details and its replays
// into. A data folder may come without them (a fresh install, a SAVE_OVERRIDE
// naming a new place): each is made, with any missing folder above it, just
// before the first file is written there, so that nothing the player does is
// lost for want of a folder.
#pragma once

// Makes every missing folder of the path up to its last separator (the
// folder the file goes in). True when that folder exists afterwards, or the
// path names no folder.
bool make_folder_for_file(const char* path);
