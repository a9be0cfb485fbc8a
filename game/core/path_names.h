// Names from outside the program (player names, level-set names, the
// environment) that become part of a path.
#pragma once

// Not empty, and no separator, drive, ".." or control character: the name
// cannot lead out of the folder it is put in.
bool is_safe_path_name(const char* name);
