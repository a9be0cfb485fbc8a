/*
 * Holds the single hooks table that settings code calls through.
 */
#include "game/settings/settings_hooks.h"

SettingsHooks& settings_hooks()
{
    static SettingsHooks hooks;
    return hooks;
}

void settings_hooks_reset() { settings_hooks() = SettingsHooks{}; }
