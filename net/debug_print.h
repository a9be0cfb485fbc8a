// The network library's debug output. It prints nothing: its warnings and
// notes exist as diagnostics, and tests read them through a hook to see
// which refusal a call took.
#pragma once

// Receives each formatted text while set.
using NetDebugHook = void (*)(const char* text);

struct NetDebugOutput {
    NetDebugHook hook;
};

NetDebugOutput& net_debug_output();
void net_debug_output_reset();

void NetDebugPrint(const char* format, ...) __attribute__((format(printf, 1, 2)));
