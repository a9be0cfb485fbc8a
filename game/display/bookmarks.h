// Camera bookmarks: twelve map cells the player can send view 0 back to.
#pragma once
#include <cstdint>

constexpr int BOOKMARK_COUNT = 12;

struct CameraBookmarks {
    uint16_t cells[BOOKMARK_COUNT]; // y x 128 + x; 0 empty
};

CameraBookmarks& camera_bookmarks();
void clear_bookmarks();

// n 0..11; any other n does nothing. Keeps the tile under the centre of the
// active view.
void set_bookmark(int n);
// Centres view 0 on bookmark n unless it is empty.
void goto_bookmark(int n);
