// The exchange's callbacks in the library's callback table: records and
// composites that arrive, and requests to send them again, for the
// multi-player exchange and for the two-player one over a serial cable or a
// modem.
#pragma once
#include <cstdint>

// The buffer to read an arriving record or composite into, or null to drop it.
void* UserDataMsgCallback(uint32_t sender, uint32_t size, uint32_t sequence, uint32_t user);
void RequestExchangeDataMsgCallback(uint32_t id, uint32_t sequence, uint32_t user);
void RequestCompositeExchangeDataMsgCallback(uint32_t id, uint32_t sequence, uint32_t user);

void* TwoPlayerCallback(uint32_t sender, uint32_t size, uint32_t sequence, uint32_t user);
void TwoPlayerReqExDataMsgCallback(uint32_t id, uint32_t sequence, uint32_t user);
