// The level settings reader.
#pragma once

// The level's settings: the set's common file, then the level's own.
void read_level_config(int level);
