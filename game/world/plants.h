// Plants (objects of kind 45) and their water. A plant's after_frame holds
// its water level as a signed 16-bit value: 400 when new or just watered,
// falling by 1 every 32 ticks on average, below 0 once dried out (down to
// -40). Its frames along start row ANIM_PLANT show how dry it is. On the
// way down it asks its hospital for water four times (priorities 1 to 4),
// and once dried out again every 40 drops (priority 10), unless no cell
// beside it can be reached. The advisor's counts of the local player's
// plants change with it.
#pragma once
#include <cstdint>

constexpr int16_t PLANT_WATER_FULL = 400;
constexpr int16_t PLANT_WATER_STEP = 80;  // a frame and a priority every this many
constexpr int16_t PLANT_WATER_DRIEST = -40;
constexpr int PLANT_DRY_FRAMES = 4;
// A plant's state while a handyman waters it (the handyman steps its
// frames).
constexpr uint8_t STATE_PLANT_WATERED = 14;
// The most a local plant adds to the plant total.
constexpr int32_t PLANT_TOTAL_STEP = 55;

// The plant's water level.
int plant_water(uint16_t plant);
// The frame a plant shows for its water level: the first frame of start
// row ANIM_PLANT stepped min((400 - water) / 80, 4) times along its chain.
uint16_t plant_frame_for_water(uint16_t plant);
// 1 when the handyman stands on a cell beside the plant and the edge
// between them carries a use mark; 0 on the plant's own cell and further.
int beside_plant_use_edge(uint16_t handyman, uint16_t plant);
// 1 when a handyman can reach the cell: inside the room (the cell must lie
// in it) from its inner door cell, or outside rooms from the door of the
// player's first entrance room.
int plant_cell_reachable(uint16_t room, int cell, int player);
// 1 when no cell beside the plant (east, south, west, north) is reachable.
int plant_unreachable(uint16_t plant);
// Object state 10: the plant dries.
void plant_state(uint16_t plant);
