// The rat-shooting level as the world view reads it: how far round a rat's
// picture the pointer still hits it, and how far it counts as near.
#pragma once

// In pixels round the rat's box.
int rat_inner_margin();
int rat_outer_margin();
