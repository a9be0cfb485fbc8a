/*
 * Keeps one hook table, built on first use; reset restores every default.
 */
#include "game/world/interface_hooks.h"

InterfaceHooks& interface_hooks()
{
    static InterfaceHooks hooks;
    return hooks;
}

void interface_hooks_reset() { interface_hooks() = InterfaceHooks{}; }
