#include "net/paged_transfer.h"

#include "net/debug_print.h"

// Until the paged transfer exists no transfer is running: a command that
// arrives is dropped.
void* UnidirectionalMsgCallback(uint32_t sender, uint32_t size, uint32_t)
{
    NetDebugPrint("  GaNETWORK : transfer command of %u bytes from %u dropped: no transfer running\n", size,
                  sender);
    return nullptr;
}
