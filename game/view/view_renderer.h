// The view renderer's frame: the game screen redrawn in a fixed order (the
// views, the blueprints, the interface's panel and menu bar, the cursor
// tile), the main view through its background screen (floors and walls
// redrawn only when it scrolled, else only its dirty cells restored, then
// its contents drawn over them), and every second view drawn whole with
// its outline.
#pragma once

// The colour of a second view's outline.
constexpr int VIEW_OUTLINE_COLOUR = 3;
// The tool mode in which the cursor tile is outlined (marking out a
// blueprint).
constexpr int TOOL_MODE_BLUEPRINT = 1;

// The main view (view 0) into the work buffer.
void draw_view(int view);
// A second view, whole, with its outline; its rectangle marked dirty.
void refresh_view(int view);
// The outline of a view's rectangle in colour 3, within the view area.
void draw_view_frame(int view);
