/*
 * One hooks table for the program; resetting restores every default.
 */
#include "game/frontend/frontend_hooks.h"

FrontendHooks& frontend_hooks()
{
    static FrontendHooks hooks;
    return hooks;
}

void frontend_hooks_reset() { frontend_hooks() = FrontendHooks{}; }
