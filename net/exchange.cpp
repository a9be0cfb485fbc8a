#include "net/exchange.h"

#include "net/debug_print.h"

// Until the exchange exists nothing waits for a record: an arriving one is
// dropped, and a request has nothing to send again.

void* UserDataMsgCallback(uint32_t sender, uint32_t size, uint32_t, uint32_t)
{
    NetDebugPrint("  GaNETWORK : record of %u bytes from %u dropped: no exchange running\n", size, sender);
    return nullptr;
}

void RequestExchangeDataMsgCallback(uint32_t, uint32_t, uint32_t) {}

void RequestCompositeExchangeDataMsgCallback(uint32_t, uint32_t, uint32_t) {}
