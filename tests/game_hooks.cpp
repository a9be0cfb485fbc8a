// Every test program that links the whole game runs with the hooks the
// shell installs at start-up that stand for direct calls (the world's into
// the simulation, the interface and the sound; the settings', the files' and
// the front end's into the rooms above them), as the program does. The view's
// and the interface's own hook tables stay as each test sets them.
#include <gtest/gtest.h>

#include "game/shell/hooks.h"

namespace {

class GameHooks : public ::testing::Environment {
public:
    void SetUp() override { install_game_hooks_but_view_and_ui(); }
};

[[maybe_unused]] ::testing::Environment* const game_hooks = ::testing::AddGlobalTestEnvironment(new GameHooks);

} // namespace
