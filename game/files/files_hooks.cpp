/*
 * Holds the single FilesHooks table; reset restores every default.
 */
#include "game/files/files_hooks.h"

FilesHooks& files_hooks()
{
    static FilesHooks hooks;
    return hooks;
}

void files_hooks_reset() { files_hooks() = FilesHooks{}; }
