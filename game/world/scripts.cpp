#include "game/world/scripts.h"

namespace {

ScriptFiles files;

} // namespace

ScriptFiles& script_files() { return files; }

void script_files_reset() { files = ScriptFiles{}; }

// Nobody is taken off anything: no person runs a script yet.
void detach_person(int) {}
