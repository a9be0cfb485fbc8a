// Staff calls, list heads and treatable diseases.
#pragma once
#include <cstdint>

// A room was added: the diseases its kind treats may become treatable.
void note_diseases_for_room(uint16_t room);
