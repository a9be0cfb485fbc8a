// Drawing the local player's blueprint over the main view once a drawn game
// frame: while a rectangle is marked out its floor and outline (refused
// cells in the warning colour), the door or window being placed, and the
// pulsing outline of the room chosen for editing. It reads the world and the
// local edit selection and changes neither.
#pragma once

// Once a drawn game frame, after the views.
void draw_blueprints();
