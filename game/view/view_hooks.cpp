/*
 * Holds the single table of hook entries; resetting restores every default.
 */
#include "game/view/view_hooks.h"

ViewHooks& view_hooks()
{
    static ViewHooks hooks;
    return hooks;
}

void view_hooks_reset() { view_hooks() = ViewHooks{}; }
