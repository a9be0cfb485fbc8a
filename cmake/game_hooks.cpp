// Added to the fuzz harnesses and the benchmarks: they run with the hooks
// that start-up installs for the calls that climb a room (the world's into
// the simulation, the interface and the sound; the settings', the files' and
// the front end's into the rooms above them), so the world's and the files'
// code reaches what the program reaches. The view's and the interface's own
// tables stay at their defaults, as before start-up.
#include "game/shell/hooks.h"

namespace {

struct GameHooks {
    GameHooks() { install_game_hooks_but_view_and_ui(); }
};

const GameHooks game_hooks;

} // namespace
