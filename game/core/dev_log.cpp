#include "game/core/dev_log.h"

#include <cstdio>

namespace {
DevLog log_state;
}

DevLog& dev_log() { return log_state; }

void dev_log_reset() { log_state = DevLog{}; }

void dev_note(const char* text)
{
    std::snprintf(log_state.last, sizeof log_state.last, "NOTE: %s\n", text ? text : "");
    ++log_state.notes;
}
