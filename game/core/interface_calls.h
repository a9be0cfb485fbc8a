// What the world and the simulation tell the interface. They sit below the
// view and the windows and never read or write their records; they call
// these instead, and the view (game/view/) and the interface (game/ui/)
// implement them.
#pragma once

// The view: the renderer's per-view tile table is stale (the composite
// floor sprites are being rebuilt).
void clear_view_tile_table();

// The advisor: the local player's balance has gone far from the level's
// starting cash.
void advise_low_balance();
