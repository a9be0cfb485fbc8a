// Edge marks: the codes 142..145 that stand on an edge while a blueprint
// outline or an object's use position needs it closed.
#pragma once
#include <cstdint>

enum EdgeSide : uint8_t { EDGE_NORTH = 0, EDGE_WEST = 1 };
constexpr uint8_t EDGE_MARK_NORTH = 142;
constexpr uint8_t EDGE_MARK_WEST = 143;
constexpr uint8_t EDGE_MARK_NORTH_TWICE = 144;
constexpr uint8_t EDGE_MARK_WEST_TWICE = 145;

// An empty edge is marked once, a marked one twice; other codes stay.
void mark_edge(int cell, int side);
// Takes one mark away; other codes stay.
void unmark_edge(int cell, int side);
