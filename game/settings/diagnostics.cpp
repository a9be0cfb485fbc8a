/*
 * Keeps the single on-screen message: show_screen_message formats into it, cut to the buffer, and
 * restarts its frame count.
 */
#include "game/settings/diagnostics.h"

#include <cstdarg>
#include <cstdio>

ScreenMessage& screen_message()
{
    static ScreenMessage message;
    return message;
}

void screen_message_reset() { screen_message() = ScreenMessage{}; }

void show_screen_message(const char* format, ...)
{
    ScreenMessage& m = screen_message();
    va_list args;
    va_start(args, format);
    std::vsnprintf(m.text, sizeof m.text, format, args);
    va_end(args);
    m.frames = SCREEN_MESSAGE_FRAMES;
}
