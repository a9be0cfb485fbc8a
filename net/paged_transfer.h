// The paged transfer's callback in the library's callback table: the
// commands of a transfer that arrive.
#pragma once
#include <cstdint>

// The buffer to read an arriving transfer command into, or null to drop it.
void* UnidirectionalMsgCallback(uint32_t sender, uint32_t size, uint32_t user);
