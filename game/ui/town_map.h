// The town map (MODE_TOWN_MAP and MODE_BID).
#pragma once

void town_map_screen();
void town_map_keys();
void town_map_click();
