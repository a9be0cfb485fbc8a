// The calls the world view makes into the layers above it: the shell (the
// screen mode, the resolution's sprite sets, the pointer, the way out after
// a fatal error) and the interface (windows, menus, the face cache, the
// confirmation box). The view cannot include their headers; the shell
// registers these at start-up (install_view_hooks, game/shell/view_seams.h),
// and tests put their own in. A hook left null is skipped.
#pragma once
#include <cstdint>

struct ViewHooks {
    // Sets screen mode 13 or 1; false when the display refuses it.
    bool (*change_resolution)(int mode);
    // A resolution change failed: exit reason 10 with the code, shut-down,
    // and the program ends with exit code 1.
    void (*resolution_change_failed)(int reason_code);
    // The sprite sets and animation tables of the layout resolution in force.
    void (*load_resolution_sprites)();
    void (*free_resolution_sprites)();
    // The mouse installed again with the current pointer kind's sprite.
    void (*reinstall_pointer)();
    // The redraw-all flag and the control panel's redraw flag.
    void (*request_full_redraw)();
    // The restart question into the confirmation box (yes restarts the level).
    void (*ask_restart_level)();
    void (*close_game_windows)();
    void (*rebuild_menus)();
    // The face parts last read from the face bank are forgotten.
    void (*forget_face_parts)();
    // The thing shown in a window slot (0 none).
    uint16_t (*window_slot_thing)(int slot);
    // The frame of a zoom box in its group's style (0 a translucent bevel,
    // 1 raised, -1 a bevel in its light colour, any other thin); a filled
    // box is a flat frame with a bevel inside.
    void (*draw_zoom_frame)(int group, bool filled, int x, int y, int w, int h);
};

ViewHooks& view_hooks();
// All hooks null.
void view_hooks_reset();
