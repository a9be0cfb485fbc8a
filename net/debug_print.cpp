/*
 * Formats each message into a 256-byte text, cut off beyond that, and passes it to the hook; with
 * no hook set, nothing is formatted.
 */
#include "net/debug_print.h"

#include <cstdarg>
#include <cstdio>

NetDebugOutput& net_debug_output()
{
    static NetDebugOutput output;
    return output;
}

void net_debug_output_reset() { net_debug_output() = NetDebugOutput{}; }

void NetDebugPrint(const char* format, ...)
{
    NetDebugHook hook = net_debug_output().hook;
    if (!hook)
        return;
    char text[256];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    hook(text);
}
