/*
 * One hooks table, made on first use; reset restores every default entry.
 */
#include "game/ui/ui_hooks.h"

UiHooks& ui_hooks()
{
    static UiHooks hooks;
    return hooks;
}

void ui_hooks_reset() { ui_hooks() = UiHooks{}; }
