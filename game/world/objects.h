// Objects: the object-kind table, placement and creation.
#pragma once

// The kind's AvailableForLevel flag (1: it may be bought on this level).
int object_available_for_level(int kind);
