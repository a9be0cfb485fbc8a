#include "game/ui/panel/tutorial.h"

TutorialState& tutorial_state()
{
    static TutorialState state;
    return state;
}

void tutorial_state_reset() { tutorial_state() = TutorialState{}; }
